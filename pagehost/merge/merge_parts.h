// The parts of the list-reading library, each in its own file.
#pragma once

#include <string>
#include <vector>

#include "pagehost/merge/merge_api.h"

namespace pagehost {

bool ReadDelimited(const std::string& bytes, char delimiter, MergeTable* table, std::string* error);
bool ReadXlsx(const std::string& bytes, MergeTable* table, std::string* error);
bool WriteZip(const std::vector<ZipEntry>& entries, std::string* bytes, std::string* error);
// How a number shows in a cell of the format (the workbook's format code, or "" for General).
std::string FormatCellNumber(const std::string& value, const std::string& format_code);

}  // namespace pagehost
