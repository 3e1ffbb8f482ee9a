// The user's documents folder: a setting of the host, and the shell lookup through which the
// system's code asks for it.
#pragma once

#include <string>

#include "host/os/win_types.h"

// Special folders the lookup knows. CSIDL_PERSONAL and CSIDL_MYDOCUMENTS are the same folder.
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_MYDOCUMENTS = CSIDL_PERSONAL;
constexpr int CSIDL_FLAG_CREATE = 0x8000;  // makes the folder when it does not exist yet
constexpr int CSIDL_FLAG_MASK = 0xFF00;

// An item identifier list as the shell hands it out: allocated by the shell's allocator, freed by
// the caller through SHGetMalloc. Its contents are the shell's business.
struct ITEMIDLIST {
  char path[MAX_PATH];  // code page 932, backslash-separated, no trailing backslash
};
using LPITEMIDLIST = ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;

// The shell's task allocator.
struct IMalloc {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual void* Alloc(SIZE_T size) = 0;
  virtual void* Realloc(void* block, SIZE_T size) = 0;
  virtual void Free(void* block) = 0;
  virtual SIZE_T GetSize(void* block) = 0;

 protected:
  ~IMalloc() = default;
};
using LPMALLOC = IMalloc*;

// S_OK and a new list for the documents folder (created when it is missing); E_INVALIDARG for other
// folders. A folder whose name code page 932 cannot write (a path with '?' in it would be another
// folder), or that is longer than kMaxPlainDocumentsPath bytes, is handed out as the drive
// kDocumentsDrive ("P:"), which the host's file layer takes back to the real folder: the system's
// code builds its paths on it as on any other, whatever the real name's length and characters.
HRESULT SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* list);
// Copies the folder's path (at most MAX_PATH bytes with the NUL) into `path`.
BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE list, LPSTR path);
HRESULT SHGetMalloc(LPMALLOC* allocator);

// The documents folder's stand-in drive, and the longest real path handed out as it is (the
// system's code adds its own folders and names behind it, and cuts its base folder at 200 bytes).
constexpr char kDocumentsDrive[] = "P:";
constexpr size_t kMaxPlainDocumentsPath = 150;

namespace pm {

// The folder the shell reports as the user's documents folder, as a UTF-8 file-system path.
// Default: $HOME/Documents.
void SetDocumentsFolder(std::string folder);
std::string GetDocumentsFolder();

}  // namespace pm
