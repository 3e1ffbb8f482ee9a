#include "pagehost/verify/symbol_types.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace pagehost {

namespace {

// By Quillmark's type number.
constexpr ReaderChoice kLinear[] = {
    {"JAN-13", "EAN-13", true},
    {"JAN-8", "EAN-8", true},
    {"JAN publication", "EAN-13", true},
    {"UPC-A", "UPC-A|EAN-13", true},
    {"UPC-E", "UPC-E", true},
    {"add-on 5", nullptr, false},
    {"Industrial 2 of 5", nullptr, false},
    {"IATA 2 of 5 (17)", nullptr, false},
    {"IATA 2 of 5", nullptr, false},
    {"Matrix 2 of 5", nullptr, false},
    {"ITF", "ITF", true},
    {"Weighted 2 of 5", nullptr, false},
    {"ITF-14", "ITF", true},
    {"NW-7", "Codabar", true},
    {"Code 39", "Code39", true},
    {"Code 11", nullptr, false},
    {"Code 93", "Code93", true},
    {"Code 128", "Code128", true},
    {"GS1-128", "Code128", true},
    {"Japan Post customer", nullptr, false},
    {"GS1 DataBar Omnidirectional", "DataBar", true},
    {"GS1 DataBar Limited", nullptr, false},
    {"GS1 DataBar Expanded", "DataBarExpanded", true},
    {"GS1 DataBar Truncated", "DataBar", true},
    {"GS1 DataBar Stacked", "DataBar", true},
    {"GS1 DataBar Stacked Omnidirectional", "DataBar", true},
};
constexpr ReaderChoice kQr = {"QR Code", "QRCode", true};
constexpr ReaderChoice kUnknown = {"unknown", nullptr, false};

constexpr int kJan13 = 0, kJan8 = 1, kJanPublication = 2, kUpcE = 4, kItfLogistics = 12, kNw7 = 13, kCode39 = 14,
              kGs1_128 = 18, kFirstDataBar = 20;
// A second part of a publication code of at most this many digits is a magazine code's add-on; a
// longer one is a book code's second row.
constexpr size_t kMaxAddOnDigits = 10;
constexpr size_t kAddOnLength = 5;
// Two readings of one text whose centres lie this close across (pixels at 300 dpi) are one symbol
// read along two lines.
constexpr double kSameColumnPixels = 20;

bool IsNw7StartStop(char c) { return c >= 'A' && c <= 'D'; }

// NW-7 data names its start and stop characters in lower case (a..d, the plug-in's default a
// where none is given); readers report them in upper case, the check character before the stop.
bool Nw7Matches(const std::string& data, const std::string& read) {
  std::string e;
  for (char c : data) e.push_back(char(std::toupper(static_cast<unsigned char>(c))));
  if (e.empty() || !IsNw7StartStop(e.front())) e.insert(e.begin(), 'A');
  if (e.size() < 2 || !IsNw7StartStop(e.back())) e.push_back('A');
  if (read == e) return true;
  return read.size() == e.size() + 1 && read.compare(0, e.size() - 1, e, 0, e.size() - 1) == 0 &&
         read.back() == e.back();
}

bool IsQr(const PlacedSymbol& s) { return s.product == "Moirette-LT"; }

// The data text's parts as typed: split at "\t" (typed as backslash and t) or a tab.
std::vector<std::string> SplitAtTab(const std::string& text) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\t' || (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 't')) {
      if (text[i] == '\\') ++i;
      parts.emplace_back();
    } else {
      parts.back().push_back(text[i]);
    }
  }
  return parts;
}

std::string Encoded(const std::string& part, bool gs1) {
  std::string out;
  for (size_t i = 0; i < part.size(); ++i) {
    if (part[i] == '[') {  // a control code such as [F1] or [CC]
      const size_t close = part.find(']', i);
      if (close != std::string::npos) {
        i = close;
        continue;
      }
    }
    if (gs1 && (part[i] == '(' || part[i] == ')')) continue;
    out.push_back(part[i]);
  }
  return out;
}

std::string WithoutGroupSeparators(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\x1D'), s.end());
  return s;
}

// UPC-E's eight digits as the UPC-A number they stand for (the zero-suppression rules).
std::string ExpandUpcE(const std::string& e) {
  if (e.size() != 8 || !std::all_of(e.begin(), e.end(), [](unsigned char c) { return std::isdigit(c); })) return e;
  const std::string d = e.substr(1, 6);
  std::string body;
  switch (d[5]) {
    case '0': case '1': case '2': body = d.substr(0, 2) + d[5] + "0000" + d.substr(2, 3); break;
    case '3': body = d.substr(0, 3) + "00000" + d.substr(3, 2); break;
    case '4': body = d.substr(0, 4) + "00000" + d[4]; break;
    default: body = d.substr(0, 5) + "0000" + d[5]; break;
  }
  return e.substr(0, 1) + body + e.substr(7, 1);
}

std::string DigitsOf(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits.push_back(c);
  return digits;
}

