// The check and the created symbol agree, for every type: seeded random texts from each type's
// characters and the characters next to them go through the utility interface's check and
// create. A text the check passes (0) gives a symbol that reads back as exactly that data, by
// zxing-cpp and zbar, or, for the types neither reads, module for module as zint draws the same
// data; a text it refuses (1001, 1002) gives no page item at all. What a symbol must read is
// worked out here from the data and the symbology standards.
#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "linear/encode/bar_symbol.h"
#include "linear/layout/IQuillmarkUtils.h"
#include "linear/layout/quillmark_utils.h"
#include "tests/linear/layout/layout_support.h"
#include "tests/support/shown_text.h"
#include "tests/support/check_digits.h"
#include "tests/support/decode.h"

namespace {

using Rng = std::mt19937;

int Between(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
bool OneIn(Rng& rng, int n) { return Between(rng, 1, n) == 1; }
char PickFrom(Rng& rng, const std::string& s) { return s[size_t(Between(rng, 0, int(s.size()) - 1))]; }

std::string Digits(const std::string& s) {
  std::string d;
  for (char c : s)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

std::string PadLeft(const std::string& s, size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), '0') + s;
}

using qmtest::Shown;

// ---- The characters of each type, and their neighbours ----

const std::string kDigits = "0123456789";
const std::string kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kCode39Set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
const std::string kNw7Data = "0123456789-$:/.+\\";
const std::string kNw7StartStop = "abcdentABCD*";
const std::string kPrintableAscii = [] {
  std::string s;
  for (char c = 0x20; c < 0x7F; ++c) s += c;
  return s;
}();

// A text of `length` characters from `alphabet`, each replaced by one of `neighbours` now and then.
std::string RandomText(Rng& rng, const std::string& alphabet, const std::string& neighbours, int length) {
  std::string s;
  for (int i = 0; i < length; ++i) s += !neighbours.empty() && OneIn(rng, 12) ? PickFrom(rng, neighbours) : PickFrom(rng, alphabet);
  return s;
}

// A Shift-JIS character now and then: no type carries one.
std::string MaybeDoubleByte(Rng& rng, std::string s) {
  if (OneIn(rng, 25)) s.insert(size_t(Between(rng, 0, int(s.size()))), "\x83\x41");
  return s;
}

std::string RandomTextOf(Rng& rng, int type) {
  const std::string digit_neighbours = " -A/:\x7F";
  switch (type) {
    case qm::Jan13: case qm::JanPublication:
      return MaybeDoubleByte(rng, RandomText(rng, kDigits, digit_neighbours, Between(rng, 11, 14)));
    case qm::Jan8: return MaybeDoubleByte(rng, RandomText(rng, kDigits, digit_neighbours, Between(rng, 6, 9)));
    case qm::UpcA: return RandomText(rng, kDigits, digit_neighbours, Between(rng, 10, 13));
    case qm::UpcE: {
      // Most random numbers have no UPC-E form: zeros where the zero suppression wants them.
      std::string n = RandomText(rng, kDigits, digit_neighbours, Between(rng, 10, 12));
      if (n.size() >= 11 && !OneIn(rng, 4)) {
        n[0] = '0';
        for (int i = 4; i < 9; ++i) n[size_t(i)] = '0';
        n[3] = Between(rng, 0, 2) + '0';
      }
      return n;
    }
    case qm::AddOn5: return RandomText(rng, kDigits, digit_neighbours, Between(rng, 5, 6));
    case qm::Iata2of5Fixed17: return RandomText(rng, kDigits, digit_neighbours, Between(rng, 1, 17));
    case qm::Industrial2of5: case qm::Iata2of5: case qm::Matrix2of5: case qm::Itf: case qm::Weighted2of5:
      return MaybeDoubleByte(rng, RandomText(rng, kDigits, digit_neighbours, Between(rng, 1, 20)));
    case qm::ItfLogistics: {
      const int lengths[] = {5, 6, 13, 14, 15, 16};
      std::string s = RandomText(rng, kDigits, "AX-", lengths[Between(rng, 0, 5)]);
      if (OneIn(rng, 4)) s.insert(size_t(Between(rng, 1, int(s.size()) - 1)), " ");
      return s;
    }
    case qm::Nw7: {
      std::string s = RandomText(rng, kNw7Data, "aAtE*#%", Between(rng, 1, 16));
      if (!OneIn(rng, 3)) s = std::string(1, PickFrom(rng, kNw7StartStop)) + s + PickFrom(rng, kNw7StartStop);
      return MaybeDoubleByte(rng, s);
    }
    case qm::Code39: {
      std::string s = RandomText(rng, kCode39Set, "*abc#_:", Between(rng, 1, 16));
      if (OneIn(rng, 3)) s = "*" + s + "*";
      return MaybeDoubleByte(rng, s);
    }
    case qm::Code11: {
      std::string s = RandomText(rng, "0123456789-", "*A+ ", Between(rng, 1, 16));
      if (OneIn(rng, 4)) s = "*" + s + "*";
      return s;
    }
    case qm::Code93: {
      std::string s = RandomText(rng, kCode39Set, "*abc#\x02\x03", Between(rng, 1, 16));
      // Full ASCII: a shift character (the bytes 0x11 to 0x14) and the letter it changes, now and
      // then a shift before something it does not change.
      for (int k = Between(rng, 0, 2); k > 0; --k) {
        const char shift = static_cast<char>(0x11 + Between(rng, 0, 3));
        const char letter = OneIn(rng, 8)                ? PickFrom(rng, "1-\x11 ")
                            : shift == 0x13 ? PickFrom(rng, "ABCDEFGHIJKLO")
                            : shift == 0x12 ? PickFrom(rng, "ABCDEFGHIJKLMNOV")
                                            : PickFrom(rng, kUpper);
        size_t at = size_t(Between(rng, 0, int(s.size())));
        while (at > 0 && s[at - 1] >= 0x11 && s[at - 1] <= 0x14) --at;  // never inside a pair
        s.insert(at, std::string{shift, letter});
      }
      if (OneIn(rng, 4)) s = "\x02" + s + "\x03";
      return MaybeDoubleByte(rng, s);
    }
    case qm::Code128: return MaybeDoubleByte(rng, RandomText(rng, kPrintableAscii, "\x01\x1B\xE9", Between(rng, 1, 24)));
    case qm::Gs1_128: {
      const std::string gtin = RandomText(rng, kDigits, "", 13);
      std::string s = "(01)" + gtin + qmtest::Gs1CheckDigit(gtin);
      if (OneIn(rng, 2)) s += "(10)" + RandomText(rng, "0123456789ABCXYZ-./", "\x01\xE9", Between(rng, 1, 10));
      return s;
    }
    case qm::JapanPostCustomer: {
      std::string s = RandomText(rng, kDigits, "", 7);
      const int parts = Between(rng, 0, 3);
      for (int k = 0; k < parts; ++k) {
        s += "-";
        s += OneIn(rng, 3) ? RandomText(rng, kUpper, "", Between(rng, 1, 2)) : RandomText(rng, kDigits, "", Between(rng, 1, 3));
      }
      // Neighbours: a lower-case letter, a control code, another sign.
      if (OneIn(rng, 5)) s.insert(size_t(Between(rng, 0, int(s.size()))), 1, PickFrom(rng, "az\x11\x02_ "));
      return s;
    }
    case qm::DataBarExpanded: {
      const std::string gtin = RandomText(rng, kDigits, "", 13);
      std::string s = "(01)" + gtin + qmtest::Gs1CheckDigit(gtin);
      if (OneIn(rng, 2)) s += "(10)" + RandomText(rng, "0123456789ABCxyz-./", "#@~", Between(rng, 1, 10));
      return s;
    }
    default: {  // the other DataBar types: an item number, with or without its identifier
      // Limited carries item numbers below 2000000000000 only.
      const std::string lead = type == qm::DataBarLimited ? "01" : kDigits;
      std::string s = std::string(1, PickFrom(rng, lead)) + RandomText(rng, kDigits, "X( ", Between(rng, 11, 12));
      return OneIn(rng, 2) ? "(01)" + s : s;
    }
  }
}

// ---- What the created symbol must read ----

struct Expected {
  const char* zxing_format = nullptr;  // the readers read it; else zint compares
  std::string read;                    // what both readers report
  std::string zxing_read = "";         // what zxing reports, when it differs
};

// The UPC-A number (12 digits) of a UPC-E reading "N dddddd C", by the zero suppression of
// ISO/IEC 15420.
std::string UpcAOfUpcE(const std::string& e) {
  if (e.size() != 8) return e;
  const std::string x = e.substr(1, 6);
  std::string body;
  switch (x[5]) {
    case '0': case '1': case '2': body = x.substr(0, 2) + x[5] + "0000" + x.substr(2, 3); break;
    case '3': body = x.substr(0, 3) + "00000" + x.substr(3, 2); break;
    case '4': body = x.substr(0, 4) + "00000" + x[4]; break;
    default: body = x.substr(0, 5) + "0000" + x[5]; break;
  }
  return e[0] + body + e[7];
}

const std::string kNw7Values = "0123456789-$:/.+";

int Nw7Value(char c) {
  switch (c) {
    case 'a': case 't': case 'A': return 16;
    case 'b': case 'n': case 'B': return 17;
    case 'c': case '*': case 'C': return 18;
    case 'd': case 'e': case 'D': return 19;
    case '\\': return 11;  // the yen sign, which Japanese NW-7 prints for '$'
    default: return int(kNw7Values.find(c));
  }
}

char Nw7Reported(char c) {
  const int v = Nw7Value(c);
  return v >= 16 ? static_cast<char>('A' + v - 16) : kNw7Values[size_t(v)];
}

bool IsNw7StartStop(char c) { return kNw7StartStop.find(c) != std::string::npos; }

Expected Nw7Read(const std::string& text, bool check) {
  std::string body = text;
  char start = 'a', stop = 'a';
  if (!body.empty() && IsNw7StartStop(body.front())) start = body.front(), body.erase(0, 1);
  if (!body.empty() && IsNw7StartStop(body.back())) stop = body.back(), body.pop_back();
  std::string read(1, Nw7Reported(start));
  int sum = Nw7Value(start) + Nw7Value(stop);
  for (char c : body) read += Nw7Reported(c), sum += Nw7Value(c);
  if (check) read += kNw7Values[size_t((16 - sum % 16) % 16)];
  read += Nw7Reported(stop);
  // The readers want more than one character between start and stop: zint compares.
  if (read.size() < 4) return {nullptr, read};
  return {"Codabar", read};
}

Expected Code39Read(const std::string& text, bool check) {
  std::string data = text;
  if (!data.empty() && data.front() == '*') data.erase(0, 1);
  if (!data.empty() && data.back() == '*') data.pop_back();
  int sum = 0;
  for (char c : data) sum += int(kCode39Set.find(c));
  return {"Code39", check ? data + kCode39Set[size_t(sum % 43)] : data};
}

// Code 93 full ASCII (ISO/IEC 15417's companion table for Code 39 and 93): ($) A-Z are the
// control characters 1 to 26, (%) A-E 27 to 31 and F-J ; < = > ? and K-O [ \ ] ^ _ and V @,
// (/) A-O ! " # $ % & ' ( ) * + , - . / (the letters Z and others are not generated),
// (+) A-Z the lower-case letters. The shifts are the bytes 0x11 ($), 0x12 (%), 0x13 (/), 0x14 (+).
std::string FullAscii(const std::string& data) {
  std::string out;
  for (size_t i = 0; i < data.size(); ++i) {
    const char c = data[i];
    if (c < 0x11 || c > 0x14 || i + 1 == data.size()) {
      out += c;
      continue;
    }
    const char l = data[++i];
    const int k = l - 'A';
    switch (c) {
      case 0x11: out += static_cast<char>(1 + k); break;
      case 0x12: out += l <= 'E' ? static_cast<char>(27 + k) : l <= 'J' ? ";<=>?"[k - 5] : l <= 'O' ? "[\\]^_"[k - 10] : '@'; break;
      case 0x13: out += static_cast<char>('!' + k); break;
      default: out += static_cast<char>('a' + k); break;
    }
  }
  return out;
}

// A GS1 element string without parentheses, separators and spaces, as both readers' reports
// compare: identifiers and values only.
std::string ElementDigitsAndLetters(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '(' && c != ')' && c != '\x1d' && c != ' ') out += c;
  return out;
}

