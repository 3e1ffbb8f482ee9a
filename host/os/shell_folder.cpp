#include "host/os/shell_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "host/os/code_page.h"

namespace {

bool g_folder_set = false;
std::string g_documents_folder;

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != 0) return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return "";
}

// The shell allocator: malloc with the block size kept in front of the block.
class ShellAllocator final : public IMalloc {
 public:
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  void* Alloc(SIZE_T size) override {
    auto* block = static_cast<SIZE_T*>(std::malloc(sizeof(SIZE_T) * 2 + size));
    if (block == nullptr) return nullptr;
    block[0] = size;
    return block + 2;
  }
  void* Realloc(void* block, SIZE_T size) override {
    if (block == nullptr) return Alloc(size);
    auto* moved = static_cast<SIZE_T*>(std::realloc(static_cast<SIZE_T*>(block) - 2, sizeof(SIZE_T) * 2 + size));
    if (moved == nullptr) return nullptr;
    moved[0] = size;
    return moved + 2;
  }
  void Free(void* block) override {
    if (block != nullptr) std::free(static_cast<SIZE_T*>(block) - 2);
  }
  SIZE_T GetSize(void* block) override { return block ? static_cast<SIZE_T*>(block)[-2] : 0; }
};

ShellAllocator g_allocator;

}  // namespace

namespace pm {

void SetDocumentsFolder(std::string folder) {
  g_documents_folder = std::move(folder);
  g_folder_set = true;
}

std::string GetDocumentsFolder() {
  if (g_folder_set) return g_documents_folder;
  return HomeFolder() + "/Documents";
}

}  // namespace pm

HRESULT SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* list) {
  if (list == nullptr) return E_INVALIDARG;
  *list = nullptr;
  if ((folder & ~CSIDL_FLAG_MASK) != CSIDL_PERSONAL) return E_INVALIDARG;

  std::string native = pm::GetDocumentsFolder();
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  if (native.empty()) return E_FAIL;
  int invalid = 0;
  std::string path = pm::CodePage932FromUtf8(native, &invalid);
  // A backslash in a Linux name would come back as a separator: such a folder goes by the drive too.
  if (invalid > 0 || path.size() > kMaxPlainDocumentsPath || native.find('\\') != std::string::npos)
    path = kDocumentsDrive;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  // Every Windows user has a documents folder; a Linux account may not have made one yet. Only a
  // caller that is about to write asks for it to be made: a lookup for reading stays one without
  // a system call.
  if ((folder & CSIDL_FLAG_CREATE) != 0) mkdir(native.c_str(), 0777);

  void* block = g_allocator.Alloc(sizeof(ITEMIDLIST));
  if (block == nullptr) return E_OUTOFMEMORY;
  auto* result = new (block) ITEMIDLIST{};
  std::memcpy(result->path, path.c_str(), path.size() + 1);
  *list = result;
  return S_OK;
}

BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE list, LPSTR path) {
  if (path == nullptr) return FALSE;
  if (list == nullptr) {
    path[0] = 0;
    return FALSE;
  }
  const size_t length = strnlen(list->path, MAX_PATH - 1);
  std::memcpy(path, list->path, length);
  path[length] = 0;
  return TRUE;
}

HRESULT SHGetMalloc(LPMALLOC* allocator) {
  if (allocator == nullptr) return E_INVALIDARG;
  *allocator = &g_allocator;
  return S_OK;
}
