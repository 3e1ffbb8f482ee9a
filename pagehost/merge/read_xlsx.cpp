// The first sheet of an .xlsx workbook: the ZIP through libzip, its XML parts through pugixml.
#include <zip.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "pagehost/merge/merge_parts.h"

namespace pagehost {

namespace {

// A part larger than this is not read (a sheet of 100,000 rows is some tens of megabytes).
constexpr zip_uint64_t kMaxPartBytes = 256ull << 20;
// Cells beyond this column are refused: a row's cells are held up to its last one, and a list
// for labels is far narrower.
constexpr int kMaxColumns = 1024;

// Discards rather than closes, as nothing read here is ever written back. The discard also
// releases the source the archive was opened from.
struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// The part's bytes; false when it is not in the archive or cannot be read.
bool ReadPart(zip_t* zip, const std::string& name, std::string* out, std::string* error) {
  zip_stat_t st;
  zip_stat_init(&st);
  // An absent part returns false with `error` untouched; the failures below set it. ReadXlsx tells
  // the two apart by that.
  if (zip_stat(zip, name.c_str(), 0, &st) != 0) return false;
  // The size is checked before the buffer is allocated from it.
  if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxPartBytes) {
    *error = name + ": too large to read";
    return false;
  }
  zip_file_t* f = zip_fopen(zip, name.c_str(), 0);
  if (!f) {
    *error = name + ": " + zip_strerror(zip);
    return false;
  }
  out->assign(size_t(st.size), '\0');
  const zip_int64_t n = zip_fread(f, out->data(), st.size);
  zip_fclose(f);
  if (n < 0 || zip_uint64_t(n) != st.size) {
    *error = name + ": cannot be unpacked";
    return false;
  }
  return true;
}

// An element's name without its namespace prefix.
const char* Local(const pugi::xml_node& node) {
  const char* name = node.name();
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

bool Is(const pugi::xml_node& node, const char* local) { return std::strcmp(Local(node), local) == 0; }

// Gives an empty node when there is no such child. pugixml lets an empty node be searched in turn,
// so calls can be nested without checks between them.
pugi::xml_node Child(const pugi::xml_node& node, const char* local) {
  for (pugi::xml_node c : node.children())
    if (Is(c, local)) return c;
  return {};
}

// Matches on the local name, so "id" finds `r:id` whatever prefix the workbook binds, but not
// `sheetId`.
pugi::xml_attribute Attribute(const pugi::xml_node& node, const char* local) {
  for (pugi::xml_attribute a : node.attributes()) {
    const char* name = a.name();
    const char* colon = std::strrchr(name, ':');
    if (std::strcmp(colon ? colon + 1 : name, local) == 0) return a;
  }
  return {};
}

// The text of a string item (<si> or <is>): its <t> elements, the phonetic readings (<rPh>) left out.
// Rich text nests runs two deep; anything nested deeper than a few levels is not text of a cell.
void CollectText(const pugi::xml_node& node, std::string* out, int depth = 0) {
  if (depth > 8) return;
  for (pugi::xml_node c : node.children()) {
    if (Is(c, "rPh") || Is(c, "phoneticPr")) continue;
    if (Is(c, "t"))
      *out += c.text().get();
    else if (c.type() == pugi::node_element)
      CollectText(c, out, depth + 1);
  }
}

bool ParseXml(const std::string& bytes, const std::string& name, pugi::xml_document* doc, std::string* error) {
  // parse_ws_pcdata keeps text made of white space alone, which the default drops: a rich text run
  // holding just the space between two words would vanish.
  const pugi::xml_parse_result r = doc->load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata);
  if (!r) *error = name + ": " + r.description();
  return bool(r);
}

// The first sheet's part name, from the workbook and its relationships.
std::string FirstSheetPart(zip_t* zip, std::string* error) {
  // Any step that fails falls through to the usual name at the end. `error` may then hold a
  // message although a name is returned, so the caller clears it.
  std::string bytes;
  pugi::xml_document workbook, rels;
  std::string rid;
  if (ReadPart(zip, "xl/workbook.xml", &bytes, error) && ParseXml(bytes, "xl/workbook.xml", &workbook, error)) {
    pugi::xml_node sheets = Child(Child(workbook, "workbook"), "sheets");
    pugi::xml_node first = Child(sheets, "sheet");
    rid = Attribute(first, "id").value();
  }
  if (!rid.empty() && ReadPart(zip, "xl/_rels/workbook.xml.rels", &bytes, error) &&
      ParseXml(bytes, "xl/_rels/workbook.xml.rels", &rels, error)) {
    for (pugi::xml_node r : Child(rels, "Relationships").children())
      if (rid == r.attribute("Id").value()) {
        std::string target = r.attribute("Target").value();
        // A target with a leading slash counts from the archive's root, others from the workbook's
        // folder: "/xl/worksheets/a.xml" and "worksheets/a.xml" both give "xl/worksheets/a.xml".
        if (!target.empty() && target[0] == '/') return target.substr(1);
        return "xl/" + target;
      }
  }
  return "xl/worksheets/sheet1.xml";
}

// The format code of each cell style (index of cellXfs), "" for General.
std::vector<std::string> CellFormats(zip_t* zip, std::string* error) {
  // Built-in formats are known by number alone, without a numFmt element in the workbook. Numbers
  // not in this table, nor defined by the workbook, are shown as General.
  static const std::map<int, std::string> kBuiltIn = {
      {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {9, "0%"}, {10, "0.00%"}, {11, "0.00E+00"}, {48, "##0.0E+0"}};
  std::vector<std::string> formats;
  std::string bytes;
  pugi::xml_document doc;
  // Without readable styles the list stays empty, and every number is then shown as General.
  if (!ReadPart(zip, "xl/styles.xml", &bytes, error) || !ParseXml(bytes, "xl/styles.xml", &doc, error)) return formats;
  pugi::xml_node sheet = Child(doc, "styleSheet");
  std::map<int, std::string> custom;
  for (pugi::xml_node f : Child(sheet, "numFmts").children())
    if (Is(f, "numFmt")) custom[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
  for (pugi::xml_node xf : Child(sheet, "cellXfs").children()) {
    if (!Is(xf, "xf")) continue;
    const int id = xf.attribute("numFmtId").as_int();
    auto c = custom.find(id);
    auto b = kBuiltIn.find(id);
    // Each xf adds one entry, even an empty one, because cells refer to their style by position.
    formats.push_back(c != custom.end() ? c->second : b != kBuiltIn.end() ? b->second : "");
  }
  return formats;
}

// "C12" -> column 2 (from 0); -1 without letters.
int ColumnOf(const char* ref) {
  // Letters are digits 1 to 26 without a zero: "AB" is 1 * 26 + 2 = 28, so column 27 from 0. The
  // limit inside the loop stops a long run of letters before `col` can overflow.
  int col = 0;
  bool any = false;
  for (; *ref >= 'A' && *ref <= 'Z'; ++ref) {
    col = col * 26 + (*ref - 'A' + 1);
    any = true;
    if (col > 16384) return -1;
  }
  return any ? col - 1 : -1;
}

// Excel's General display: up to 11 characters, else scientific with up to 5 decimals.
std::string General(double v) {
  if (v == 0) return "0";
  char buf[64];
  const double a = std::fabs(v);
  if (a < 1e11 && a >= 1e-9) {
    // Tries fewer and fewer decimals until the trimmed text fits: 1/3 is 12 characters with ten
    // decimals and fits with nine, as 0.333333333. The minus sign is not counted. The pass without
    // decimals takes any length, since 99999999999.6 rounds up to twelve digits.
    for (int decimals = 10; decimals >= 0; --decimals) {
      std::snprintf(buf, sizeof buf, "%.*f", decimals, a);
      std::string s = buf;
      if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
      }
      if (s.size() <= 11 || decimals == 0) {
        if (s != "0") return (v < 0 ? "-" : "") + s;
        break;
      }
    }
  }
  std::snprintf(buf, sizeof buf, "%.5E", v);
  std::string s = buf;
  const size_t e = s.find('E');
  // Only the mantissa is trimmed, so the exponent keeps its zeros: 2e11 goes from 2.00000E+11 to
  // 2E+11.
  std::string mantissa = s.substr(0, e), exponent = s.substr(e);
  while (mantissa.back() == '0') mantissa.pop_back();
  if (mantissa.back() == '.') mantissa.pop_back();
  return mantissa + exponent;
}

}  // namespace

std::string FormatCellNumber(const std::string& value, const std::string& code) {
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  // Text that is not a number from end to end is returned as it stands, the empty string included.
  if (end == value.c_str() || *end != 0) return value;
  // Plain digit formats: "0", "0.00", "#,##0", "0000000000000", with an optional percent sign.
  const bool percent = !code.empty() && code.back() == '%';
  const std::string body = percent ? code.substr(0, code.size() - 1) : code;
  // Formats with anything but digit places, commas and a point (dates, literals, sections) are not
  // interpreted.
  if (body.empty() || body.find_first_not_of("0#,.") != std::string::npos || body == "General")
    return General(v);
  const size_t point = body.find('.');
  const std::string whole = body.substr(0, point);
  int min_digits = 0, decimals = 0;
  // Each '0' before the point is a digit that must show: "#,##0" asks for one, and a format of
  // thirteen zeros pads 12345 to 0000000012345.
  for (char c : whole) min_digits += c == '0';
  if (point != std::string::npos)
    for (char c : body.substr(point + 1)) decimals += c == '0' || c == '#';
  const bool thousands = whole.find(',') != std::string::npos;
  const double shown = percent ? v * 100 : v;
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(shown));
  std::string s = buf;
  std::string int_part = s.substr(0, s.find('.'));
  const std::string frac = s.find('.') == std::string::npos ? "" : s.substr(s.find('.'));
  // A format without a '0' before the point shows no leading zero: 0.5 in "#.00" is .50.
  if (int_part == "0" && min_digits == 0) int_part.clear();
  while (int(int_part.size()) < min_digits) int_part.insert(0, "0");
  if (thousands)
    for (int i = int(int_part.size()) - 3; i > 0; i -= 3) int_part.insert(size_t(i), ",");
  // The sign goes by the rounded digits: -0.001 in "0.00" is 0.00, without a minus.
  const bool negative = shown < 0 && s.find_first_not_of("0.") != std::string::npos;
  return (negative ? "-" : "") + int_part + frac + (percent ? "%" : "");
}

