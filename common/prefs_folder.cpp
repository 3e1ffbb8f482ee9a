#include "common/prefs_folder.h"

#include <cstring>

#include "common/text_field.h"
#include "host/os/file_io.h"
#include "host/os/shell_folder.h"

namespace qm {

namespace {

// The documents folder as the shell reports it, one trailing backslash removed.
// `create` asks the shell to make the folder when it is missing.
bool DocumentsFolder(char (&folder)[MAX_PATH], bool create) {
  folder[0] = 0;
  LPITEMIDLIST list = nullptr;
  const int which = CSIDL_PERSONAL | (create ? CSIDL_FLAG_CREATE : 0);
  if (FAILED(SHGetSpecialFolderLocation(nullptr, which, &list)) || list == nullptr) return false;
  const BOOL found = SHGetPathFromIDListA(list, folder);
  LPMALLOC allocator = nullptr;
  if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator != nullptr) {
    allocator->Free(list);
    allocator->Release();
  }
  if (!found || folder[0] == 0) return false;
  const size_t length = std::strlen(folder);
  // A trail byte 0x5C is no backslash: only a lone last byte is taken off.
  if (folder[length - 1] == '\\' && TextFieldCutLength(folder, length - 1) == length - 1) {
    folder[length - 1] = 0;
  }
  return true;
}

void Append(char* path, size_t size, const char* part) {
  const size_t length = std::strlen(path);
  CopyTextField(path + length, size - length, part);
}

void AppendAndCreate(char* path, size_t size, const char* part) {
  Append(path, size, part);
  CreateDirectoryA(path, nullptr);  // an existing folder or any failure shows later as a failed open
}

int BuildPrefsBaseFolder(char* path, bool create) {
  char folder[MAX_PATH];
  if (!DocumentsFolder(folder, create)) {
    path[0] = 0;
    return -1;
  }
  char work[MAX_PATH + 32];
  CopyTextField(work, folder);
  for (const char* part : {"\\Adobe", "\\Indesign"}) {
    if (create)
      AppendAndCreate(work, sizeof work, part);
    else
      Append(work, sizeof work, part);
  }
  CopyTextField(path, kPrefsBaseFolderMax + 1, work);
  return 0;
}

}  // namespace

int GetPrefsBaseFolder(char* path) { return BuildPrefsBaseFolder(path, true); }

int FindPrefsBaseFolder(char* path) { return BuildPrefsBaseFolder(path, false); }

bool GetPrefsFilePath(const char* file_name, char* path) {
  char work[kPrefsPathSize];
  if (GetPrefsBaseFolder(work) != 0) {
    path[0] = 0;
    return false;
  }
  const size_t length = std::strlen(work);
  if (length + std::strlen("\\Prefs\\") + std::strlen(file_name) >= kPrefsPathSize) {
    path[0] = 0;
    return false;
  }
  AppendAndCreate(work, sizeof work, "\\Prefs");
  std::strcat(work, "\\");
  std::strcat(work, file_name);
  CopyTextField(path, kPrefsPathSize, work);
  return true;
}

}  // namespace qm
