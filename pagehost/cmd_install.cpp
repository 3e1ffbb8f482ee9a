// pagehost install [--if-missing]: installs the plug-ins' data files from the host's data folder
// into the documents folder, where the plug-ins look for them, as an installer would:
// MOIR_QR.DAT goes to <documents>/Adobe/Indesign/Prefs/Moirette-LT/. Before every other command
// pagehost installs the files that are missing there (InstallMissingDataFiles).
//
// Each file is written under a temporary name beside its destination and renamed over it, so an
// interrupted install never leaves a half-written table behind.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "pagehost/app.h"
#include "host/os/shell_folder.h"

namespace {

namespace fs = std::filesystem;

struct DataFile {
  const char* name;
  const char* folder;  // below the documents folder
};

constexpr DataFile kDataFiles[] = {
    {"MOIR_QR.DAT", "Adobe/Indesign/Prefs/Moirette-LT"},
};

// `folder / name` as std::filesystem::path joins them: a separator unless the folder is empty or
// ends in one.
std::string Joined(const std::string& folder, const char* name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Copies source to destination through a temporary file in the destination's folder.
bool InstallFile(const fs::path& source, const fs::path& destination, std::string* error) {
  std::error_code ec;
  fs::create_directories(destination.parent_path(), ec);
  if (ec) {
    *error = "cannot create " + destination.parent_path().string() + ": " + ec.message();
    return false;
  }
  const fs::path temporary = destination.string() + ".tmp" + std::to_string(getpid());
  if (!fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, ec)) {
    *error = "cannot copy " + source.string() + ": " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  fs::rename(temporary, destination, ec);
  if (ec) {
    *error = "cannot install " + destination.string() + ": " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

// Installs every data file, or only those missing from the documents folder; false with the
// message in *error at the first failure.
bool InstallDataFiles(const std::string& data_dir, bool only_missing, bool report, std::string* error) {
  const fs::path documents = pm::GetDocumentsFolder();
  if (documents.empty()) {
    *error = "no documents folder";
    return false;
  }
  for (const DataFile& f : kDataFiles) {
    const fs::path source = fs::path(data_dir) / f.name;
    const fs::path destination = documents / f.folder / f.name;
    std::error_code ec;
    if (only_missing && fs::exists(destination, ec)) continue;
    if (!fs::is_regular_file(source, ec)) {
      *error = source.string() + " not found";
      return false;
    }
    if (!InstallFile(source, destination, error)) return false;
    if (report) std::printf("installed %s\n", destination.string().c_str());
  }
  return true;
}

int RunInstall(pagehost::Context& context, const std::vector<std::string>& args) {
  bool only_missing = false;
  for (const std::string& a : args) {
    if (a == "--if-missing")
      only_missing = true;
    else
      return pagehost::UsageError("install: unknown argument '" + a + "'");
  }
  std::string error;
  if (!InstallDataFiles(context.data_dir, only_missing, true, &error)) return pagehost::Failure("install: " + error);
  return pagehost::kExitOk;
}

pagehost::PagehostCommand kInstall("install", "[--if-missing] installs the plug-ins' data files into the documents folder",
                                   RunInstall);

}  // namespace

namespace pagehost {

void InstallMissingDataFiles(const std::string& data_dir, const std::string& command) {
  if (command == "install") return;  // installs as its own arguments say
  // The documents folder is the user's: only a command of the QR plug-in, which needs its table
  // file from the first command on, makes a missing one (the plug-ins make it anyway as they
  // save their preferences).
  const std::string documents = pm::GetDocumentsFolder();
  if (documents.empty()) return;
  // Every command asks, and the files are nearly always there: plain stat calls on the joined
  // names (as std::filesystem joins them), and paths only for a file to install.
  struct stat st {};
  const bool documents_exist = ::stat(documents.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  if (!documents_exist && command != "Moirette-LT" && command != "serve") return;
  for (const DataFile& f : kDataFiles) {
    const std::string source = Joined(data_dir, f.name);
    const std::string destination = Joined(Joined(documents, f.folder), f.name);
    // Nothing to do when the file is there, or when this build has not made it.
    if (::stat(destination.c_str(), &st) == 0) continue;
    if (::stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A failure is reported and the command still runs: the plug-in then finds no table and
    // draws no QR symbol.
    std::string error;
    if (!InstallFile(source, destination, &error)) std::fprintf(stderr, "pagehost: %s\n", error.c_str());
  }
}

}  // namespace pagehost