bool ReadXlsx(const std::string& bytes, MergeTable* table, std::string* error) {
  zip_error_t zerr;
  zip_error_init(&zerr);
  // The 0 leaves the buffer with the caller and libzip reads straight from it, so `bytes` must
  // outlive `zip`.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
  if (!source) {
    *error = "not an .xlsx workbook";
    zip_error_fini(&zerr);
    return false;
  }
  ZipPtr zip(zip_open_from_source(source, ZIP_RDONLY, &zerr));
  if (!zip) {
    // The archive takes over the source only when it opens; after a failure it is still ours to
    // free.
    zip_source_free(source);
    zip_error_fini(&zerr);
    *error = "not an .xlsx workbook (not a ZIP archive)";
    return false;
  }
  zip_error_fini(&zerr);

  // Collects messages from parts a workbook can do without, so that they do not fail the read.
  // Shared strings that are present but malformed do fail it, through `error`.
  std::string part_error;
  std::vector<std::string> shared;
  std::string text;
  pugi::xml_document doc;
  if (ReadPart(zip.get(), "xl/sharedStrings.xml", &text, &part_error)) {
    if (!ParseXml(text, "xl/sharedStrings.xml", &doc, error)) return false;
    for (pugi::xml_node si : Child(doc, "sst").children()) {
      if (!Is(si, "si")) continue;
      // An entry is added even for an item without text, because cells refer to these strings by
      // position.
      shared.emplace_back();
      CollectText(si, &shared.back());
    }
  }
  const std::vector<std::string> formats = CellFormats(zip.get(), &part_error);
  const std::string sheet_name = FirstSheetPart(zip.get(), &part_error);
  // Drops what the styles or the workbook part left behind, so that an empty message after the
  // next read means the sheet is absent.
  part_error.clear();
  if (!ReadPart(zip.get(), sheet_name, &text, &part_error)) {
    *error = part_error.empty() ? "not an .xlsx workbook (no first sheet " + sheet_name + ")" : part_error;
    return false;
  }
  pugi::xml_document sheet;
  if (!ParseXml(text, sheet_name, &sheet, error)) return false;
  int next_row = 1;
  for (pugi::xml_node row : Child(Child(sheet, "worksheet"), "sheetData").children()) {
    if (!Is(row, "row")) continue;
    MergeTable::Row out;
    // A row without a number follows the one before it: after row 5 it is row 6. Rows skipped in
    // the file leave a gap in the numbers.
    out.number = row.attribute("r") ? row.attribute("r").as_int() : next_row;
    next_row = out.number + 1;
    int next_col = 0;
    for (pugi::xml_node c : row.children()) {
      if (!Is(c, "c")) continue;
      // Cells are placed by their reference, as empty ones may be left out of the file. Without a
      // usable reference a cell goes right after the previous one.
      int col = c.attribute("r") ? ColumnOf(c.attribute("r").value()) : next_col;
      if (col < 0) col = next_col;
      // Checked before the resize below, which would otherwise grow the row to whatever column the
      // file names. The last one accepted is AMJ, 1023 from 0.
      if (col >= kMaxColumns) {
        *error = "row " + std::to_string(out.number) + ": a cell beyond column " + std::to_string(kMaxColumns);
        return false;
      }
      next_col = col + 1;
      const std::string type = c.attribute("t").value();
      const std::string v = Child(c, "v").text().get();
      std::string value;
      if (type == "s") {
        const long index = std::strtol(v.c_str(), nullptr, 10);
        // The index comes from the file, so it is checked against the strings actually read.
        if (index < 0 || size_t(index) >= shared.size()) {
          *error = "row " + std::to_string(out.number) + ": a shared string that the workbook does not hold";
          return false;
        }
        value = shared[size_t(index)];
      } else if (type == "inlineStr") {
        CollectText(Child(c, "is"), &value);
      } else if (type == "str" || type == "e") {
        // The text of a formula's result or of an error value is taken as stored, without a number
        // format.
        value = v;
      } else if (type == "b") {
        value = v == "1" ? "TRUE" : "FALSE";
      } else if (!v.empty()) {
        // A missing attribute reads as style 0; a style beyond the list gives General.
        const int style = c.attribute("s").as_int();
        value = FormatCellNumber(v, style >= 0 && size_t(style) < formats.size() ? formats[size_t(style)] : "");
      }
      // Fills skipped columns with empty cells: a row holding only B and D gets four. A repeated
      // reference overwrites the earlier cell.
      if (out.cells.size() <= size_t(col)) out.cells.resize(size_t(col) + 1);
      out.cells[size_t(col)] = std::move(value);
    }
    bool any = false;
    for (const std::string& cell : out.cells) any = any || !cell.empty();
    // A row whose cells are all empty is dropped, but its number stays used. Rows are appended as
    // they are read, so those before a later error remain in `table`.
    if (any) table->rows.push_back(std::move(out));
  }
  return true;
}