// Interleaved 2 of 5 takes pairs of digits: a leading 0 makes the count, check digit included, even.
std::string ItfDigits(const std::string& d, bool check) {
  std::string n = d;
  if ((n.size() + (check ? 1 : 0)) % 2 == 1) n = "0" + n;
  return check ? n + qmtest::Gs1CheckDigit(n) : n;
}

// A JAN-13, JAN-8 or Code 39 text may end in a frame option (':', spaces, a digit 1 to 6 and for
// 5 and 6 a ',' and a width), which is not data.
std::string WithoutFrameOption(int type, const std::string& text) {
  if (type != qm::Jan13 && type != qm::Jan8 && type != qm::Code39) return text;
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) return text;
  size_t p = colon + 1;
  while (p < text.size() && text[p] == ' ') ++p;
  if (p >= text.size() || text[p] < '1' || text[p] > '6') return text;
  return p + 1 == text.size() || text[p + 1] == ',' ? text.substr(0, colon) : text;
}

// The symbol's content by the standards, and how it is read; "" for types zint compares.
Expected ExpectedRead(int type, const std::string& typed, bool check) {
  const std::string text = WithoutFrameOption(type, typed);
  const std::string d = Digits(text);
  switch (type) {
    case qm::Jan13: case qm::JanPublication: return {"EAN-13", d.substr(0, 12) + qmtest::Gs1CheckDigit(d.substr(0, 12))};
    case qm::Jan8: return {"EAN-8", d.substr(0, 7) + qmtest::Gs1CheckDigit(d.substr(0, 7))};
    case qm::UpcA: return {"UPC-A", d.substr(0, 11) + qmtest::Gs1CheckDigit(d.substr(0, 11))};
    case qm::UpcE: return {"UPC-E", d.substr(0, 11) + qmtest::Gs1CheckDigit(d.substr(0, 11))};  // as its UPC-A number
    case qm::Itf: {
      const std::string n = ItfDigits(d, check);
      if (n.size() < 6) return {};  // shorter than the readers' shortest ITF: zint compares
      return {"ITF", n};
    }
    case qm::ItfLogistics: {
      const size_t n = d.size() <= 6 ? 5 : d.size() <= 14 ? 13 : 15;  // ITF-6, ITF-14, ITF-16
      return {"ITF", d.substr(0, n) + qmtest::Gs1CheckDigit(d.substr(0, n))};
    }
    case qm::Nw7: return Nw7Read(text, check);
    case qm::Code39: return Code39Read(text, check);
    case qm::Code93: {
      std::string data = text;
      if (!data.empty() && data.front() == '\x02') data.erase(0, 1);
      if (!data.empty() && data.back() == '\x03') data.pop_back();
      return {"Code93", FullAscii(data)};
    }
    case qm::Code128: return {"Code128", text};
    case qm::Gs1_128: case qm::DataBarExpanded: {
      // The element string: identifiers and values without their parentheses, a GS after a
      // value of variable length that another follows.
      return {type == qm::Gs1_128 ? "Code128" : "DataBarExpanded", ElementDigitsAndLetters(text)};
    }
    case qm::DataBarOmni: case qm::DataBarTruncated: {
      // The item number right-aligned in 13 digits, as a GTIN-14 with its check digit; zxing
      // reports the GTIN, zbar the element string.
      const std::string item = PadLeft(d.substr(text.rfind("(01)", 0) == 0 ? 2 : 0).substr(0, 13), 13);
      return {"DataBar", "01" + item + qmtest::Gs1CheckDigit(item), item + qmtest::Gs1CheckDigit(item)};
    }
    default: return {};
  }
}

