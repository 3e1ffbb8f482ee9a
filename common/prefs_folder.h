// The preferences folder shared by both plug-ins and the QR table file: the user's documents
// folder, then "\Adobe\Indesign", with the settings files in its "\Prefs" subfolder.
#pragma once

#include <cstddef>

namespace qm {

constexpr size_t kPrefsPathSize = 256;     // every buffer that holds a preferences path
constexpr size_t kPrefsBaseFolderMax = 200;  // bytes of the base folder, after the cut

// Fills `path` (at least kPrefsPathSize bytes) with the base folder, creating "\Adobe" and
// "\Indesign" when they are missing. Returns 0; −1 with an empty path when the shell reports no
// documents folder.
int GetPrefsBaseFolder(char* path);
// The same path without creating anything, for code that only reads from the folder.
int FindPrefsBaseFolder(char* path);

// Fills `path` (kPrefsPathSize bytes) with base folder + "\Prefs\" + file_name, creating "\Prefs"
// when it is missing. False (path empty) without a base folder or when the path would not fit.
bool GetPrefsFilePath(const char* file_name, char* path);

}  // namespace qm
