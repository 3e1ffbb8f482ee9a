// The ITF logistics symbol as the data text asks for it: the main ITF-14 / ITF-16 / ITF-6 in its
// bearer box and, after a tab, an ITF-6 add-on in a box of its own to its right.
#include <memory>
#include <new>

#include "linear/encode/bar_symbol.h"
#include "linear/encode/symbol_helpers.h"

namespace qm {

namespace {

// Digits kept of each part of the data text.
constexpr int kMaxPartDigits = 63;

// The add-on stands three quiet zones to the right of the main box.
constexpr float kAddOnDistanceQuietZones = 3;

// Sizes `addon` as an ITF logistics symbol with the settings `main` was sized with.
void SizeLike(const BarSymbol& main, BarSymbol& addon) {
  const double width_ratios[3] = {main.el_width_ratio1, main.el_width_ratio2, main.el_width_ratio3};
  SizeSymbol(ItfLogistics, addon, main.el_size_ratio, main.el_trunc_height, main.fuse_ocr_text,
             main.fuse_check_digit, main.fuse_trunc_height, width_ratios, main.char_gap_ratio,
             main.segment_width, main.ocrtext_position, main.ocrtext_height, main.ocrtext_align,
             main.ocrtext_tracking, main.quiet_zones);
}

// Copies the add-on's bars, digits and box into `main`, `offset` to the right.
void AppendAddOn(const BarSymbol& addon, float offset, BarSymbol& main) {
  for (int i = 0; i < addon.bar_count; ++i) {
    const BarRect& b = addon.bars[i];
    AppendBar(main, b.x + offset, b.y, b.width, b.height);
  }
  for (int i = 0; i < addon.glyph_count; ++i) {
    const TextGlyph& g = addon.glyphs[i];
    AppendGlyph(main, g.x + offset, g.y, g.width, g.height, g.ch[0], g.ch[1]);
  }
  if (addon.overflowed) main.overflowed = 1;
  main.addon_frame = addon.frame;
  main.addon_frame.left += offset;
  main.addon_frame.right += offset;
}

}  // namespace

void EncodeItfLogistics(const char* text, BarSymbol& symbol) {
  const char* second_part = nullptr;
  const int first_length = FirstPartLength(text, &second_part);
  char main_digits[kMaxPartDigits + 1];
  CollectDigits(text, first_length, kMaxPartDigits, main_digits);
  EncodeTwoOfFive(main_digits, ItfLogistics, symbol);
  if (symbol.bar_count == 0 || second_part == nullptr) return;

  const char* ignored_rest = nullptr;
  const int second_length = FirstPartLength(second_part, &ignored_rest);
  char addon_digits[kMaxPartDigits + 1];
  // An empty add-on part adds nothing (rather than an add-on of padding and check digit only).
  if (CollectDigits(second_part, second_length, kMaxPartDigits, addon_digits) == 0) return;

  std::unique_ptr<BarSymbol, BarSymbolFree> addon(NewBarSymbol());
  if (!addon) return;  // the main symbol stays as encoded
  SizeLike(symbol, *addon);
  EncodeTwoOfFive(addon_digits, ItfLogistics, *addon);
  if (addon->bar_count == 0) return;

  const float offset = kAddOnDistanceQuietZones * symbol.quiet_zone + symbol.cursor_x;
  AppendAddOn(*addon, offset, symbol);
  symbol.cursor_x = offset + addon->cursor_x;
}

}  // namespace qm