// ---- zint, module for module ----

struct Bar {
  float x, y, width, height;
};

// The symbol's rows, top to bottom, as module strings ('1' dark), from rectangles of any origin:
// a module is the narrowest bar; touching bars of one row join.
std::vector<std::string> ModuleRows(std::vector<Bar> bars) {
  std::vector<std::string> rows;
  if (bars.empty()) return rows;
  float unit = bars[0].width, left = bars[0].x;
  for (const Bar& b : bars) unit = std::min(unit, b.width), left = std::min(left, b.x);
  std::map<long, std::string> by_top;
  for (const Bar& b : bars) {
    std::string& row = by_top[std::lround(b.y / unit * 4)];
    const size_t start = size_t(std::lround((b.x - left) / unit)), count = size_t(std::lround(b.width / unit));
    if (row.size() < start + count) row.resize(start + count, '0');
    std::fill(row.begin() + long(start), row.begin() + long(start + count), '1');
  }
  for (auto& [top, row] : by_top) rows.push_back(row);
  return rows;
}

// Bars and spaces as '0' narrow and '1' wide (anything over 1.5 narrow widths), first bar to
// last; rows merged.
std::string NarrowWide(std::vector<Bar> bars) {
  std::sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.x < b.x; });
  std::vector<float> edges;  // left, right of each dark run
  for (const Bar& b : bars) {
    if (!edges.empty() && std::fabs(b.x - edges.back()) < 1e-3f) {
      edges.back() = b.x + b.width;
    } else {
      edges.push_back(b.x);
      edges.push_back(b.x + b.width);
    }
  }
  if (edges.size() < 2) return "";
  float narrow = 1e30f;
  for (size_t i = 1; i < edges.size(); ++i) narrow = std::min(narrow, edges[i] - edges[i - 1]);
  std::string out;
  for (size_t i = 1; i < edges.size(); ++i) out += edges[i] - edges[i - 1] > 1.5f * narrow ? '1' : '0';
  return out;
}

