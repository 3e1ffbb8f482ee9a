// Randomised read-back of the linear encoders: many seeded random data texts and readability
// parameters per type, each symbol rasterised at whole pixels per module and read by zxing-cpp
// and zbar, or, where no reader knows the symbology, compared with zint's bars. The expected
// content is worked out here from the data and the symbology's own rules, not by the encoder.
// Edge inputs and the wizards' forms stay as fixed rows ahead of the random ones.
#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "linear/encode/bar_symbol.h"
#include "tests/linear/encode/character_code_support.h"
#include "tests/support/shown_text.h"
#include "tests/support/check_digits.h"
#include "tests/support/bar_raster.h"
#include "tests/support/decode.h"
#include "tests/support/sized_symbol.h"

namespace {

using Rng = std::mt19937;

// The settings that change how a symbol reads: magnification, wide-element ratios, character
// gap, a fixed bar height, check digits and human-readable characters (which move bars in some
// types), and the frame margins.
struct Look {
  double size = 1.0;
  double ratios[3] = {2.5, 3, 4};
  double gap = 1;
  int check = 1;
  int ocr = 1;
  int trunc = 1;
  double trunc_mm = 8;
  double quiet_zones[4] = {0, 0, 0, 0};
  double ocr_position = 0, ocr_height = 0;  // extra distance and height of the characters, in modules
  int ppm = 2;  // pixels per module; every ratio times ppm is a whole number
};

std::unique_ptr<qm::BarSymbol> Encode(int type, const std::string& text, const Look& l) {
  qmtest::Looks looks;
  looks.el_size_ratio = l.size;
  looks.el_trunc_height = l.trunc_mm;
  looks.fuse_ocr_text = l.ocr;
  looks.fuse_check_digit = l.check;
  looks.fuse_trunc_height = l.trunc;
  std::copy(l.ratios, l.ratios + 3, looks.width_ratios);
  looks.char_gap_ratio = l.gap;
  looks.ocrtext_position = l.ocr_position;
  looks.ocrtext_height = l.ocr_height;
  std::copy(l.quiet_zones, l.quiet_zones + 4, looks.quiet_zones);
  return qmtest::SizedAndEncoded(type, looks, text.c_str());
}

template <class T>
const T& Pick(Rng& rng, const std::vector<T>& from) {
  return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
}

int Between(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
bool Coin(Rng& rng) { return Between(rng, 0, 1) == 1; }

std::string RandomDigits(Rng& rng, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + Between(rng, 0, 9));
  return s;
}

std::string RandomFrom(Rng& rng, const std::string& alphabet, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += alphabet[Between(rng, 0, static_cast<int>(alphabet.size()) - 1)];
  return s;
}

// Wide ratios 2, 2.5 and 3 at two pixels per module, character gaps of whole modules, sizes
// and fixed heights that keep the raster small.
Look RandomTwoWidthLook(Rng& rng) {
  Look l;
  l.ppm = 2;
  l.ratios[0] = Pick(rng, std::vector<double>{2, 2.5, 3});
  l.ratios[1] = l.ratios[0];
  l.gap = Pick(rng, std::vector<double>{0, 1, 2, 3});
  l.size = Pick(rng, std::vector<double>{0.8, 1.0, 1.25});
  l.check = Coin(rng);
  l.ocr = Coin(rng);
  l.trunc = 1;
  l.trunc_mm = Between(rng, 6, 12);
  l.ocr_position = Pick(rng, std::vector<double>{0, 1, 4});
  if (Between(rng, 0, 3) == 0) {  // frame margins of whole modules
    for (double& q : l.quiet_zones) q = Between(rng, 1, 20);
  }
  return l;
}

// ---- Check characters, worked out independently ----

std::string PadLeft(const std::string& s, size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), '0') + s;
}

// ---- Readers ----

// Bars that cover nothing (no width or no height) and would draw as nothing or upside down.
std::string EmptyBars(const qm::BarSymbol& s) {
  for (int i = 0; i < s.bar_count; ++i) {
    if (!(s.bars[i].width > 0 && s.bars[i].height > 0)) {
      return "bar " + std::to_string(i) + " of height " + std::to_string(s.bars[i].height) + "; ";
    }
  }
  return "";
}

struct Reads {
  qmtest::Decoded zxing, zbar;
};

Reads Read(const qm::BarSymbol& s, int ppm, const std::string& zxing_formats) {
  const qmtest::GreyImage image = qmtest::RasterizeBars(s, ppm, 12);
  return {qmtest::DecodeZxing(image, zxing_formats), qmtest::DecodeZbar(image)};
}

using qmtest::Shown;

std::string Describe(const std::string& text, const Look& l) {
  char params[200];
  std::snprintf(params, sizeof params, " [size %g ratios %g/%g/%g gap %g check %d ocr %d trunc %d %gmm, %d px]",
                l.size, l.ratios[0], l.ratios[1], l.ratios[2], l.gap, l.check, l.ocr, l.trunc, l.trunc_mm, l.ppm);
  return "\"" + Shown(text) + "\"" + params;
}

// Empty when both readers (or the ones asked) read `expected`; otherwise what they read.
std::string Mismatch(const Reads& r, const std::string& zxing_expected, const std::string& zbar_expected,
                     bool use_zbar = true) {
  std::string out;
  if (!r.zxing.ok || r.zxing.text != zxing_expected) {
    out += "zxing " + (r.zxing.ok ? r.zxing.format + " \"" + Shown(r.zxing.text) + "\"" : "no read") +
           " want \"" + Shown(zxing_expected) + "\"; ";
  }
  if (use_zbar && (!r.zbar.ok || r.zbar.text != zbar_expected)) {
    out += "zbar " + (r.zbar.ok ? r.zbar.format + " \"" + Shown(r.zbar.text) + "\"" : "no read") + " want \"" +
           Shown(zbar_expected) + "\"";
  }
  return out;
}

// Keeps count of the failures of one test so that a fault shows a few inputs, not hundreds.
struct FailureLog {
  int failures = 0;
  void Check(const std::string& mismatch, const std::string& input) {
    if (mismatch.empty()) return;
    if (++failures <= 8) ADD_FAILURE() << input << ": " << mismatch;
  }
  ~FailureLog() {
    if (failures > 8) ADD_FAILURE() << failures << " failing inputs in all";
  }
};

}  // namespace

