// The list a merge command reads (a CSV, TSV or .xlsx file) as UTF-8 rows, and the templates
// that make each row's texts and file names from its cells.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace pagehost {

enum class ListEncoding { kAuto, kUtf8, kCodePage932 };

struct ListRow {
  int number = 0;                  // as a spreadsheet program counts rows, from 1
  std::vector<std::string> cells;  // UTF-8
};

struct MergeList {
  std::vector<std::string> header;  // column names (empty with --header no)
  std::vector<ListRow> rows;
  const char* encoding = "utf-8";   // what the bytes were read as
  size_t columns = 0;               // the widest row's cell count (the header's included)
};

// "auto", "utf-8" or "cp932"; false for anything else.
bool ParseListEncoding(const std::string& text, ListEncoding* encoding);

// Reads the bytes of a list file named `name` (.csv, .tsv, .txt or .xlsx; a .txt or .tsv file is
// tab-separated): with `header`, the first row names the columns. false with `error` set.
bool ReadMergeList(const std::string& bytes, const std::string& name, ListEncoding encoding, bool header,
                   MergeList* list, std::string* error);

// A template: literal text with {field} parts, a field being a column's header name or its
// 1-based number, or "row" (the row's number) where allowed; "{{" and "}}" stand for braces.
struct MergeTemplate {
  struct Part {
    std::string literal;
    int column = -1;    // from 0; -1 for a literal
    bool row = false;   // {row}
  };
  std::vector<Part> parts;
  std::vector<int> columns;  // the columns it reads, each once
};

bool CompileTemplate(const std::string& text, const MergeList& list, bool allow_row, MergeTemplate* out,
                     std::string* error);
// A template of one column.
MergeTemplate ColumnTemplate(int column);
// `transform` applied to each field's value (for file names); the literal text is kept.
std::string ExpandTemplate(const MergeTemplate& t, const ListRow& row, std::string (*transform)(const std::string&) = nullptr);

// --column NAME|N: the column's index from 0, or -1 with `error` set.
int FindColumn(const MergeList& list, const std::string& name, std::string* error);
// How a message names a column: its header name in quotes and its number, or just the number.
std::string ColumnLabel(const MergeList& list, int column);
const std::string& Cell(const ListRow& row, int column);

// A number a spreadsheet wrote in exponent form ("4.90123E+12", "1E+15").
bool IsExponentForm(const std::string& value);
// A field's value fit for a file name: no folder separators, control characters or characters that
// other systems refuse; no leading dot; never empty.
std::string SafeFileNamePart(const std::string& value);
// `path` or, when taken, the same with "-2", "-3", ... before its extension.
std::string UniqueFileName(const std::string& path, std::unordered_set<std::string>* taken);
// One field of a CSV line (RFC 4180 quoting where needed).
std::string CsvField(const std::string& value);

}  // namespace pagehost