// The element string without the gap after every character of `per_character` elements.
std::string WithoutCharacterGaps(const std::string& elements, size_t per_character) {
  std::string out;
  for (size_t i = 0; i < elements.size(); ++i)
    if (i % (per_character + 1) != per_character) out += elements[i];
  return out;
}

std::vector<Bar> OurBars(const qm::BarSymbol& s) {
  std::vector<Bar> bars;
  for (int i = 0; i < s.bar_count; ++i) bars.push_back({s.bars[i].x, s.bars[i].y, s.bars[i].width, s.bars[i].height});
  return bars;
}

std::vector<Bar> ZintBars(int symbology, const std::string& data, int option_2 = 0) {
  zint_symbol* z = ZBarcode_Create();
  z->symbology = symbology;
  z->option_2 = option_2;
  z->show_hrt = 0;
  std::vector<Bar> bars;
  if (ZBarcode_Encode_and_Buffer_Vector(z, reinterpret_cast<const unsigned char*>(data.data()), int(data.size()), 0) <
      ZINT_ERROR) {
    for (zint_vector_rect* r = z->vector->rectangles; r != nullptr; r = r->next) bars.push_back({r->x, r->y, r->width, r->height});
  }
  ZBarcode_Delete(z);
  return bars;
}

std::string TrimLight(const std::string& row) {
  const size_t first = row.find('1');
  if (first == std::string::npos) return "";
  return row.substr(first, row.rfind('1') - first + 1);
}