namespace {

// ---- JAN/EAN and UPC ----

// The UPC-A number (11 digits, no check digit) that a UPC-E body of number system `ns` stands
// for, by the zero-suppression table of the standard.
std::string ExpandUpcE(char ns, const std::string& six) {
  const std::string d = six;
  std::string body;
  switch (d[5]) {
    case '0': case '1': case '2': body = d.substr(0, 2) + d[5] + "0000" + d.substr(2, 3); break;
    case '3': body = d.substr(0, 3) + "00000" + d.substr(3, 2); break;
    case '4': body = d.substr(0, 4) + "00000" + d[4]; break;
    default: body = d.substr(0, 5) + "0000" + d[5]; break;
  }
  return std::string(1, ns) + body;
}

// The UPC-A number (12 digits) a read UPC-E text "N dddddd C" carries.
std::string UpcAOfUpcE(const std::string& eight) {
  if (eight.size() != 8) return "(" + eight + ")";
  return ExpandUpcE(eight[0], eight.substr(1, 6)) + eight[7];
}

// Whether an 11-digit UPC-A number has a UPC-E form at all.
bool HasUpcEForm(const std::string& n) {
  if (n[0] != '0' && n[0] != '1') return false;
  const std::string m = n.substr(1, 5), p = n.substr(6, 5);
  if (p.substr(0, 4) == "0000" && p[4] >= '5') return true;
  if (m[4] == '0' && p.substr(0, 4) == "0000") return true;
  if (m.substr(3, 2) == "00" && p.substr(0, 3) == "000") return true;
  return m.substr(3, 2) == "00" && p.substr(0, 2) == "00" && m[2] <= '2';
}

// The 5-digit add-on checksum: weights 3, 9, 3, 9, 3 from the left.
char AddOnChecksum(const std::string& five) {
  int sum = 0;
  for (int i = 0; i < 5; ++i) sum += (five[i] - '0') * (i % 2 == 0 ? 3 : 9);
  return static_cast<char>('0' + sum % 10);
}

// Digits as a user might type them: with spaces or hyphens between groups.
std::string WithSeparators(Rng& rng, const std::string& digits) {
  std::string out;
  for (char c : digits) {
    if (Between(rng, 0, 5) == 0) out += Pick(rng, std::vector<char>{' ', '-'});
    out += c;
  }
  return out;
}

Look RandomRetailLook(Rng& rng) {
  Look l;
  l.ppm = Between(rng, 0, 4) == 0 ? 3 : 2;
  l.size = Pick(rng, std::vector<double>{0.8, 1.0, 1.5, 2.0});
  l.check = Coin(rng);
  l.ocr = Coin(rng);
  l.trunc = Between(rng, 0, 4) != 0;
  // A fixed height of 15 to 25 modules leaves bars below the digits (normal bars end 11.25
  // modules above the symbol's bottom); short symbols also keep the rasters small.
  l.trunc_mm = std::ceil(Between(rng, 15, 25) * 0.33 * l.size);
  if (Between(rng, 0, 5) == 0) l.trunc_mm = 5;  // the settings default, too low at larger sizes
  l.ocr_position = Pick(rng, std::vector<double>{0, 1, 4});
  l.ocr_height = Pick(rng, std::vector<double>{0, 2});
  if (Between(rng, 0, 3) == 0) {  // frame margins of whole modules
    for (double& q : l.quiet_zones) q = Between(rng, 1, 16);
  }
  return l;
}

// The frame suffix of a JAN text, sometimes.
std::string RandomFrameSuffix(Rng& rng) {
  switch (Between(rng, 0, 7)) {
    case 1: return ":" + std::to_string(Between(rng, 1, 4));
    case 2: return ":" + std::to_string(Between(rng, 5, 6)) + ",1.5";
    case 3: return ": 5";
    default: return "";
  }
}

// Whether the normal bars of a retail symbol keep a height: they end 11.25 modules (JAN-8 and
// UPC-E 11.33) above the symbol's bottom, and the add-on's digits stand above its bars.
bool RetailBarsHaveHeight(int type, const Look& l) {
  constexpr double kNominalMm[] = {26.57, 21.97, 11.0, 26.57, 21.97, 26.57};
  const double x = 0.33 * l.size;
  const double h = l.trunc && l.trunc_mm != 0 ? l.trunc_mm : kNominalMm[type] * l.size;
  double room = type == qm::Jan8 || type == qm::UpcE ? 11.33 : 11.25;
  if (type == qm::AddOn5 && l.ocr) room += 8.33 + 1 - l.ocr_position;
  return h - room * x > 0;
}

struct RetailCase {
  int type;
  std::string text;
  Look look;
  std::string expected;  // the number the symbol carries, check digit included; "" = no symbol
};

// One JAN-13, JAN-8, UPC-A or UPC-E case with a random number.
RetailCase RandomRetailCase(Rng& rng, int type) {
  RetailCase c{type, "", RandomRetailLook(rng), ""};
  const int data_digits = type == qm::Jan13 ? 12 : type == qm::Jan8 ? 7 : 11;
  if (type == qm::UpcE) {
    if (Between(rng, 0, 3) == 0) {
      // A random number: drawn only when it has a UPC-E form.
      c.look.check = 1;
      std::string n = RandomDigits(rng, 11);
      for (char& d : n) if (Coin(rng)) d = '0';
      n[0] = Pick(rng, std::vector<char>{'0', '1', '2'});
      c.text = n;
      c.expected = HasUpcEForm(n) ? n + qmtest::Gs1CheckDigit(n) : "";
      return c;
    }
    const char ns = c.look.check && Coin(rng) ? '1' : '0';
    const std::string six = RandomDigits(rng, 6);
    const std::string upc_a = ExpandUpcE(ns, six);
    c.expected = upc_a + qmtest::Gs1CheckDigit(upc_a);
    // With the check digit computed the text is the UPC-A number (a 12th digit is ignored);
    // without, it is the six digits and their check digit.
    c.text = c.look.check ? upc_a + (Coin(rng) ? RandomDigits(rng, 1) : "") : six + qmtest::Gs1CheckDigit(upc_a);
    return c;
  }
  const std::string body = RandomDigits(rng, data_digits);
  c.expected = body + qmtest::Gs1CheckDigit(body);
  if (c.look.check) {
    c.text = WithSeparators(rng, body) + (Coin(rng) ? RandomDigits(rng, 1) : "");
  } else {
    c.text = WithSeparators(rng, c.expected);
  }
  if (type == qm::Jan13 || type == qm::Jan8) c.text += RandomFrameSuffix(rng);
  return c;
}

std::string RetailMismatch(const RetailCase& c) {
  auto s = Encode(c.type, c.text, c.look);
  if (c.expected.empty()) return s->bar_count == 0 ? "" : "a symbol for a number without UPC-E form";
  if (!RetailBarsHaveHeight(c.type, c.look)) return s->bar_count == 0 ? "" : "a symbol without bar height";
  if (s->bar_count == 0) return "no symbol";
  const char* formats = c.type == qm::Jan13 ? "EAN-13" : c.type == qm::Jan8 ? "EAN-8" : c.type == qm::UpcA ? "UPC-A" : "UPC-E";
  Reads r = Read(*s, c.look.ppm, formats);
  if (c.type == qm::UpcE) {
    if (r.zxing.ok) r.zxing.text = UpcAOfUpcE(r.zxing.text);
    if (r.zbar.ok) r.zbar.text = UpcAOfUpcE(r.zbar.text);
  }
  // zbar reports a JAN-13 with a leading 0 as UPC-A and a UPC-A as 13 digits.
  if (c.type == qm::Jan13 && r.zbar.ok && r.zbar.text.size() == 12) r.zbar.text = "0" + r.zbar.text;
  if (c.type == qm::UpcA && r.zbar.ok && r.zbar.text.size() == 13 && r.zbar.text[0] == '0') {
    r.zbar.text = r.zbar.text.substr(1);
  }
  // zbar reads number system 0 UPC-E only.
  const bool zbar = !(c.type == qm::UpcE && c.expected[0] == '1');
  return EmptyBars(*s) + Mismatch(r, c.expected, c.expected, zbar);
}

Look FixedHeight(double size, double trunc_mm) {
  Look l;
  l.size = size;
  l.trunc_mm = trunc_mm;
  return l;
}

// Edge rows: a UPC-E whose manufacturer number ends in 000 with item number 00000 (two
// zero-suppression rules could apply), a JAN-13 of zeros only, and symbols whose fixed height
// (the settings default of 5 mm at 150 %) leaves their bars no height: these once had bars of
// negative height and are now not drawn.
const RetailCase kRetailFixedRows[] = {
    {qm::UpcE, "01200000000", Look{}, "012000000003"},
    {qm::Jan13, "", Look{}, "0000000000000"},
    {qm::Jan13, "490123456789", FixedHeight(1.5, 5), "4901234567894"},
    {qm::UpcA, "03600029145", FixedHeight(1.5, 5), "036000291452"},
    {qm::Jan13, "490123456789", FixedHeight(1.0, 5), "4901234567894"},
};

TEST(ReadBackProperty, JanEanUpcNumbers) {
  FailureLog log;
  for (const RetailCase& c : kRetailFixedRows) log.Check(RetailMismatch(c), Describe(c.text, c.look));
  Rng rng(1301);
  for (int type : {qm::Jan13, qm::Jan8, qm::UpcA, qm::UpcE}) {
    for (int i = 0; i < 120; ++i) {
      const RetailCase c = RandomRetailCase(rng, type);
      log.Check(RetailMismatch(c), "type " + std::to_string(type) + " " + Describe(c.text, c.look));
    }
  }
}

// The same symbol with only the bars whose top lies in [y0, y1).
std::unique_ptr<qm::BarSymbol> BarsBetween(const qm::BarSymbol& s, double y0, double y1) {
  auto part = std::make_unique<qm::BarSymbol>(s);
  part->bar_count = 0;
  for (int i = 0; i < s.bar_count; ++i) {
    if (s.bars[i].y >= y0 && s.bars[i].y < y1) part->bars[part->bar_count++] = s.bars[i];
  }
  return part;
}

// Book codes (two JAN-13 rows, each read on its own) and magazine codes (a JAN-13 row and its
// 5-digit add-on, read together).
TEST(ReadBackProperty, BookAndMagazineCodes) {
  FailureLog log;
  Rng rng(1302);
  for (int i = 0; i < 120; ++i) {
    Look l = RandomRetailLook(rng);
    const std::string first = "978" + RandomDigits(rng, 9), second = "192" + RandomDigits(rng, 9);
    const std::string first13 = first + qmtest::Gs1CheckDigit(first), second13 = second + qmtest::Gs1CheckDigit(second);
    const std::string sep = Coin(rng) ? "\t" : "\\t";
    const bool one_row = Between(rng, 0, 4) == 0;
    const std::string text = one_row  ? (l.check ? first : first13)
                             : l.check ? WithSeparators(rng, first) + sep + "C" + WithSeparators(rng, second)
                                       : first13 + sep + second13;
    auto s = Encode(qm::JanPublication, text, l);
    if (s->bar_count == 0) {
      log.Check("no symbol", Describe(text, l));
      continue;
    }
    const double split = s->bars[0].y + s->bars[0].height;
    const Reads top = Read(*BarsBetween(*s, 0, split), l.ppm, "EAN-13");
    const Reads bottom = Read(*BarsBetween(*s, split, 1e9), l.ppm, "EAN-13");
    log.Check(Mismatch(top, first13, first13), "first row of " + Describe(text, l));
    if (one_row) {
      log.Check(bottom.zxing.ok || bottom.zbar.ok ? "a second row" : "", Describe(text, l));
    } else {
      log.Check(Mismatch(bottom, second13, second13), "second row of " + Describe(text, l));
    }
  }
  // The magazine code's add-on takes its bar height from the main symbol, also where the add-on
  // alone would have none.
  {
    const Look l = FixedHeight(1.0, 5);
    auto s = Encode(qm::JanPublication, "4910203110637\t12345", l);
    log.Check(EmptyBars(*s) + Mismatch(Read(*s, l.ppm, "EAN-13"), "4910203110634 12345", "491020311063412345"),
              Describe("4910203110637\t12345", l));
  }
  for (int i = 0; i < 120; ++i) {
    Look l = RandomRetailLook(rng);
    const std::string main = "491" + RandomDigits(rng, 9);
    const std::string main13 = main + qmtest::Gs1CheckDigit(main);
    // With the checksum computed the add-on takes 1 to 10 digits (the first five count, missing
    // ones are 0); without, the sixth digit is the parity selector and must be the checksum.
    std::string addon_text, addon;
    if (l.check) {
      addon_text = RandomDigits(rng, Between(rng, 1, 10));
      addon = (addon_text + "00000").substr(0, 5);
    } else {
      addon = RandomDigits(rng, 5);
      addon_text = addon + AddOnChecksum(addon);
    }
    const std::string text = (l.check ? main : main13) + "\t" + addon_text;
    auto s = Encode(qm::JanPublication, text, l);
    const Reads r = Read(*s, l.ppm, "EAN-13");
    log.Check(EmptyBars(*s) + Mismatch(r, main13 + " " + addon, main13 + addon), Describe(text, l));
  }
}

// The add-on alone has no reader: its modules must be zint's for the same five digits.
TEST(ReadBackProperty, AddOnMatchesZint) {
  FailureLog log;
  // The settings default of 5 mm leaves no room for bars under the digits: nothing is drawn
  // (these bars once had a negative height).
  EXPECT_EQ(Encode(qm::AddOn5, "12345", FixedHeight(1.0, 5))->bar_count, 0);
  Rng rng(1303);
  for (int i = 0; i < 150; ++i) {
    Look l = RandomRetailLook(rng);
    const std::string five = RandomDigits(rng, 5);
    const std::string text = l.check ? five : five + AddOnChecksum(five);
    auto s = Encode(qm::AddOn5, text, l);
    // A fixed height that leaves the bars no room below the digits draws nothing.
    if (!RetailBarsHaveHeight(qm::AddOn5, l)) {
      log.Check(s->bar_count == 0 ? "" : "a symbol without bar height", Describe(text, l));
      continue;
    }
    const std::string ours = charcode_test::ModuleString(*s);
    const std::string zint = charcode_test::ZintModules(BARCODE_EANX, five);
    log.Check(EmptyBars(*s) + (ours == zint ? "" : "modules " + ours + " zint " + zint), Describe(text, l));
  }
}

}  // namespace

