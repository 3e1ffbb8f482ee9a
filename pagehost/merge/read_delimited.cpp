// CSV and TSV lists through libcsv, in strict mode: RFC 4180 quoting, CRLF, LF or CR line ends.
#include <csv.h>

#include <string>

#include "pagehost/merge/merge_api.h"
#include "pagehost/merge/merge_parts.h"

namespace pagehost {

namespace {

struct ParseState {
  MergeTable* table;
  MergeTable::Row row;
  int next_number = 1;   // the spreadsheet row the next record starts on
  int last_end = 0;      // the character that ended the previous record
};

void OnField(void* field, size_t length, void* data) {
  auto* s = static_cast<ParseState*>(data);
  s->row.cells.emplace_back(field ? static_cast<const char*>(field) : "", field ? length : 0);
}

void OnRecordEnd(int end, void* data) {
  auto* s = static_cast<ParseState*>(data);
  // Every line end outside quotes is reported: the LF of a CRLF pair ends nothing.
  const bool lf_of_crlf = s->row.cells.empty() && end == '\n' && s->last_end == '\r';
  s->last_end = end;
  if (lf_of_crlf) return;
  const int number = s->next_number++;
  bool any = false;
  for (const std::string& c : s->row.cells) any = any || !c.empty();
  if (any) {
    s->row.number = number;
    s->table->rows.push_back(std::move(s->row));
  }
  s->row = MergeTable::Row{};
}

// Spaces and tabs belong to the field: nothing is trimmed.
int NoSpace(unsigned char) { return 0; }

}  // namespace

bool ReadDelimited(const std::string& bytes, char delimiter, MergeTable* table, std::string* error) {
  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) != 0) {
    *error = "the CSV parser could not start";
    return false;
  }
  csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
  csv_set_space_func(&parser, NoSpace);
  ParseState state{table, {}, 1, 0};
  const size_t parsed = csv_parse(&parser, bytes.data(), bytes.size(), OnField, OnRecordEnd, &state);
  bool ok = parsed == bytes.size() && csv_fini(&parser, OnField, OnRecordEnd, &state) == 0;
  if (!ok) {
    *error = "row " + std::to_string(state.next_number) + ": " +
             (csv_error(&parser) == CSV_EPARSE ? std::string("a quote out of place (a field with quotes, commas or "
                                                             "line breaks is written in double quotes, a quote "
                                                             "inside it doubled)")
                                               : std::string(csv_strerror(csv_error(&parser))));
  }
  csv_free(&parser);
  return ok;
}

}  // namespace pagehost