// zint's module matrix, rows without a dark module left out, each from its first dark module.
std::string ZintModuleRows(int symbology, const std::string& data) {
  zint_symbol* z = ZBarcode_Create();
  z->symbology = symbology;
  std::string rows;
  if (ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(data.data()), int(data.size())) < ZINT_ERROR) {
    for (int r = 0; r < z->rows; ++r) {
      std::string row;
      for (int m = 0; m < z->width; ++m) row += ((z->encoded_data[r][m >> 3] >> (m & 7)) & 1) ? '1' : '0';
      row = TrimLight(row);
      if (!row.empty()) rows += row + "|";
    }
  }
  ZBarcode_Delete(z);
  return rows;
}

std::string OurModuleRows(const qm::BarSymbol& s) {
  std::string rows;
  for (const std::string& row : ModuleRows(OurBars(s))) rows += TrimLight(row) + "|";
  return rows;
}

// Japan Post bar states from what each bar covers of the full height: 3 long, 2 ascender, 1
// descender, 0 timing.
std::string PostStates(std::vector<Bar> bars) {
  std::sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.x < b.x; });
  float top = 1e30f, bottom = -1e30f;
  for (const Bar& b : bars) top = std::min(top, b.y), bottom = std::max(bottom, b.y + b.height);
  std::string states;
  for (const Bar& b : bars) {
    const float tolerance = (bottom - top) / 100;
    states += static_cast<char>('0' + (std::fabs(b.y - top) < tolerance ? 2 : 0) +
                                (std::fabs(b.y + b.height - bottom) < tolerance ? 1 : 0));
  }
  return states;
}

