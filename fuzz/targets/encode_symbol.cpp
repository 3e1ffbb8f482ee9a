// EncodeSymbol over all 26 types (and a few indices outside them) with a fuzzed data text, option
// text and parameter block.
#include <cstring>
#include <memory>

#include "fuzz/fuzz_entries.h"
#include "fuzz/targets/symbol_checks.h"
#include "linear/encode/bar_symbol.h"
#include "linear/settings/quillmark_settings.h"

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
// 1 for the switches and counts.
double Offset(Input& in) { return in.Int16() / 256.0; }

// The type byte selects one of the 26 types, or from 0xF0 on one of these indices outside them.
constexpr int kOutsideTypes[16] = {-1, 26, -2, 27, 28, 31, 32, 63, 64, 255, 256, -26, -32768, 32767, -100000, 100000};

}  // namespace

int EncodeSymbolEntry(const uint8_t* data, size_t size) {
  Input in{data, size};
  const uint8_t type_byte = in.Byte();
  const int type = type_byte < 0xF0 ? type_byte % qm::kSymbologyCount : kOutsideTypes[type_byte - 0xF0];
  const int barcode_toji = in.Byte() & 1;
  qm::SymbologyParams p = DefaultBlock(type >= 0 && type < qm::kSymbologyCount ? type : 0);
  p.el_size_ratio += Offset(in);
  p.el_trunc_height += Offset(in);
  p.fuse_ocr_text = short(p.fuse_ocr_text + int8_t(in.Byte()));
  p.fuse_check_digit = short(p.fuse_check_digit + int8_t(in.Byte()));
  p.fuse_trunc_height = short(p.fuse_trunc_height + int8_t(in.Byte()));
  p.el_width_ratio1 += Offset(in);
  p.el_width_ratio2 += Offset(in);
  p.el_width_ratio3 += Offset(in);
  p.char_gap_ratio += Offset(in);
  p.segment_width = short(p.segment_width + int8_t(in.Byte()));
  p.ocrtext_position += Offset(in);
  p.ocrtext_height += Offset(in);
  p.ocrtext_align = short(p.ocrtext_align + int8_t(in.Byte()));
  p.ocrtext_tracking = float(p.ocrtext_tracking + Offset(in));
  for (double& q : p.quiet_zones) q += Offset(in);
  bool has_option = false;
  const std::string data_text = in.Text(255, &has_option);
  const std::string option_text = in.Text(255);

  auto symbol = std::make_unique<qm::BarSymbol>();
  const double ratios[3] = {p.el_width_ratio1, p.el_width_ratio2, p.el_width_ratio3};
  qm::SizeSymbol(type, *symbol, p.el_size_ratio, p.el_trunc_height, p.fuse_ocr_text, p.fuse_check_digit,
                 p.fuse_trunc_height, ratios, p.char_gap_ratio, p.segment_width, p.ocrtext_position,
                 p.ocrtext_height, p.ocrtext_align, p.ocrtext_tracking, p.quiet_zones);
  qm::EncodeSymbol(data_text.c_str(), has_option ? option_text.c_str() : nullptr, type, barcode_toji, *symbol);
  CheckSymbol(*symbol);
  if (type < 0 || type >= qm::kSymbologyCount) Require(symbol->bar_count == 0, "a type outside 0..25 drew bars");
  return 0;
}

}  // namespace qmfuzz
