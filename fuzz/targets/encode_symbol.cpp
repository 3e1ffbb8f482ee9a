// EncodeSymbol over all 26 types (and a few indices outside them) with a fuzzed data text, option
// text and parameter block. Plain Code 128, JAN-13, JAN-8 and UPC-A texts are also encoded at the
// default parameters and read back with zxing-cpp.
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8 1
#endif
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_entries.h"
#include "fuzz/targets/symbol_checks.h"
#include "linear/encode/bar_symbol.h"
#include "linear/settings/quillmark_settings.h"
#include "tests/support/sized_symbol.h"

namespace qmfuzz {
namespace {

// One type's default block, as a fresh settings record has it.
qm::SymbologyParams DefaultBlock(int type) {
  static const auto settings = [] {
    auto s = std::make_unique<qm::QuillmarkSettings>();
    qm::ApplyDefaultSettings(*s);
    return s;
  }();
  return settings->params[type];
}

// Every number of the block moves off its default by a fuzzed step: 1/256 for the real numbers,
// 1 for the switches and counts. A preferences file edited by hand can hold any number ("nan",
// "1e308" and "-40000" read fine), so the lowest step instead takes one of these values from the
// next byte(s).
constexpr double kOddReals[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), 1e308, -1e308, 1e12, -1e12, 1e6,
                                -1e6, 0.0, -0.0, 4.9e-324, 1e-9, 65536.0, 2147483648.0, -2147483649.0};

double Real(Input& in, double base) {
  const int16_t step = in.Int16();
  if (step == INT16_MIN) return kOddReals[in.Byte() % std::size(kOddReals)];
  return base + step / 256.0;
}

short Whole(Input& in, short base) {
  const int8_t step = int8_t(in.Byte());
  if (step == INT8_MIN) return in.Int16();
  return short(base + step);
}

// The type byte selects one of the 26 types, or from 0xF0 on one of these indices outside them.
constexpr int kOutsideTypes[16] = {-1, 26, -2, 27, 28, 31, 32, 63, 64, 255, 256, -26, -32768, 32767, -100000, 100000};

// Code 128 in automatic form keeps every character 32..127 of its data part: a plain text of
// such characters (no tab, no backslash-t, no leading code-set marker) must read back as itself.
bool IsPlainCode128Text(const std::string& text) {
  if (text.empty() || text.find("\\t") != std::string::npos) return false;
  if (text.rfind("[CA]", 0) == 0 || text.rfind("[CB]", 0) == 0 || text.rfind("[CC]", 0) == 0) return false;
  for (const char c : text)
    if (uint8_t(c) < 32 || uint8_t(c) > 127) return false;
  return true;
}

// JAN-13, JAN-8 and UPC-A with a computed check digit carry the first 12, 7 or 11 digits of the
// text, zeros after them, and the modulus-10 check digit (weights 3 and 1 from the right). The
// frame option after a colon moves the bars; such texts are left out.
std::string RetailContent(const std::string& text, int data_digits) {
  std::string digits;
  for (const char c : text)
    if (c >= '0' && c <= '9' && digits.size() < 32) digits += c;
  digits.append(12, '0');
  digits.resize(size_t(data_digits));
  int sum = 0;
  for (int i = 0; i < data_digits; ++i) sum += (digits[size_t(data_digits - 1 - i)] - '0') * (i % 2 == 0 ? 3 : 1);
  return digits + char('0' + (10 - sum % 10) % 10);
}

// The bars at two pixels a module, ten modules of quiet zone either side, ten rows, read by
// zxing-cpp as the one format.
std::string ReadLinear(const qm::BarSymbol& s, ZXing::BarcodeFormat format) {
  constexpr int kPixelsPerModule = 2, kQuiet = 10 * kPixelsPerModule, kRows = 10;
  const double scale = kPixelsPerModule / s.module_width;
  const int width = int(std::lround(s.cursor_x * scale)) + 2 * kQuiet;
  std::vector<uint8_t> pixels(size_t(width) * kRows, 255);
  for (int i = 0; i < s.bar_count; ++i) {
    const long from = std::max(0L, kQuiet + std::lround(s.bars[i].x * scale));
    const long to = std::min(long(width), kQuiet + std::lround((s.bars[i].x + s.bars[i].width) * scale));
    if (from >= to) continue;
    for (int row = 0; row < kRows; ++row)
      std::fill_n(pixels.begin() + std::ptrdiff_t(size_t(row) * size_t(width) + size_t(from)), to - from, uint8_t(0));
  }
  ZXing::DecodeHints hints;
  hints.setFormats(format);
  hints.setTryRotate(false);
  hints.setTryDownscale(false);
  const ZXing::Result r = ZXing::ReadBarcode(ZXing::ImageView(pixels.data(), width, kRows, ZXing::ImageFormat::Lum), hints);
  Require(r.isValid(), "a linear symbol zxing cannot read");
  return std::string(r.bytes().begin(), r.bytes().end());
}

// Encodes the text at the type's default parameters and reads it back where the content is
// plain: Code 128 in automatic form, JAN-13, JAN-8 and UPC-A.
void CheckReadBack(int type, const std::string& text) {
  std::string expected;
  ZXing::BarcodeFormat format;
  switch (type) {
    case qm::Code128:
      if (!IsPlainCode128Text(text)) return;
      expected = text;
      format = ZXing::BarcodeFormat::Code128;
      break;
    case qm::Jan13:
    case qm::Jan8:
    case qm::UpcA:
      if (text.find(':') != std::string::npos) return;
      expected = RetailContent(text, type == qm::Jan13 ? 12 : type == qm::Jan8 ? 7 : 11);
      format = type == qm::Jan13  ? ZXing::BarcodeFormat::EAN13
               : type == qm::Jan8 ? ZXing::BarcodeFormat::EAN8
                                  : ZXing::BarcodeFormat::UPCA;
      break;
    default:
      return;
  }
  qmtest::Looks looks = qmtest::LooksOf(DefaultBlock(type));
  looks.fuse_check_digit = 1;
  qm::BarSymbol& symbol = ZeroedSymbol(1);
  qmtest::SizeWith(type, looks, symbol);
  qm::EncodeSymbol(text.c_str(), nullptr, type, 0, symbol);
  if (symbol.bar_count == 0) return;  // more symbols than the record holds
  Require(ReadLinear(symbol, format) == expected, "a linear symbol reads as other data");
}

}  // namespace