// Code 11's check character as this product draws it: weights n + 1 for the first of n
// characters down to 2 for the last, the check at weight 1, a '-' worth 10, sum a multiple of 11.
char Code11Check(const std::string& data) {
  int sum = 0;
  const int n = int(data.size());
  for (int i = 0; i < n; ++i) sum += (n + 1 - i) * (data[size_t(i)] == '-' ? 10 : data[size_t(i)] - '0');
  const int c = (11 - sum % 11) % 11;
  return c == 10 ? '-' : static_cast<char>('0' + c);
}

// The 2 of 5 with 3 bars and 2 spaces, which zint does not draw, read from its element string
// alone: start wide, narrow, wide; every digit five elements whose two wide ones add up by the
// weights 7-4-2-1-0 (7 + 4 stands for 0); stop narrow, wide, wide; a gap after every character.
std::string ReadWeighted2of5(const std::string& elements) {
  if (elements.size() < 4 || elements.compare(0, 3, "101") != 0) return "(bad start)";
  std::string digits;
  size_t i = 4;  // after the start and its gap
  constexpr int kWeights[5] = {7, 4, 2, 1, 0};
  while (i + 5 <= elements.size()) {
    int wide = 0, sum = 0;
    for (size_t k = 0; k < 5; ++k) {
      if (elements[i + k] == '1') ++wide, sum += kWeights[k];
    }
    if (wide != 2) return digits + "(bad character)";
    digits += static_cast<char>('0' + (sum == 11 ? 0 : sum));
    i += 6;
  }
  if (elements.substr(i) != "011") return digits + "(bad stop " + elements.substr(i) + ")";
  return digits;
}