bool WriteZip(const std::vector<ZipEntry>& entries, std::string* bytes, std::string* error) {
  zip_error_t zerr;
  zip_error_init(&zerr);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &zerr);
  zip_error_fini(&zerr);
  if (!out) {
    *error = "cannot make a ZIP archive";
    return false;
  }
  // Closing or discarding the archive gives up one reference to the source. This extra one keeps
  // the finished bytes readable after zip_close and is released by the zip_source_free calls
  // below.
  zip_source_keep(out);
  zip_t* zip = zip_open_from_source(out, ZIP_TRUNCATE, &zerr);
  if (!zip) {
    zip_source_free(out);
    *error = "cannot make a ZIP archive";
    return false;
  }
  for (const ZipEntry& e : entries) {
    // The entry's bytes are not copied: libzip reads them in zip_close, so `entries` must stay
    // unchanged until then.
    zip_source_t* s = zip_source_buffer(zip, e.bytes.data(), e.bytes.size(), 0);
    // A second entry of the same name replaces the first. The archive owns `s` only once the add
    // succeeds, hence the free on failure.
    if (!s || zip_file_add(zip, e.name.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
      if (s) zip_source_free(s);
      *error = e.name + ": " + zip_strerror(zip);
      zip_discard(zip);
      zip_source_free(out);
      return false;
    }
  }
  // The entries are compressed and written here, not when added. A failed close leaves the archive
  // open, so it still has to be discarded.
  if (zip_close(zip) != 0) {
    *error = std::string("cannot write the ZIP archive: ") + zip_strerror(zip);
    zip_discard(zip);
    zip_source_free(out);
    return false;
  }
  // The size is known only now that the archive is closed; the buffer is then reopened for reading
  // and copied out whole.
  zip_stat_t st;
  bool ok = zip_source_stat(out, &st) == 0 && zip_source_open(out) == 0;
  if (ok) {
    bytes->assign(size_t(st.size), '\0');
    ok = zip_source_read(out, bytes->data(), st.size) == zip_int64_t(st.size);
    zip_source_close(out);
  }
  zip_source_free(out);
  if (!ok) *error = "cannot read the ZIP archive back";
  return ok;
}

}  // namespace pagehost

// C linkage and default visibility keep the name findable by a run-time lookup. The table is
// static, so the caller does not free it, and its initialisers must stay in the order of
// MergeApi's fields.
extern "C" __attribute__((visibility("default"))) const pagehost::MergeApi* PagehostMergeApi() {
  static const pagehost::MergeApi api = {pagehost::ReadDelimited, pagehost::ReadXlsx, pagehost::WriteZip};
  return &api;
}