namespace {

// ---- Two of five ----

// The digits a two-of-five symbol carries (check digit included), from the digits of the text.
std::string TwoOfFiveDigits(int type, const std::string& digits, bool check) {
  switch (type) {
    case qm::Iata2of5Fixed17:
      if (check) {
        const std::string d = PadLeft(digits, 16).substr(0, 16);
        return d + qmtest::Gs1CheckDigit(d);
      }
      return PadLeft(digits, 17).substr(0, 17);
    case qm::Itf: {
      std::string d = digits;
      if ((d.size() + (check ? 1 : 0)) % 2 == 1) d = "0" + d;
      return check ? d + qmtest::Gs1CheckDigit(d) : d;
    }
    case qm::ItfLogistics: {
      const size_t n = digits.size() <= 6 ? 5 : digits.size() <= 14 ? 13 : 15;
      const std::string d = PadLeft(digits, n).substr(0, n);
      return d + qmtest::Gs1CheckDigit(d);
    }
    default: return check ? digits + qmtest::Gs1CheckDigit(digits) : digits;
  }
}

// Digits with a few other characters among them, which the encoders drop.
std::string WithNoise(Rng& rng, const std::string& digits, bool hyphens = true) {
  std::string out;
  for (char c : digits) {
    if (Between(rng, 0, 7) == 0) {
      out += Pick(rng, std::vector<std::string>{" ", hyphens ? "-" : "/", "A", "\x82\xa0"});
    }
    out += c;
  }
  return out;
}

// The 2 of 5 with 3 bars and 2 spaces read back from its element string alone: start wide,
// narrow, wide; every digit five elements whose two wide ones add up by the weights 7-4-2-1-0
// (7 + 4 stands for 0); stop narrow bar, wide space, wide bar; a gap after every character.
std::string ReadWeighted2of5(const std::string& elements) {
  // elements alternates bar, space; the gaps are the spaces after each character.
  if (elements.size() < 4 || elements.compare(0, 3, "101") != 0) return "(bad start)";
  std::string digits;
  size_t i = 4;  // after start and its gap
  constexpr int kWeights[5] = {7, 4, 2, 1, 0};
  while (i + 5 <= elements.size()) {
    if (i + 3 == elements.size()) break;
    int wide = 0, sum = 0;
    for (int k = 0; k < 5; ++k) {
      if (elements[i + k] == '1') {
        ++wide;
        sum += kWeights[k];
      }
    }
    if (wide != 2) return digits + "(bad character)";
    digits += static_cast<char>('0' + (sum == 11 ? 0 : sum));
    i += 6;
  }
  if (elements.substr(i) != "011") return digits + "(bad stop " + elements.substr(i) + ")";
  return digits;
}

struct ZintTwoOfFive {
  int type;
  int symbology;
};

// Industrial, IATA and Matrix 2 of 5 against zint: zint is given the digits without a check
// digit and adds its own (the standard modulo 10) where ours computes one.
TEST(ReadBackProperty, TwoOfFiveWithoutReaderMatchesZint) {
  FailureLog log;
  Rng rng(1304);
  const ZintTwoOfFive types[] = {{qm::Industrial2of5, BARCODE_C25IND},
                                 {qm::Iata2of5Fixed17, BARCODE_C25IATA},
                                 {qm::Iata2of5, BARCODE_C25IATA},
                                 {qm::Matrix2of5, BARCODE_C25STANDARD}};
  for (const ZintTwoOfFive& t : types) {
    for (int i = 0; i < 100; ++i) {
      Look l = RandomTwoWidthLook(rng);
      l.gap = 1;  // zint's character gap is one narrow space
      const std::string digits = RandomDigits(rng, Between(rng, 1, t.type == qm::Iata2of5Fixed17 ? 20 : 30));
      const std::string text = WithNoise(rng, digits);
      auto s = Encode(t.type, text, l);
      std::string zint_data = TwoOfFiveDigits(t.type, digits, l.check);
      int zint_check = 0;
      if (l.check && t.type != qm::Iata2of5Fixed17) {
        zint_data = digits;
        zint_check = 1;
      }
      const std::string ours = charcode_test::NarrowWide(charcode_test::ElementString(*s));
      const std::string zint = charcode_test::ZintElements(t.symbology, zint_data, zint_check);
      log.Check(ours == zint ? "" : "ours " + ours + " zint " + zint,
                "type " + std::to_string(t.type) + " " + Describe(text, l));
    }
  }
}

TEST(ReadBackProperty, WeightedTwoOfFiveByItsWeights) {
  FailureLog log;
  Rng rng(1305);
  for (int i = 0; i < 150; ++i) {
    Look l = RandomTwoWidthLook(rng);
    l.gap = 1;
    const std::string digits = RandomDigits(rng, Between(rng, 1, 30));
    const std::string text = WithNoise(rng, digits);
    auto s = Encode(qm::Weighted2of5, text, l);
    const std::string read = ReadWeighted2of5(charcode_test::ElementString(*s));
    const std::string expected = TwoOfFiveDigits(qm::Weighted2of5, digits, l.check);
    log.Check(read == expected ? "" : "read " + read + " want " + expected, Describe(text, l));
  }
}

// Interleaved 2 of 5 of every length: readers from six digits (their minimum), zint below.
TEST(ReadBackProperty, InterleavedTwoOfFive) {
  FailureLog log;
  Rng rng(1306);
  for (int n = 1; n <= 40; ++n) {
    for (int i = 0; i < 5; ++i) {
      Look l = RandomTwoWidthLook(rng);
      const std::string digits = RandomDigits(rng, n);
      const std::string text = WithNoise(rng, digits);
      const std::string expected = TwoOfFiveDigits(qm::Itf, digits, l.check);
      auto s = Encode(qm::Itf, text, l);
      const std::string zint = charcode_test::ZintElements(BARCODE_C25INTER, expected);
      const std::string ours = charcode_test::ElementString(*s);
      log.Check(charcode_test::NarrowWide(ours) == zint ? "" : "ours " + ours + " zint " + zint, Describe(text, l));
      if (expected.size() < 6) continue;  // both readers refuse shorter ITF symbols
      log.Check(EmptyBars(*s) + Mismatch(Read(*s, l.ppm, "ITF"), expected, expected), Describe(text, l));
    }
  }
}

// ITF-6, ITF-14 and ITF-16 from every length of digits, with and without an ITF-6 add-on; the
// main symbol and the add-on are read apart.
TEST(ReadBackProperty, ItfLogisticsWithAddOn) {
  FailureLog log;
  Rng rng(1307);
  for (int i = 0; i < 150; ++i) {
    Look l = RandomTwoWidthLook(rng);
    l.trunc = Coin(rng);
    l.size = Pick(rng, std::vector<double>{0.5, 0.8, 1.0});
    const std::string digits = RandomDigits(rng, Between(rng, 1, 20));
    const std::string expected = TwoOfFiveDigits(qm::ItfLogistics, digits, true);
    std::string text = WithNoise(rng, digits);
    std::string addon_expected;
    if (Coin(rng)) {
      // Up to six digits make an ITF-6; more make an ITF-14 or ITF-16 add-on.
      const std::string addon = RandomDigits(rng, Between(rng, 0, 3) == 0 ? Between(rng, 7, 16) : Between(rng, 1, 6));
      addon_expected = TwoOfFiveDigits(qm::ItfLogistics, addon, true);
      text += (Coin(rng) ? "\t" : "\\t") + addon;
    } else if (Coin(rng)) {
      text += "\x83\x5Ct";  // a Shift-JIS pair with a backslash trail byte is no separator
    }
    auto s = Encode(qm::ItfLogistics, text, l);
    if (s->bar_count == 0) {
      log.Check("no symbol", Describe(text, l));
      continue;
    }
    const double split = addon_expected.empty() ? 1e9 : s->addon_frame.left;
    auto main = std::make_unique<qm::BarSymbol>(*s);
    auto addon = std::make_unique<qm::BarSymbol>(*s);
    main->bar_count = addon->bar_count = 0;
    for (int k = 0; k < s->bar_count; ++k) {
      qm::BarSymbol& part = s->bars[k].x < split ? *main : *addon;
      part.bars[part.bar_count++] = s->bars[k];
    }
    addon->cursor_x = 0;
    log.Check(Mismatch(Read(*main, l.ppm, "ITF"), expected, expected), Describe(text, l));
    if (!addon_expected.empty()) {
      log.Check(Mismatch(Read(*addon, l.ppm, "ITF"), addon_expected, addon_expected), "add-on of " + Describe(text, l));
    }
  }
}

}  // namespace