// Empty when the record draws zint's symbol of the same data (or, for the 2 of 5 with 3 bars,
// when its weights read as the data).
std::string ZintMismatch(int type, const std::string& text, bool check, const qm::BarSymbol& s) {
  const std::string d = Digits(text);
  std::string ours, zint;
  switch (type) {
    case qm::AddOn5:
      ours = OurModuleRows(s);
      zint = ZintModuleRows(BARCODE_EANX, d.substr(0, 5));
      break;
    case qm::Industrial2of5: case qm::Iata2of5: case qm::Matrix2of5: case qm::Itf: case qm::Iata2of5Fixed17: {
      const int symbology = type == qm::Industrial2of5 ? BARCODE_C25IND
                            : type == qm::Matrix2of5   ? BARCODE_C25STANDARD
                            : type == qm::Itf          ? BARCODE_C25INTER
                                                       : BARCODE_C25IATA;
      std::string data = d;
      int zint_check = check ? 1 : 0;
      if (type == qm::Iata2of5Fixed17) {
        // Seventeen digits, the last the check digit when it is computed (in place of a 17th given).
        const std::string sixteen = PadLeft(d, 16).substr(0, 16);
        data = check ? sixteen + qmtest::Gs1CheckDigit(sixteen) : PadLeft(d, 17);
        zint_check = 0;
      }
      if (type == qm::Itf) {
        data = ItfDigits(d, check);
        zint_check = 0;
      }
      ours = NarrowWide(OurBars(s));
      zint = NarrowWide(ZintBars(symbology, data, zint_check));
      break;
    }
    case qm::Code11: {
      std::string data = text;
      data.erase(std::remove(data.begin(), data.end(), '*'), data.end());
      ours = NarrowWide(OurBars(s));
      zint = NarrowWide(ZintBars(BARCODE_CODE11, data + Code11Check(data), 2));
      break;
    }
    case qm::Nw7:
      // Seven elements a character; the space between characters is no data (its width is a
      // setting here), so it is left out of both.
      ours = WithoutCharacterGaps(NarrowWide(OurBars(s)), 7);
      zint = WithoutCharacterGaps(NarrowWide(ZintBars(BARCODE_CODABAR, Nw7Read(text, check).read)), 7);
      break;
    case qm::Weighted2of5:
      ours = ReadWeighted2of5(NarrowWide(OurBars(s)));
      zint = check ? d + qmtest::Gs1CheckDigit(d) : d;  // not zint's: the digits by the standard's weights
      break;
    case qm::JapanPostCustomer:
      ours = PostStates(OurBars(s));
      zint = PostStates(ZintBars(BARCODE_JAPANPOST, text));
      break;
    case qm::DataBarLimited: case qm::DataBarStacked: case qm::DataBarStackedOmni: {
      const std::string item = PadLeft(d.substr(text.rfind("(01)", 0) == 0 ? 2 : 0).substr(0, 13), 13);
      const int symbology = type == qm::DataBarLimited ? BARCODE_DBAR_LTD
                            : type == qm::DataBarStacked ? BARCODE_DBAR_STK
                                                         : BARCODE_DBAR_OMNSTK;
      ours = OurModuleRows(s);
      zint = ZintModuleRows(symbology, item);
      break;
    }
    default: return "no reference for this type";
  }
  return ours == zint && !ours.empty() ? "" : "ours " + ours + " zint " + zint;
}

}  // namespace