int EncodeSymbolEntry(const uint8_t* data, size_t size) {
  Input in{data, size};
  const uint8_t type_byte = in.Byte();
  const int type = type_byte < 0xF0 ? type_byte % qm::kSymbologyCount : kOutsideTypes[type_byte - 0xF0];
  const int barcode_toji = in.Byte() & 1;
  qm::SymbologyParams p = DefaultBlock(type >= 0 && type < qm::kSymbologyCount ? type : 0);
  p.el_size_ratio = Real(in, p.el_size_ratio);
  p.el_trunc_height = Real(in, p.el_trunc_height);
  p.fuse_ocr_text = Whole(in, p.fuse_ocr_text);
  p.fuse_check_digit = Whole(in, p.fuse_check_digit);
  p.fuse_trunc_height = Whole(in, p.fuse_trunc_height);
  p.el_width_ratio1 = Real(in, p.el_width_ratio1);
  p.el_width_ratio2 = Real(in, p.el_width_ratio2);
  p.el_width_ratio3 = Real(in, p.el_width_ratio3);
  p.char_gap_ratio = Real(in, p.char_gap_ratio);
  p.segment_width = Whole(in, p.segment_width);
  p.ocrtext_position = Real(in, p.ocrtext_position);
  p.ocrtext_height = Real(in, p.ocrtext_height);
  p.ocrtext_align = Whole(in, p.ocrtext_align);
  p.ocrtext_tracking = float(Real(in, p.ocrtext_tracking));
  for (double& q : p.quiet_zones) q = Real(in, q);
  bool has_option = false;
  // A batch hands over texts of up to 257 bytes: a 255-byte field and the two digits the serial
  // counter may append.
  const std::string data_text = in.Text(257, &has_option);
  const std::string option_text = in.Text(257);

  qm::BarSymbol& symbol = ZeroedSymbol(0);
  qmtest::SizeWith(type, qmtest::LooksOf(p), symbol);
  qm::EncodeSymbol(data_text.c_str(), has_option ? option_text.c_str() : nullptr, type, barcode_toji, symbol);
  CheckSymbol(symbol);
  if (type < 0 || type >= qm::kSymbologyCount) Require(symbol.bar_count == 0, "a type outside 0..25 drew bars");
  CheckReadBack(type, data_text);
  return 0;
}

}  // namespace qmfuzz