namespace {

// ---- NW-7, Code 39, Code 11, Code 93 ----

// Codabar values in the order of the standard: 0-9, - $ : / . +, then the start/stop A B C D.
constexpr const char* kCodabarValues = "0123456789-$:/.+ABCD";

// The start/stop letter a reader reports for each of the accepted start/stop characters.
char CodabarStartStop(char c) {
  switch (c) {
    case 'a': case 't': return 'A';
    case 'b': case 'n': return 'B';
    case 'c': case '*': return 'C';
    default: return 'D';  // d, e
  }
}

TEST(ReadBackProperty, Nw7EveryStartStopPair) {
  FailureLog log;
  Rng rng(1308);
  const std::string ends = "abcdtn*e";
  for (int start = -1; start < 8; ++start) {
    for (int stop = -1; stop < 8; ++stop) {
      for (int i = 0; i < 3; ++i) {
        Look l = RandomTwoWidthLook(rng);
        // The readers want at least two characters between start and stop.
        const std::string data = RandomFrom(rng, "0123456789-$:/.+\\", Between(rng, l.check ? 1 : 2, 16));
        // A Shift-JIS pair inside the data is dropped whole, also when its trail byte is the
        // backslash (the yen sign, a data character of its own).
        std::string noisy = data;
        if (Between(rng, 0, 3) == 0) noisy.insert(Between(rng, 1, static_cast<int>(data.size())), "\x81\x5C");
        std::string text = (start >= 0 ? std::string(1, ends[start]) : "") + noisy +
                           (stop >= 0 ? std::string(1, ends[stop]) : "");
        const char first = start >= 0 ? CodabarStartStop(ends[start]) : 'A';
        const char last = stop >= 0 ? CodabarStartStop(ends[stop]) : 'A';
        std::string read = std::string(1, first);
        int sum = static_cast<int>(std::strchr(kCodabarValues, first) - kCodabarValues) +
                  static_cast<int>(std::strchr(kCodabarValues, last) - kCodabarValues);
        for (char c : data) {
          const char as_read = c == '\\' ? '$' : c;  // the yen sign is the dollar character
          read += as_read;
          sum += static_cast<int>(std::strchr(kCodabarValues, as_read) - kCodabarValues);
        }
        if (l.check) read += kCodabarValues[(16 - sum % 16) % 16];
        read += last;
        auto s = Encode(qm::Nw7, text, l);
        log.Check(EmptyBars(*s) + Mismatch(Read(*s, l.ppm, "Codabar"), read, read), Describe(text, l));
      }
    }
  }
}

constexpr const char* kCode39Values = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

TEST(ReadBackProperty, Code39EveryCharacter) {
  FailureLog log;
  Rng rng(1309);
  for (int i = 0; i < 200; ++i) {
    Look l = RandomTwoWidthLook(rng);
    std::string data = RandomFrom(rng, kCode39Values, Between(rng, 1, Coin(rng) ? 12 : 40));
    // Lower case and other characters outside the set are dropped, and so is '*' at the ends.
    std::string text;
    for (char c : data) {
      // A Shift-JIS pair is one character, even when its trail byte looks like a letter.
      if (Between(rng, 0, 9) == 0) text += Pick(rng, std::vector<std::string>{"a", "#", "_", "\x83\x41"});
      text += c;
    }
    if (Coin(rng)) text = "*" + text + "*";
    text += RandomFrameSuffix(rng);
    int sum = 0;
    for (char c : data) sum += static_cast<int>(std::strchr(kCode39Values, c) - kCode39Values);
    const std::string read = data + (l.check ? std::string(1, kCode39Values[sum % 43]) : "");
    auto s = Encode(qm::Code39, text, l);
    log.Check(EmptyBars(*s) + Mismatch(Read(*s, l.ppm, "Code39"), read, read), Describe(text, l));
  }
}

// Code 11's check character here makes the sum of the data weighted n + 1 down to 2, plus the
// check character at weight 1, a multiple of 11 (a '-' counts 10). That is not the standard's
// C check (weights 1 to 10 from the right), so zint is given our check character as data and
// asked for none of its own.
char Code11Check(const std::string& data) {
  int sum = 0;
  const int n = static_cast<int>(data.size());
  for (int i = 0; i < n; ++i) sum += (n + 1 - i) * (data[i] == '-' ? 10 : data[i] - '0');
  const int c = (11 - sum % 11) % 11;
  return c == 10 ? '-' : static_cast<char>('0' + c);
}

TEST(ReadBackProperty, Code11MatchesZint) {
  FailureLog log;
  Rng rng(1310);
  for (int i = 0; i < 150; ++i) {
    Look l = RandomTwoWidthLook(rng);
    l.ratios[0] = Pick(rng, std::vector<double>{2, 2.24, 2.5});
    l.ratios[1] = Pick(rng, std::vector<double>{3, 3.5});
    l.gap = 1;
    const std::string data = RandomFrom(rng, "0123456789-", Between(rng, 1, 25));
    auto s = Encode(qm::Code11, WithNoise(rng, data, false), l);
    const std::string ours = charcode_test::NarrowWide(charcode_test::ElementString(*s));
    const std::string zint = charcode_test::ZintElements(BARCODE_CODE11, data + Code11Check(data), 2);
    log.Check(ours == zint ? "" : "ours " + ours + " zint " + zint, Describe(data, l));
  }
}

// One full-ASCII Code 93 character: the characters of the data text (a shift character is one
// of the control codes 0x11..0x14) and the character a reader reports.
struct Code93Token {
  std::string text;
  char read;
};

Code93Token RandomCode93Token(Rng& rng) {
  const char dollar = 0x11, percent = 0x12, slash = 0x13, plus = 0x14;
  switch (Between(rng, 0, 5)) {
    case 0: {  // ($) A..Z: SOH..SUB
      const int k = Between(rng, 0, 25);
      return {std::string{dollar, static_cast<char>('A' + k)}, static_cast<char>(1 + k)};
    }
    case 1: {  // (%) A..E: ESC..US, F..J: ; < = > ?, K..O: [ \ ] ^ _, V: @, W: `
      const std::string letters = "ABCDEFGHIJKLMNOVW";
      const std::string read = "\x1b\x1c\x1d\x1e\x1f;<=>?[\\]^_@`";
      const int k = Between(rng, 0, static_cast<int>(letters.size()) - 1);
      return {std::string{percent, letters[k]}, read[k]};
    }
    case 2: {  // (/) A..L: ! " # $ % & ' ( ) * + ,  and Z: ':'
      const std::string letters = "ABCDEFGHIJKLZ";
      const std::string read = "!\"#$%&'()*+,:";
      const int k = Between(rng, 0, static_cast<int>(letters.size()) - 1);
      return {std::string{slash, letters[k]}, read[k]};
    }
    case 3: {  // (+) A..Z: lower case
      const int k = Between(rng, 0, 25);
      return {std::string{plus, static_cast<char>('A' + k)}, static_cast<char>('a' + k)};
    }
    default: {
      const char c = kCode39Values[Between(rng, 0, 42)];  // the same 43 characters as Code 39
      return {std::string(1, c), c};
    }
  }
}

TEST(ReadBackProperty, Code93FullAscii) {
  FailureLog log;
  Rng rng(1311);
  for (int i = 0; i < 200; ++i) {
    Look l = RandomTwoWidthLook(rng);
    std::string text, read;
    const int n = Between(rng, 1, Coin(rng) ? 10 : 60);
    for (int k = 0; k < n; ++k) {
      const Code93Token t = RandomCode93Token(rng);
      text += t.text;
      read += t.read;
      if (Between(rng, 0, 9) == 0) text += Coin(rng) ? "x" : "\x83\x41";  // not in the set: dropped
    }
    auto s = Encode(qm::Code93, text, l);
    log.Check(EmptyBars(*s) + Mismatch(Read(*s, l.ppm, "Code93"), read, read), Describe(text, l));
  }
}

}  // namespace