// JAN-13, JAN-8 and Code 39 texts may end in a frame option: a colon, a digit 1 to 6 and
// optionally a comma and a line width. It draws a frame and is not encoded.
std::string WithoutFrameOption(const std::string& part) {
  const size_t colon = part.rfind(':');
  if (colon == std::string::npos || colon + 1 >= part.size() || part[colon + 1] < '1' || part[colon + 1] > '6')
    return part;
  const std::string rest = part.substr(colon + 2);
  if (!rest.empty() && (rest[0] != ',' || rest.find_first_not_of("0123456789.", 1) != std::string::npos)) return part;
  return part.substr(0, colon);
}

// One symbol of a group as a reader reports it: its data and, for an EAN add-on, the add-on.
struct ExpectedSymbol {
  std::string data;
  std::string add_on;
};

// The symbols of a group left to right, top to bottom: a book code's two rows, a magazine code's
// row with its 5-digit add-on (the digits filled with zeros and cut to 5), an ITF logistics symbol
// and its ITF-6 add-on; of every other type one symbol, the second part being its printed line.
std::vector<ExpectedSymbol> ExpectedSymbols(const PlacedSymbol& symbol) {
  std::vector<std::string> parts = SplitAtTab(symbol.data);
  if (symbol.type == kJan13 || symbol.type == kJan8 || symbol.type == kCode39)
    parts[0] = WithoutFrameOption(parts[0]);
  const std::string second = parts.size() > 1 ? DigitsOf(parts[1]) : "";
  if (symbol.type == kJanPublication && !second.empty()) {
    if (second.size() > kMaxAddOnDigits) return {{parts[0], ""}, {second, ""}};
    return {{parts[0], (second + "00000").substr(0, kAddOnLength)}};
  }
  if (symbol.type == kItfLogistics && !second.empty()) return {{parts[0], ""}, {second, ""}};
  return {{parts[0], ""}};
}

// A reading may add the check character the plug-in computed, and a leading zero (UPC-A read as
// EAN-13, an odd count of ITF digits filled to pairs).
bool PartMatches(const std::string& expected, const std::string& read) {
  if (expected.empty()) return false;
  std::vector<std::string> candidates = {read};
  if (read.size() > 1 && read[0] == '0') candidates.push_back(read.substr(1));
  for (const std::string& r : candidates)
    if (r == expected || (r.size() == expected.size() + 1 && r.compare(0, expected.size(), expected) == 0))
      return true;
  return false;
}

// A linear symbol read twice, along two lines: the same text in the same column before.
bool ReadBefore(const std::vector<Reading>& readings, size_t i) {
  for (size_t j = 0; j < i; ++j)
    if (readings[j].text == readings[i].text && std::abs(readings[j].x - readings[i].x) < kSameColumnPixels)
      return true;
  return false;
}

}  // namespace

ReaderChoice ReadersOf(const PlacedSymbol& symbol) {
  if (IsQr(symbol)) return kQr;
  if (symbol.type < 0 || symbol.type >= int(std::size(kLinear))) return kUnknown;
  return kLinear[symbol.type];
}

std::vector<Reading> SymbolReadings(const PlacedSymbol& symbol, const std::vector<Reading>& readings) {
  std::vector<Reading> sorted = readings;
  if (IsQr(symbol))
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Reading& a, const Reading& b) { return a.sequence_index < b.sequence_index; });
  else  // rows top to bottom, then left to right
    std::stable_sort(sorted.begin(), sorted.end(), [](const Reading& a, const Reading& b) {
      return std::abs(a.y - b.y) > 20 ? a.y < b.y : a.x < b.x;
    });
  std::vector<Reading> out;
  for (size_t i = 0; i < sorted.size(); ++i)
    if (IsQr(symbol) || !ReadBefore(sorted, i)) out.push_back(sorted[i]);
  return out;
}

std::string ReadText(const PlacedSymbol& symbol, const std::vector<Reading>& readings) {
  std::string text;
  bool first = true;
  for (const Reading& r : SymbolReadings(symbol, readings)) {
    if (!first && !IsQr(symbol)) text += '\t';
    text += WithoutGroupSeparators(r.text);
    first = false;
  }
  return text;
}

bool Matches(const PlacedSymbol& symbol, const std::string& read) {
  if (IsQr(symbol)) return !read.empty() && read == symbol.data;
  if (symbol.type == kNw7) return Nw7Matches(SplitAtTab(symbol.data)[0], read);
  const bool gs1 = symbol.type == kGs1_128 || symbol.type >= kFirstDataBar;
  const std::vector<ExpectedSymbol> expected = ExpectedSymbols(symbol);
  const std::vector<std::string> reads = SplitAtTab(read);
  if (reads.size() != expected.size()) return false;
  for (size_t i = 0; i < expected.size(); ++i) {
    std::string r = reads[i];
    if (!expected[i].add_on.empty()) {  // an EAN add-on is read after a space
      const size_t space = r.find(' ');
      if (space == std::string::npos || r.substr(space + 1) != expected[i].add_on) return false;
      r.resize(space);
    }
    r = symbol.type == kUpcE ? ExpandUpcE(r) : Encoded(r, gs1);
    const std::string e = Encoded(expected[i].data, gs1);
    // DataBar readers may give the GTIN without its application identifier 01.
    const bool bare_gtin = gs1 && e.size() == 16 && e.compare(0, 2, "01") == 0 && r.size() == 14;
    if (!PartMatches(bare_gtin ? e.substr(2) : e, r)) return false;
  }
  return true;
}

}  // namespace pagehost
