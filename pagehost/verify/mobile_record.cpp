#include "pagehost/verify/mobile_record.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace pagehost {

namespace {

struct RecordKind {
  std::string_view prefix;          // "MECARD:" ...
  std::array<std::string_view, 10> keys;  // the items the kind has
  std::string_view required;        // an item the kind cannot do without ("" none)
  std::string_view line_items[2];   // items whose values may hold line breaks
};

// Items whose values have parts separated by unescaped commas, and how many commas at most: the
// MECARD name and its reading (family, given), the MECARD address (seven parts) and a LAPL
// parameter (name, value).
struct CommaParts {
  std::string_view prefix, key;
  int commas;
};
constexpr CommaParts kCommaParts[] = {
    {"MECARD:", "N", 1}, {"MECARD:", "SOUND", 1}, {"MECARD:", "ADR", 6}, {"LAPL:", "PARAM", 1}};

int CommasAllowed(const RecordKind& kind, std::string_view key) {
  for (const CommaParts& c : kCommaParts)
    if (c.prefix == kind.prefix && c.key == key) return c.commas;
  return 0;
}

constexpr RecordKind kKinds[] = {
    {"MECARD:", {"N", "SOUND", "TEL", "TEL-AV", "EMAIL", "NOTE", "BDAY", "ADR", "URL", "NICKNAME"}, "N",
     {"NOTE", "ADR"}},
    {"MATMSG:", {"TO", "SUB", "BODY"}, "TO", {"BODY", ""}},
    {"MEBKM:", {"TITLE", "URL"}, "URL", {"", ""}},
    {"LAPL:", {"ADFURL", "CMD", "PARAM"}, "ADFURL", {"", ""}},
};

constexpr std::string_view kYen = "\xC2\xA5";

// The backslash at text[i] (one byte, or the two of the yen sign); 0 when there is none.
size_t BackslashAt(std::string_view text, size_t i) {
  if (text[i] == '\\') return 1;
  return text.substr(i, 2) == kYen ? 2 : 0;
}

bool IsTelephoneCharacter(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '*' || c == '#'; }

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// Checks one item's value, from text[i] up to its unescaped ';'; `end` receives the place of that
// ';' (npos when the record ends first).
std::string ValueProblem(const RecordKind& kind, std::string_view key, std::string_view text, size_t i,
                         size_t* end) {
  const std::string what = std::string(kind.prefix.substr(0, kind.prefix.size() - 1)) + " " + std::string(key);
  const bool line_breaks = key == kind.line_items[0] || key == kind.line_items[1];
  const bool telephone = kind.prefix == "MECARD:" && (key == "TEL" || key == "TEL-AV");
  int commas = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (const size_t b = BackslashAt(text, i)) {
      const size_t next = i + b;
      if (next < text.size() && (text[next] == ';' || text[next] == ':' || text[next] == ',')) {
        i = next;
        continue;
      }
      if (next < text.size() && BackslashAt(text, next)) {
        i = next + BackslashAt(text, next) - 1;
        continue;
      }
      return what + ": a backslash that escapes nothing (a backslash in a value is written twice)";
    }
    if (c == ';') {
      *end = i;
      return "";
    }
    if (c == ':') return what + ": an unescaped colon in the value";
    if (c == ',') {
      if (++commas > CommasAllowed(kind, key)) return what + ": an unescaped comma in the value";
      continue;
    }
    if ((c == '\r' || c == '\n') && !line_breaks) return what + ": a line break in a one-line value";
    if (telephone && !IsTelephoneCharacter(c)) return what + ": " + Quoted(std::string(1, c)) +
                                                      " in a telephone number (digits and + - * # only)";
  }
  *end = std::string_view::npos;
  return "";
}

}  // namespace

std::string MobileRecordProblem(std::string_view text) {
  const RecordKind* kind = nullptr;
  for (const RecordKind& k : kKinds)
    if (text.substr(0, k.prefix.size()) == k.prefix) kind = &k;
  if (kind == nullptr) return "";
  const std::string name(kind->prefix.substr(0, kind->prefix.size() - 1));
  std::vector<std::string_view> seen;
  size_t i = kind->prefix.size();
  while (true) {
    if (i >= text.size()) return name + ": not closed by ';;'";
    if (text[i] == ';') {
      if (i + 1 != text.size()) return name + ": text after the closing ';'";
      break;
    }
    const size_t colon = text.find(':', i);
    const size_t semicolon = text.find(';', i);
    if (colon == std::string_view::npos || (semicolon != std::string_view::npos && semicolon < colon))
      return name + ": an item without 'KEY:' at " + Quoted(text.substr(i, 12));
    const std::string_view key = text.substr(i, colon - i);
    if (std::find(kind->keys.begin(), kind->keys.end(), key) == kind->keys.end() || key.empty())
      return name + ": " + Quoted(key) + " is no item of a " + name + " record";
    size_t end = 0;
    if (std::string problem = ValueProblem(*kind, key, text, colon + 1, &end); !problem.empty()) return problem;
    if (end == std::string_view::npos) return name + " " + std::string(key) + ": the item is not ended by ';'";
    seen.push_back(key);
    i = end + 1;
  }
  if (std::find(seen.begin(), seen.end(), kind->required) == seen.end())
    return name + ": no " + std::string(kind->required) + " item, which the record needs";
  return "";
}

}  // namespace pagehost
