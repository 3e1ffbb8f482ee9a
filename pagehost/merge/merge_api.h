// What pagehost asks of its list-reading library (build/lib/libpmmerge.so), which holds the CSV
// parser (libcsv), the ZIP reader and writer (libzip) and the XML parser (pugixml). pagehost loads
// it only for the merge commands, so that every other command starts without those libraries.
#pragma once

#include <string>
#include <vector>

namespace pagehost {

// The rows of a list as the file holds them: cells as bytes in the file's own encoding (a CSV or
// TSV file) or UTF-8 (an .xlsx workbook), each row with its number as a spreadsheet program counts
// it (from 1; a quoted line break does not start a new row; an .xlsx row keeps its own number).
// Rows with no cell at all (blank lines) are left out; their numbers are not reused.
struct MergeTable {
  struct Row {
    int number = 0;
    std::vector<std::string> cells;
  };
  std::vector<Row> rows;
};

struct ZipEntry {
  std::string name;
  std::string bytes;
};

struct MergeApi {
  // RFC 4180 fields separated by `delimiter` (',' or '\t'), records ended by CRLF, LF or CR; fields
  // are kept exactly, spaces included. false with `error` set for a quote out of place.
  bool (*read_delimited)(const std::string& bytes, char delimiter, MergeTable* table, std::string* error);
  // The first sheet of an .xlsx workbook: shared and inline strings, numbers as their cell format
  // shows them. false with `error` set when the bytes are not such a workbook.
  bool (*read_xlsx)(const std::string& bytes, MergeTable* table, std::string* error);
  // A ZIP archive of the entries (deflated) into `bytes`.
  bool (*write_zip)(const std::vector<ZipEntry>& entries, std::string* bytes, std::string* error);
};

}  // namespace pagehost

// The library's one entry point.
extern "C" const pagehost::MergeApi* PagehostMergeApi();
