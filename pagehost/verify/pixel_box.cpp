#include <algorithm>
#include <cstddef>

#include "pagehost/verify/readers.h"

namespace pagehost {

namespace {

// Rasters are rendered without anti-aliasing; anything darker than mid grey is ink.
constexpr uint8_t kInkBelow = 128;
// How far past the ends of a reader's line a bar may still start: its corners are rounded to pixels.
constexpr int kEndSlackPixels = 2;

bool Dark(const Grey& image, int x, int y) { return image.pixels[size_t(y) * size_t(image.width) + size_t(x)] < kInkBelow; }

PixelBox Clamped(const Grey& image, PixelBox b) {
  return PixelBox{std::max(0, b.left), std::max(0, b.top), std::min(image.width - 1, b.right),
                  std::min(image.height - 1, b.bottom)};
}

void Include(PixelBox* box, int x, int top, int bottom) {
  if (box->right < box->left) {
    *box = PixelBox{x, top, x, bottom};
    return;
  }
  box->left = std::min(box->left, x);
  box->right = std::max(box->right, x);
  box->top = std::min(box->top, top);
  box->bottom = std::max(box->bottom, bottom);
}

}  // namespace

PixelBox BarsAcross(const Grey& image, PixelBox scanned) {
  const PixelBox s = Clamped(image, PixelBox{scanned.left - kEndSlackPixels, scanned.top,
                                             scanned.right + kEndSlackPixels, scanned.bottom});
  if (s.right < s.left || s.bottom < s.top) return scanned;
  const int rows[] = {s.top, (s.top + s.bottom) / 2, s.bottom};
  PixelBox bars;
  for (int x = s.left; x <= s.right; ++x)
    for (int row : rows) {
      if (!Dark(image, x, row)) continue;
      int top = row, bottom = row;
      while (top > 0 && Dark(image, x, top - 1)) --top;
      while (bottom + 1 < image.height && Dark(image, x, bottom + 1)) ++bottom;
      Include(&bars, x, top, bottom);
    }
  return bars.right < bars.left ? scanned : bars;
}

void PaintWhite(Grey* image, PixelBox box) {
  const PixelBox b = Clamped(*image, box);
  for (int y = b.top; y <= b.bottom && b.left <= b.right; ++y)
    std::fill_n(image->pixels.begin() + std::ptrdiff_t(y) * image->width + b.left, b.right - b.left + 1, uint8_t(255));
}

bool Overlap(const PixelBox& a, const PixelBox& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

void CentreOnBox(Reading* reading) {
  // Pixel edges: a box of one pixel at column 0 is centred on 0.5.
  reading->x = (reading->box.left + reading->box.right + 1) / 2.0;
  reading->y = (reading->box.top + reading->box.bottom + 1) / 2.0;
}

}  // namespace pagehost
