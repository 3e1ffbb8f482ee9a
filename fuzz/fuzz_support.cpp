#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/fuzz_entries.h"
#include "host/os/shell_folder.h"

namespace qmfuzz {
namespace {

std::filesystem::path& Root() {
  static std::filesystem::path root;
  return root;
}

void RemoveRoot() {
  std::error_code ignored;
  if (!Root().empty()) std::filesystem::remove_all(Root(), ignored);
}

// The settings targets save a preferences file per input, and the save syncs the file and its
// folder: on tmpfs (/dev/shm) that costs nothing, on a disk it caps a target at some 40 inputs a
// second.
const std::filesystem::path& MakeRoot() {
  if (Root().empty()) {
    // The process id in the name lets fuzz/run remove the folder of a run that ended in a crash.
    char in_memory[64], on_disk[64];
    std::snprintf(in_memory, sizeof in_memory, "/dev/shm/qm_fuzz_%d_XXXXXX", int(getpid()));
    std::snprintf(on_disk, sizeof on_disk, "/tmp/qm_fuzz_%d_XXXXXX", int(getpid()));
    const char* made = mkdtemp(in_memory);
    if (made == nullptr) made = mkdtemp(on_disk);
    Require(made != nullptr, "cannot create a temporary folder");
    Root() = made;
    std::atexit(RemoveRoot);
  }
  return Root();
}

// A documents folder under the root with the generated QR table in place.
std::string MakeDocuments(const char* name) {
  const std::filesystem::path documents = MakeRoot() / name;
  const std::filesystem::path tables = documents / "Adobe" / "Indesign" / "Prefs" / "Moirette-LT";
  std::error_code error;
  std::filesystem::create_directories(tables, error);
  std::filesystem::copy_file(QM_DATA_DIR "/MOIR_QR.DAT", tables / "MOIR_QR.DAT",
                             std::filesystem::copy_options::overwrite_existing, error);
  Require(!error, "cannot install " QM_DATA_DIR "/MOIR_QR.DAT");
  return documents.string();
}

std::string& Current() {
  static std::string current;
  return current;
}

}  // namespace

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

void UseDocuments() {
  static const std::string documents = MakeDocuments("Documents");
  Current() = documents;
  pm::SetDocumentsFolder(documents);
}

void UseTableDocuments() {
  static const std::string documents = MakeDocuments("TableDocuments");
  Current() = documents;
  pm::SetDocumentsFolder(documents);
}

std::string PrefsFolder() { return Current() + "/Adobe/Indesign/Prefs"; }

void WriteInputFile(const std::string& path, const uint8_t* data, size_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    data += written;
    size -= size_t(written);
  }
  close(fd);
}

std::string ReadInputFile(const std::string& path) {
  std::string bytes;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char block[16384];
  for (;;) {
    const ssize_t got = read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(block, size_t(got));
  }
  close(fd);
  return bytes;
}

namespace {
bool g_sampling = false;
}  // namespace

void SampleCostlyChecks(bool on) { g_sampling = on; }

bool CostlyCheckDue(const uint8_t* data, size_t size, unsigned one_in) {
  if (!g_sampling || one_in <= 1) return true;
  uint32_t hash = 2166136261u;  // FNV-1a
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash % one_in == 0;
}

}  // namespace qmfuzz
