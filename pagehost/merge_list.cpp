#include "pagehost/merge_list.h"

#include <algorithm>
#include <cctype>

#include "host/os/code_page.h"
#include "pagehost/merge_loader.h"
#include "pagehost/symbol_command.h"

namespace pagehost {

namespace {

bool HasExtension(const std::string& name, const char* ext) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return EndsWith(lower, ext);
}

const std::string kEmpty;

}  // namespace

bool ParseListEncoding(const std::string& text, ListEncoding* encoding) {
  if (text == "auto") *encoding = ListEncoding::kAuto;
  else if (text == "utf-8" || text == "utf8") *encoding = ListEncoding::kUtf8;
  else if (text == "cp932" || text == "shift_jis" || text == "sjis") *encoding = ListEncoding::kCodePage932;
  else return false;
  return true;
}

bool ReadMergeList(const std::string& bytes, const std::string& name, ListEncoding encoding, bool header,
                   MergeList* list, std::string* error) {
  const MergeApi* api = LoadMergeApi(error);
  if (!api) return false;
  MergeTable table;
  const bool xlsx = HasExtension(name, ".xlsx");
  if (xlsx) {
    if (!api->read_xlsx(bytes, &table, error)) return false;
    list->encoding = "utf-8";
  } else {
    std::string_view text = bytes;
    bool utf8 = encoding == ListEncoding::kUtf8;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
      if (encoding == ListEncoding::kCodePage932) {
        *error = "the file starts with a UTF-8 byte-order mark, but --encoding cp932 was given";
        return false;
      }
      text.remove_prefix(3);
      utf8 = true;
    } else if (encoding == ListEncoding::kAuto) {
      int invalid = 0;
      pm::DecodeUtf8(text, &invalid);
      utf8 = invalid == 0;
    }
    list->encoding = utf8 ? "utf-8" : "cp932";
    const char delimiter = HasExtension(name, ".tsv") || HasExtension(name, ".txt") ? '\t' : ',';
    if (!api->read_delimited(std::string(text), delimiter, &table, error)) return false;
  }
  const bool cp932 = std::string(list->encoding) == "cp932";
  bool first = true;
  for (MergeTable::Row& r : table.rows) {
    ListRow row;
    row.number = r.number;
    for (std::string& cell : r.cells) {
      int invalid = 0;
      if (cp932) {
        row.cells.push_back(pm::Utf8FromCodePage932(cell, &invalid));
      } else {
        pm::DecodeUtf8(cell, &invalid);
        row.cells.push_back(std::move(cell));
      }
      if (invalid != 0) {
        *error = "row " + std::to_string(r.number) + ", column " + std::to_string(row.cells.size()) +
                 ": the text is not " + (cp932 ? "code page 932" : "UTF-8") + " (see --encoding)";
        return false;
      }
    }
    list->columns = std::max(list->columns, row.cells.size());
    if (first && header) list->header = std::move(row.cells);
    else list->rows.push_back(std::move(row));
    first = false;
  }
  return true;
}

bool CompileTemplate(const std::string& text, const MergeList& list, bool allow_row, MergeTemplate* out,
                     std::string* error) {
  out->parts.clear();
  out->columns.clear();
  std::string literal;
  auto flush = [&] {
    if (!literal.empty()) out->parts.push_back({literal});
    literal.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      literal.push_back(c);
      ++i;
      continue;
    }
    if (c == '}') {
      *error = "'" + text + "': a '}' with no '{' (write }} for a brace)";
      return false;
    }
    if (c != '{') {
      literal.push_back(c);
      continue;
    }
    const size_t close = text.find('}', i + 1);
    if (close == std::string::npos) {
      *error = "'" + text + "': a '{' with no '}' (write {{ for a brace)";
      return false;
    }
    const std::string field = text.substr(i + 1, close - i - 1);
    flush();
    MergeTemplate::Part part;
    if (allow_row && field == "row" && std::find(list.header.begin(), list.header.end(), "row") == list.header.end()) {
      part.row = true;
    } else {
      std::string column_error;
      part.column = FindColumn(list, field, &column_error);
      if (part.column < 0) {
        *error = "'" + text + "': {" + field + "}: " + column_error;
        return false;
      }
      if (std::find(out->columns.begin(), out->columns.end(), part.column) == out->columns.end())
        out->columns.push_back(part.column);
    }
    out->parts.push_back(part);
    i = close;
  }
  flush();
  return true;
}

MergeTemplate ColumnTemplate(int column) {
  MergeTemplate t;
  MergeTemplate::Part part;
  part.column = column;
  t.parts.push_back(part);
  t.columns.push_back(column);
  return t;
}

std::string ExpandTemplate(const MergeTemplate& t, const ListRow& row, std::string (*transform)(const std::string&)) {
  std::string out;
  for (const MergeTemplate::Part& p : t.parts) {
    if (p.row) out += std::to_string(row.number);
    else if (p.column >= 0) out += transform ? transform(Cell(row, p.column)) : Cell(row, p.column);
    else out += p.literal;
  }
  return out;
}

int FindColumn(const MergeList& list, const std::string& name, std::string* error) {
  for (size_t i = 0; i < list.header.size(); ++i)
    if (list.header[i] == name) return int(i);
  if (!name.empty() && name.size() <= 5 && name.find_first_not_of("0123456789") == std::string::npos) {
    const int n = std::stoi(name);
    if (n >= 1 && size_t(n) <= list.columns) return n - 1;
    *error = "no column " + name + " (the list has " + std::to_string(list.columns) + ")";
    return -1;
  }
  std::string names;
  for (const std::string& h : list.header) names += (names.empty() ? "" : ", ") + ("'" + h + "'");
  *error = list.header.empty() ? "no column '" + name + "' (without a header row, give a column number)"
                               : "no column '" + name + "' (the header row has " + names + ")";
  return -1;
}

std::string ColumnLabel(const MergeList& list, int column) {
  const std::string number = std::to_string(column + 1);
  if (size_t(column) < list.header.size() && !list.header[size_t(column)].empty())
    return "'" + list.header[size_t(column)] + "' (" + number + ")";
  return number;
}

const std::string& Cell(const ListRow& row, int column) {
  return column >= 0 && size_t(column) < row.cells.size() ? row.cells[size_t(column)] : kEmpty;
}

bool IsExponentForm(const std::string& v) {
  size_t i = 0;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
  const size_t digits = i;
  while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) ++i;
  if (i == digits) return false;
  if (i < v.size() && (v[i] == '.' || v[i] == ',')) {
    ++i;
    while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) ++i;
  }
  if (i >= v.size() || (v[i] != 'E' && v[i] != 'e')) return false;
  ++i;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
  const size_t exponent = i;
  while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) ++i;
  return i == v.size() && i > exponent;
}

std::string SafeFileNamePart(const std::string& value) {
  std::string out;
  for (unsigned char c : value) {
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|')
      out.push_back('_');
    else
      out.push_back(char(c));
  }
  while (!out.empty() && out.front() == '.') out.front() = '_';
  if (out.empty()) out = "_";
  return out;
}

std::string UniqueFileName(const std::string& path, std::unordered_set<std::string>* taken) {
  if (taken->insert(path).second) return path;
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  const std::string stem = has_ext ? path.substr(0, dot) : path;
  const std::string ext = has_ext ? path.substr(dot) : "";
  for (int n = 2;; ++n) {
    std::string candidate = stem + "-" + std::to_string(n) + ext;
    if (taken->insert(candidate).second) return candidate;
  }
}

std::string CsvField(const std::string& value) {
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace pagehost
