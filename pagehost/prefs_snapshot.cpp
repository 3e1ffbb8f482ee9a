#include "pagehost/prefs_snapshot.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/os/shell_folder.h"

namespace pagehost {

namespace {

namespace fs = std::filesystem;

bool IsPrefsFile(const fs::directory_entry& e) { return e.is_regular_file() && e.path().extension() == ".ini"; }

bool WriteAtomically(const fs::path& path, const std::string& bytes) {
  const fs::path temporary = path.string() + ".pagehost-" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) fs::remove(temporary, ec);
  return !ec;
}

}  // namespace

void PrefsSnapshot::Take() {
  folder_ = (fs::path(pm::GetDocumentsFolder()) / "Adobe" / "Indesign" / "Prefs").string();
  files_.clear();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder_, ec)) {
    if (!IsPrefsFile(e)) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files_[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
}

bool PrefsSnapshot::Restore(std::string* error) const {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder_, ec))
    if (IsPrefsFile(e) && !files_.count(e.path().filename().string())) fs::remove(e.path(), ec);
  for (const auto& [name, bytes] : files_) {
    const fs::path path = fs::path(folder_) / name;
    std::ifstream in(path, std::ios::binary);
    if (in && std::string(std::istreambuf_iterator<char>(in), {}) == bytes) continue;
    if (!WriteAtomically(path, bytes)) {
      *error = path.string() + ": cannot be restored";
      return false;
    }
  }
  return true;
}

}  // namespace pagehost