namespace {

class CheckCreateProperty : public qmtest::DocumentTest {};

// The types checked by the readers; the others against zint (or the weights of the 2 of 5 with
// three bars, which has neither).
bool ReadByReaders(const Expected& e) { return e.zxing_format != nullptr; }

std::string ReadMismatch(const Expected& e, int type, const std::string& text, const qmtest::GreyImage& image) {
  qmtest::Decoded zxing = qmtest::DecodeZxing(image, e.zxing_format);
  qmtest::Decoded zbar = qmtest::DecodeZbar(image);
  // zbar reports a JAN-13 with a leading 0 as UPC-A and a UPC-A as its 13-digit EAN form.
  if ((type == qm::Jan13 || type == qm::JanPublication) && zbar.ok && zbar.text.size() == 12) zbar.text = "0" + zbar.text;
  if (type == qm::UpcA && zbar.ok && zbar.text.size() == 13 && zbar.text[0] == '0') zbar.text.erase(0, 1);
  if (type == qm::UpcE) zxing.text = UpcAOfUpcE(zxing.text), zbar.text = UpcAOfUpcE(zbar.text);
  if (type == qm::Gs1_128 || type == qm::DataBarExpanded) {
    zxing.text = ElementDigitsAndLetters(zxing.text);
    zbar.text = ElementDigitsAndLetters(zbar.text);
  }
  const std::string& zxing_want = e.zxing_read.empty() ? e.read : e.zxing_read;
  std::string out;
  // zxing-cpp finds no DataBar Expanded symbol of a GTIN alone (zbar and zint agree with it).
  const bool zxing_reads = !(type == qm::DataBarExpanded && text.size() == 18);
  if (zxing_reads && (!zxing.ok || zxing.text != zxing_want))
    out += "zxing " + (zxing.ok ? "\"" + Shown(zxing.text) + "\"" : std::string("no read")) + " want \"" + Shown(zxing_want) + "\"; ";
  // zbar reads no UPC-E of number system 1.
  const bool zbar_reads = !(type == qm::UpcE && e.read[0] == '1');
  if (zbar_reads && (!zbar.ok || zbar.text != e.read))
    out += "zbar " + (zbar.ok ? "\"" + Shown(zbar.text) + "\"" : std::string("no read")) + " want \"" + Shown(e.read) + "\"";
  return out;
}

TEST_F(CheckCreateProperty, CheckedTextsReadAsTheirDataAndRefusedTextsCreateNothing) {
  constexpr int kTextsPerType = 60;
  Rng rng(2027);
  int failures = 0, passed = 0, refused = 0;
  const auto fail = [&](const std::string& what) {
    if (++failures <= 12) ADD_FAILURE() << what;
  };
  for (int type = 0; type < qm::kSymbologyCount; ++type) {
    for (int round = 0; round < kTextsPerType; ++round) {
      const std::string text = RandomTextOf(rng, type);
      // NW-7 and Code 39 read their optional check character; the other types keep the default.
      const bool check = (type == qm::Nw7 || type == qm::Code39) ? OneIn(rng, 2) : true;
      const std::string input = "type " + std::to_string(type) + " \"" + Shown(text) + "\" check " + std::to_string(check);
      qm::QuillmarkUtils utils(nullptr);
      utils.SetSymbologyType(type);
      utils.SetDataText(text.c_str());
      utils.SetCheckDigit(check);
      double w = 0, h = 0;
      const int code = utils.CheckAndMeasure(&w, &h);
      const int items_before = int(pm::AllPageItems(doc_).Length());
      UIDRef group;
      utils.CreateSymbol(&group, UIDRef::gNull, 300, 400, 1);
      if (code == kQuillmarkBadLength || code == kQuillmarkBadCharacter) {
        ++refused;
        if (!group.IsNull() || int(pm::AllPageItems(doc_).Length()) != items_before)
          fail(input + ": refused with " + std::to_string(code) + " but created");
        if (!group.IsNull()) pm::DeleteItems(UIDList(group));
        continue;
      }
      if (code != kQuillmarkValid) {
        if (!group.IsNull()) fail(input + ": code " + std::to_string(code) + " but created");
        continue;
      }
      ++passed;
      if (group.IsNull()) {
        fail(input + ": valid but nothing created");
        continue;
      }
      const Expected e = ExpectedRead(type, text, check);
      std::string mismatch;
      if (ReadByReaders(e)) {
        // About three pixels per module, as a scanner at 600 dpi sees a symbol of 0.33 mm modules.
        const qm::SymbologyParams p = qmtest::DefaultParams(type);
        const double module = qm::NominalModule(type) * p.el_size_ratio;
        mismatch = ReadMismatch(e, type, text, qmtest::RenderItem(doc_, group, 3 / module, 10));
      } else {
        qm::ResolvedSymbol r{};
        ASSERT_TRUE(qm::ResolveUtilsParams(utils.Pending(), *qm::gSettings, &r));
        const auto s = qmtest::Encoded(r.type, r.params.barcode_text, r.params.option_text, r.barcode_toji, &r.params);
        mismatch = ZintMismatch(type, text, check, *s);
      }
      if (!mismatch.empty()) fail(input + ": " + mismatch);
      pm::DeleteItems(UIDList(group));
    }
  }
  if (failures > 12) ADD_FAILURE() << failures << " failing texts in all";
  // Enough texts of either kind for the property to say something.
  EXPECT_GT(passed, qm::kSymbologyCount * kTextsPerType / 3);
  EXPECT_GT(refused, qm::kSymbologyCount * kTextsPerType / 10);
}

}  // namespace
