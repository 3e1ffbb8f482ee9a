#include "pagehost/verify/readers.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>

namespace pagehost {

namespace {

Reading FromResult(const ZXing::Result& r) {
  Reading reading;
  reading.format = ZXing::ToString(r.format());
  reading.text = r.text();
  const ZXing::Position& p = r.position();
  reading.x = (p[0].x + p[1].x + p[2].x + p[3].x) / 4.0;
  reading.y = (p[0].y + p[1].y + p[2].y + p[3].y) / 4.0;
  reading.sequence_index = r.sequenceIndex();
  return reading;
}

// Paints a linear symbol that was found white, so that the next read finds the next one: its
// columns, as far above and below the line it was read along as a linear symbol is usually tall
// (a little less than the rows of a book code lie apart).
void WhiteOut(Grey* image, const ZXing::Position& p) {
  int x0 = image->width, x1 = 0, y0 = image->height, y1 = 0;
  for (const auto& corner : p) {
    x0 = std::min(x0, corner.x);
    x1 = std::max(x1, corner.x);
    y0 = std::min(y0, corner.y);
    y1 = std::max(y1, corner.y);
  }
  const int reach = (x1 - x0) * 3 / 10;
  x0 = std::max(0, x0 - 2);
  x1 = std::min(image->width - 1, x1 + 2);
  y0 = std::max(0, y0 - reach);
  y1 = std::min(image->height - 1, y1 + reach);
  for (int y = y0; y <= y1; ++y)
    std::fill(image->pixels.begin() + y * image->width + x0, image->pixels.begin() + y * image->width + x1 + 1, 255);
}

ZXing::DecodeHints Hints(const std::string& formats) {
  ZXing::DecodeHints hints;
  hints.setTryHarder(true);
  hints.setTryRotate(false);
  hints.setReturnCodabarStartEnd(true);
  hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Ignore);
  if (!formats.empty()) hints.setFormats(ZXing::BarcodeFormatsFromString(formats));
  return hints;
}

constexpr int kMaxLinearPerImage = 64;

}  // namespace

// zxing-cpp 1.4 asserts when it compares two readings of linear symbols of several rows in one
// image, so linear symbols are read one at a time, each found one painted out before the next
// read; matrix symbols are read all at once.
std::vector<Reading> ReadZxing(const Grey& image, const std::string& formats) {
  std::vector<Reading> out;
  const bool matrix = formats.empty() || formats.find("QRCode") != std::string::npos;
  if (matrix) {
    ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
    for (const ZXing::Result& r : ZXing::ReadBarcodes(view, Hints(formats.empty() ? "MatrixCodes" : formats)))
      if (r.isValid()) out.push_back(FromResult(r));
    if (!formats.empty()) return out;
  }
  const ZXing::DecodeHints one = Hints(formats.empty() ? "LinearCodes" : formats);
  Grey work = image;
  for (int i = 0; i < kMaxLinearPerImage; ++i) {
    ZXing::ImageView view(work.pixels.data(), work.width, work.height, ZXing::ImageFormat::Lum);
    const ZXing::Result r = ZXing::ReadBarcode(view, one);
    if (!r.isValid()) break;
    out.push_back(FromResult(r));
    WhiteOut(&work, r.position());
  }
  return out;
}

}  // namespace pagehost