namespace {

// ---- Code 128 and GS1-128 ----

// Code 128 with its nominal element widths of 1 to 4 modules, whole pixels per module.
Look RandomCode128Look(Rng& rng) {
  Look l = RandomTwoWidthLook(rng);
  l.ratios[0] = 2;
  l.ratios[1] = 3;
  l.ratios[2] = 4;
  return l;
}

// Printable ASCII (DEL included) without the two-character part separator backslash-t.
std::string RandomPrintable(Rng& rng, int n) {
  std::string s;
  while (static_cast<int>(s.size()) < n) {
    const char c = static_cast<char>(Between(rng, 0x20, 0x7F));
    if (c == 't' && !s.empty() && s.back() == '\\') continue;
    s += c;
  }
  return s;
}

// Plain text with digit runs of odd and even length at its start, middle and end, so that the
// automatic choice switches to and from code set C at every place.
std::string RandomPlainCode128Text(Rng& rng) {
  std::string s;
  const int pieces = Between(rng, 1, Coin(rng) ? 5 : 16);
  for (int i = 0; i < pieces; ++i) {
    // A Shift-JIS pair is dropped, also one whose trail byte is a backslash before a 't' (no
    // part separator, the 't' stays data).
    if (i > 0 && Between(rng, 0, 7) == 0) s += Coin(rng) ? "\x83\x41" : "\x83\x5Ct";
    if (Coin(rng)) {
      s += RandomDigits(rng, Between(rng, 1, 9));
    } else {
      std::string p = RandomPrintable(rng, Between(rng, 1, 6));
      if (!s.empty() && s.back() == '\\' && p[0] == 't') p[0] = 'T';
      s += p;
    }
  }
  if (s.size() >= 2 && s[0] == '[' && s[1] == 'C') s[0] = '(';  // would be the manual form
  return s;
}

// The manual form built token by token, with what a reader reports for each token.
struct ManualText {
  std::string text, read;
  std::string zbar_read;  // zbar leaves FNC4 out: the character as it is
  bool gs1 = false;  // FNC1 right after the start: reported as a GS1 symbol, not as a character
};

void Add(ManualText& m, const std::string& read) {
  m.read += read;
  m.zbar_read += read;
}

ManualText RandomManualCode128Text(Rng& rng) {
  ManualText m;
  int set = Between(rng, 0, 2);  // 0 A, 1 B, 2 C
  m.text = std::string("[C") + "ABC"[set] + "]";
  if (Between(rng, 0, 3) == 0) {
    m.text += "[F1]";
    m.gs1 = true;
  }
  const int tokens = Between(rng, 1, 12);
  for (int t = 0; t < tokens; ++t) {
    const int kind = Between(rng, 0, 9);
    if (kind == 0) {  // code-set change, sometimes to the set already in use (ignored)
      set = Between(rng, 0, 2);
      m.text += std::string("[C") + "ABC"[set] + "]";
      continue;
    }
    // FNC1 inside the data, where the readers report it as the GS separator: not as the second
    // symbol (an AIM application indicator there) and not as the last (readers drop it).
    if (kind == 1 && m.read.size() >= 3) {
      m.text += "[F1]";
      Add(m, "\x1d");
      continue;
    }
    if (kind == 2) {  // FNC2 carries no data; in set C also SHIFT is ignored
      m.text += set == 2 ? Pick(rng, std::vector<std::string>{"[F2]", "[CS]", "[F3]", "[F4]"}) : "[F2]";
      continue;
    }
    if (set == 2) {
      if (kind == 3) {
        // A digit without a partner, or any other character, is dropped in set C.
        const int drop = Between(rng, 0, 3);
        m.text += std::vector<std::string>{"7[CB]", "A", "\\", "5[ZZ]"}[drop];  // "[ZZ]" is no marker
        if (drop == 0) set = 1;
        continue;
      }
      const std::string pair = RandomDigits(rng, 2);
      m.text += pair;
      Add(m, pair);
      continue;
    }
    // Sets A and B.
    if (kind == 3) {  // SHIFT: one character of the other set
      m.text += "[CS]";
      if (set == 0) {
        const char c = static_cast<char>(Between(rng, 'a', 'z'));
        m.text += c;
        Add(m, std::string(1, c));
      } else {
        m.text += "\\n";
        Add(m, "\n");
      }
      continue;
    }
    if (kind == 8 && Between(rng, 0, 2) == 0) {  // FNC4: the next character plus 128
      const char c = static_cast<char>(Between(rng, 'A', 'Z'));
      m.text += std::string("[F4]") + c;
      m.read += static_cast<char>(c + 128);
      m.zbar_read += c;
      continue;
    }
    if (kind == 4) {  // escapes of printable characters
      const std::string e = Pick(rng, std::vector<std::string>{"\"", "'", "?", "[", "\\", "]"});
      m.text += "\\" + e;
      Add(m, e);
      continue;
    }
    if (kind == 5) {  // control escapes: characters in set A, nothing in set B
      const std::vector<std::pair<char, char>> controls = {
          {'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'v', '\v'}};
      const auto& [e, c] = Pick(rng, controls);
      m.text += std::string("\\") + e;
      if (set == 0) Add(m, std::string(1, c));
      continue;
    }
    if (kind == 6) {  // hexadecimal escapes of 0x01..0x7F
      const int code = Between(rng, 1, 0x7F);
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", code);
      m.text += hex;
      if (code >= 0x20 || set == 0) Add(m, std::string(1, static_cast<char>(code)));
      continue;
    }
    if (kind == 7) {  // a backslash before another character is a backslash
      const char c = Pick(rng, std::vector<char>{'q', 'Z', '1', '%'});
      m.text += std::string("\\") + c;
      Add(m, std::string("\\") + c);
      continue;
    }
    // Plain characters: upper case, digits and punctuation; lower case also in set A (shifted).
    std::string p = RandomPrintable(rng, Between(rng, 1, 4));
    for (char c : p) {
      if (c == '[' || c == '\\') c = '#';
      m.text += c;
      Add(m, std::string(1, c));
    }
  }
  // End on data, so that no symbol is empty and no FNC1 is the last character.
  m.text += set == 2 ? "42" : "Z";
  Add(m, set == 2 ? "42" : "Z");
  return m;
}

// Code 128 readers report DEL and the control characters as they are.
TEST(ReadBackProperty, Code128AutomaticAndManualForms) {
  FailureLog log;
  Rng rng(1312);
  for (int i = 0; i < 200; ++i) {
    Look l = RandomCode128Look(rng);
    const std::string data = RandomPlainCode128Text(rng);
    std::string read;
    for (size_t k = 0; k < data.size(); ++k) {
      if (static_cast<unsigned char>(data[k]) == 0x83) {
        ++k;
      } else {
        read += data[k];
      }
    }
    // A printed text after the tab changes nothing in the bars.
    const std::string text = Coin(rng) ? data : data + (Coin(rng) ? "\t" : "\\t") + "PRINTED 1";
    auto s = Encode(qm::Code128, text, l);
    log.Check(EmptyBars(*s) + Mismatch(Read(*s, l.ppm, "Code128"), read, read), Describe(text, l));
  }
  for (int i = 0; i < 200; ++i) {
    Look l = RandomCode128Look(rng);
    const ManualText m = RandomManualCode128Text(rng);
    auto s = Encode(qm::Code128, m.text, l);
    Reads r = Read(*s, l.ppm, "Code128");
    r.zxing.text = r.zxing.bytes;  // FNC4 characters as the bytes 128..255
    std::string mismatch = EmptyBars(*s) + Mismatch(r, m.read, m.zbar_read);
    if (r.zxing.ok && !m.read.empty() && (r.zxing.symbology_id == "]C1") != m.gs1) mismatch += " zxing symbology " + r.zxing.symbology_id;
    log.Check(mismatch, Describe(m.text, l));
  }
}

struct ApplicationIdentifier {
  const char* ai;
  int length;      // digits or characters of the value
  bool fixed;      // predefined length: no FNC1 after it
  bool numeric;
};

constexpr ApplicationIdentifier kAis[] = {
    {"00", 18, true, true},  {"01", 14, true, true},   {"02", 14, true, true},  {"11", 6, true, true},
    {"15", 6, true, true},   {"17", 6, true, true},    {"20", 2, true, true},   {"3103", 6, true, true},
    {"410", 13, true, true}, {"10", 20, false, false}, {"21", 20, false, false}, {"30", 8, false, true},
    {"37", 8, false, true},  {"240", 30, false, false}, {"400", 30, false, false}, {"392", 15, false, true},
};

// A GS1 element string in the bracketed form and the data a reader reports: the AIs and values,
// with a GS after every variable-length value that another one follows.
// The manual forms the GS1 wizards write: an SSCC, and a medical code whose odd AI 30 part
// makes it start in set B.
const std::pair<const char*, const char*> kGs1WizardRows[] = {
    {"[CC][F1]00049012341234567896\\t(00) 0 4901234 123456789 6", "00049012341234567896"},
    {"[CB][F1]0[CC]1145123456789031708100130200[F1]1012345678901234\\t(01)14512345678903(17)081001"
     "(30)200(10)12345678901234",
     "01145123456789031708100130200\x1d" "1012345678901234"},
};

TEST(ReadBackProperty, Gs1_128ElementStrings) {
  FailureLog log;
  Look nominal;
  nominal.ratios[0] = 2;  // the 2-, 3- and 4-module elements at their nominal widths
  for (const auto& [text, read] : kGs1WizardRows) {
    auto s = Encode(qm::Gs1_128, text, nominal);
    const Reads r = Read(*s, nominal.ppm, "Code128");
    std::string mismatch = EmptyBars(*s) + Mismatch(r, read, read);
    if (r.zxing.ok && r.zxing.symbology_id != "]C1") mismatch += " zxing symbology " + r.zxing.symbology_id;
    log.Check(mismatch, Describe(text, nominal));
  }
  Rng rng(1313);
  const std::string alphanumeric = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcxyz-./_";
  for (int i = 0; i < 200; ++i) {
    Look l = RandomCode128Look(rng);
    std::string text, read;
    const int count = Between(rng, 1, 4);
    bool open = false;
    for (int k = 0; k < count; ++k) {
      const ApplicationIdentifier& a = kAis[Between(rng, 0, 15)];
      const int n = a.fixed ? a.length : Between(rng, 1, std::min(a.length, 12));
      std::string value = a.numeric ? RandomDigits(rng, n) : RandomFrom(rng, alphanumeric, n);
      if (std::string(a.ai) == "01" || std::string(a.ai) == "02" || std::string(a.ai) == "00") {
        value = value.substr(0, value.size() - 1) + qmtest::Gs1CheckDigit(value.substr(0, value.size() - 1));
      }
      if (open) read += '\x1d';
      text += std::string(Coin(rng) ? " " : "") + "(" + a.ai + ")" + value;
      read += a.ai + value;
      open = !a.fixed;
    }
    auto s = Encode(qm::Gs1_128, text, l);
    const Reads r = Read(*s, l.ppm, "Code128");
    std::string mismatch = EmptyBars(*s) + Mismatch(r, read, read);
    if (r.zxing.ok && r.zxing.symbology_id != "]C1") mismatch += " zxing symbology " + r.zxing.symbology_id;
    log.Check(mismatch, Describe(text, l));
  }
}

// ---- Japan Post ----

// Bar states from what each bar covers of the full height: 3 long, 2 ascender, 1 descender,
// 0 timing.
std::string OurJapanPostStates(const qm::BarSymbol& s) {
  std::vector<std::pair<float, char>> bars;
  const float full = 6 * s.module_width;
  for (int i = 0; i < s.bar_count; ++i) {
    const qm::BarRect& b = s.bars[i];
    const bool top = b.y < 1e-3f, bottom = std::fabs(b.y + b.height - full) < 1e-3f;
    bars.emplace_back(b.x, static_cast<char>('0' + (top ? 2 : 0) + (bottom ? 1 : 0)));
  }
  std::sort(bars.begin(), bars.end());
  std::string states;
  for (const auto& b : bars) states += b.second;
  return states;
}

std::string ZintJapanPostStates(const std::string& data) {
  zint_symbol* z = ZBarcode_Create();
  z->symbology = BARCODE_JAPANPOST;
  z->show_hrt = 0;
  std::vector<std::pair<float, char>> bars;
  if (ZBarcode_Encode_and_Buffer_Vector(z, reinterpret_cast<const unsigned char*>(data.data()),
                                        static_cast<int>(data.size()), 0) < ZINT_ERROR) {
    float top = 1e9f, bottom = -1e9f;
    for (const zint_vector_rect* r = z->vector->rectangles; r != nullptr; r = r->next) {
      top = std::min(top, r->y);
      bottom = std::max(bottom, r->y + r->height);
    }
    for (const zint_vector_rect* r = z->vector->rectangles; r != nullptr; r = r->next) {
      const bool t = std::fabs(r->y - top) < 1e-3f, b = std::fabs(r->y + r->height - bottom) < 1e-3f;
      bars.emplace_back(r->x, static_cast<char>('0' + (t ? 2 : 0) + (b ? 1 : 0)));
    }
  }
  ZBarcode_Delete(z);
  std::sort(bars.begin(), bars.end());
  std::string states;
  for (const auto& b : bars) states += b.second;
  return states;
}

// Postcodes with address numbers, letters (two positions each) and texts past 20 positions.
TEST(ReadBackProperty, JapanPostMatchesZint) {
  FailureLog log;
  Rng rng(1314);
  for (int i = 0; i < 200; ++i) {
    Look l;
    l.size = Pick(rng, std::vector<double>{0.8, 1.0, 1.2});
    l.gap = Pick(rng, std::vector<double>{1, 1.5, 2});
    std::string data = RandomDigits(rng, 7);
    const int parts = Between(rng, 0, 5);
    for (int k = 0; k < parts; ++k) {
      data += Pick(rng, std::vector<std::string>{"-", ""}) +
              (Between(rng, 0, 3) == 0 ? RandomFrom(rng, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", Between(rng, 1, 3))
                                       : RandomDigits(rng, Between(rng, 1, 4)));
    }
    auto s = Encode(qm::JapanPostCustomer, data, l);
    // zint takes at most 20 positions: it is given the characters that fill them, unless a
    // letter would be split at position 20 (then only the first 20 states of the body compare).
    std::string fitting;
    int positions = 0;
    for (char c : data) {
      const int n = (c >= 'A' && c <= 'Z') ? 2 : 1;
      if (positions + n > 20) break;
      fitting += c;
      positions += n;
    }
    if (positions < 20 && fitting.size() < data.size()) continue;  // a split letter: no zint form
    const std::string ours = OurJapanPostStates(*s), zint = ZintJapanPostStates(fitting);
    log.Check(ours == zint ? "" : "ours " + ours + " zint " + zint, Describe(data, l));
  }
}

}  // namespace

namespace {

// ---- Long texts ----

// Data texts of up to 255 bytes reach the record's capacity in some types: a symbol is then
// either whole, and reads as its data, or not drawn at all; never cut short.
TEST(ReadBackProperty, LongTextsReadWholeOrDrawNothing) {
  FailureLog log;
  Rng rng(1315);
  for (int i = 0; i < 6; ++i) {
    Look l = RandomTwoWidthLook(rng);
    l.check = 0;
    l.gap = 1;
    const int n = Between(rng, 120, 255);
    struct Long {
      int type;
      std::string text, read;
      const char* formats;
    };
    const std::string digits = RandomDigits(rng, n % 2 == 0 ? n : n - 1);
    std::string code39 = RandomFrom(rng, kCode39Values, n);
    std::string code93 = RandomFrom(rng, kCode39Values, n / 2);
    std::string printable = RandomPrintable(rng, n);
    if (printable[0] == '[') printable[0] = '(';
    for (size_t k = 1; k < printable.size(); ++k) {
      if (printable[k] == 't' && printable[k - 1] == '\\') printable[k] = 'T';
    }
    const std::string nw7 = RandomFrom(rng, "0123456789-$:/.+", n - 2);
    const Long cases[] = {
        {qm::Itf, digits, digits, "ITF"},
        {qm::Code39, code39, code39, "Code39"},
        {qm::Code93, code93, code93, "Code93"},
        {qm::Code128, printable, printable, "Code128"},
        {qm::Nw7, "a" + nw7 + "b", "A" + nw7 + "B", "Codabar"},
    };
    for (const Long& c : cases) {
      Look look = l;
      if (c.type == qm::Code128) look.ratios[0] = 2, look.ratios[1] = 3, look.ratios[2] = 4;
      auto s = Encode(c.type, c.text, look);
      if (s->bar_count == 0) continue;
      const Reads r = Read(*s, look.ppm, c.formats);
      // zbar reads no Code 128 of more than about 250 characters (zxing reads and checks them).
      const bool zbar = !(c.type == qm::Code128 && c.read.size() > 250);
      log.Check(EmptyBars(*s) + Mismatch(r, c.read, c.read, zbar),
                "type " + std::to_string(c.type) + " " + Describe(c.text, look));
    }
  }
}

}  // namespace
