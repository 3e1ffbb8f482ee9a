// Sizing and encoding a linear symbol with given looks: the fifteen geometry arguments of
// SizeSymbol gathered in one record, so that a caller names only the fields it moves off a plain
// call. Header only, so that the fuzz targets and the benchmarks can use it without the readers.
#pragma once

#include <memory>

#include "linear/encode/bar_symbol.h"
#include "linear/settings/quillmark_settings.h"

namespace qmtest {

// Every geometry field SizeSymbol takes, named as in a settings block. The defaults make a plain
// call: size ratio 1, a 5 mm bar height that only counts with fuse_trunc_height, human-readable
// text and check digit on, no width ratios, character gap or segment width of the caller's own,
// the type's own text placement and no quiet zones of the caller's own.
struct Looks {
  double el_size_ratio = 1.0;
  double el_trunc_height = 5.0;  // mm
  int fuse_ocr_text = 1;
  int fuse_check_digit = 1;
  int fuse_trunc_height = 0;
  double width_ratios[3] = {0, 0, 0};
  double char_gap_ratio = 0;
  int segment_width = 0;
  double ocrtext_position = 0;
  double ocrtext_height = 0;
  int ocrtext_align = -1;
  double ocrtext_tracking = 0;
  double quiet_zones[4] = {0, 0, 0, 0};
};

// The looks a settings block gives its type.
inline Looks LooksOf(const qm::SymbologyParams& p) {
  Looks l;
  l.el_size_ratio = p.el_size_ratio;
  l.el_trunc_height = p.el_trunc_height;
  l.fuse_ocr_text = p.fuse_ocr_text;
  l.fuse_check_digit = p.fuse_check_digit;
  l.fuse_trunc_height = p.fuse_trunc_height;
  l.width_ratios[0] = p.el_width_ratio1;
  l.width_ratios[1] = p.el_width_ratio2;
  l.width_ratios[2] = p.el_width_ratio3;
  l.char_gap_ratio = p.char_gap_ratio;
  l.segment_width = p.segment_width;
  l.ocrtext_position = p.ocrtext_position;
  l.ocrtext_height = p.ocrtext_height;
  l.ocrtext_align = p.ocrtext_align;
  l.ocrtext_tracking = p.ocrtext_tracking;
  for (int i = 0; i < 4; ++i) l.quiet_zones[i] = p.quiet_zones[i];
  return l;
}

// SizeSymbol of `symbol` with `looks`.
inline void SizeWith(int type, const Looks& l, qm::BarSymbol& symbol) {
  qm::SizeSymbol(type, symbol, l.el_size_ratio, l.el_trunc_height, l.fuse_ocr_text, l.fuse_check_digit,
                 l.fuse_trunc_height, l.width_ratios, l.char_gap_ratio, l.segment_width, l.ocrtext_position,
                 l.ocrtext_height, l.ocrtext_align, l.ocrtext_tracking, l.quiet_zones);
}

// A zero-filled record sized with `looks`, ready for EncodeSymbol.
inline std::unique_ptr<qm::BarSymbol> Sized(int type, const Looks& looks = Looks()) {
  auto symbol = std::make_unique<qm::BarSymbol>();
  SizeWith(type, looks, *symbol);
  return symbol;
}

// The same, then encoded from `data_text` and `option_text` (may be null).
inline std::unique_ptr<qm::BarSymbol> SizedAndEncoded(int type, const Looks& looks, const char* data_text,
                                                      const char* option_text = nullptr, int barcode_toji = 0) {
  auto symbol = Sized(type, looks);
  qm::EncodeSymbol(data_text, option_text, type, barcode_toji, *symbol);
  return symbol;
}

}  // namespace qmtest
