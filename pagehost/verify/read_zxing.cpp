#include "pagehost/verify/readers.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>

namespace pagehost {

namespace {

PixelBox BoxOf(const ZXing::Position& p) {
  PixelBox box{p[0].x, p[0].y, p[0].x, p[0].y};
  for (const auto& corner : p) {
    box.left = std::min(box.left, corner.x);
    box.right = std::max(box.right, corner.x);
    box.top = std::min(box.top, corner.y);
    box.bottom = std::max(box.bottom, corner.y);
  }
  return box;
}

Reading FromResult(const ZXing::Result& r) {
  Reading reading;
  reading.format = ZXing::ToString(r.format());
  reading.text = r.text();
  const ZXing::Position& p = r.position();
  reading.x = (p[0].x + p[1].x + p[2].x + p[3].x) / 4.0;
  reading.y = (p[0].y + p[1].y + p[2].y + p[3].y) / 4.0;
  reading.box = BoxOf(p);
  reading.sequence_index = r.sequenceIndex();
  const std::string id = r.symbologyIdentifier();
  reading.gs1 = id == "]C1" || id == "]e0" || reading.format == "DataBar" || reading.format == "DataBarExpanded";
  return reading;
}

// A linear symbol's position is the lines it was read along: the symbol is the bars they cross.
Reading FromLinearResult(const Grey& image, const ZXing::Result& r) {
  Reading reading = FromResult(r);
  reading.box = BarsAcross(image, reading.box);
  CentreOnBox(&reading);
  return reading;
}

bool FoundBefore(const std::vector<Reading>& found, const Reading& r) {
  return std::any_of(found.begin(), found.end(),
                     [&](const Reading& f) { return f.text == r.text && Overlap(f.box, r.box); });
}

ZXing::DecodeHints Hints(const std::string& formats) {
  ZXing::DecodeHints hints;
  hints.setTryHarder(true);
  hints.setTryRotate(false);
  hints.setReturnCodabarStartEnd(true);
  // An add-on is data too (a magazine code's price): read it where there is one.
  hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
  if (!formats.empty()) hints.setFormats(ZXing::BarcodeFormatsFromString(formats));
  return hints;
}

constexpr int kMaxLinearPerImage = 64;

}  // namespace

// zxing-cpp 1.4 asserts when it compares two readings of linear symbols of several rows in one
// image, so linear symbols are read one at a time, each found one painted out (all of its bars, so
// that no other line finds it again) before the next read; matrix symbols are read all at once.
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
  for (const Reading& m : out) PaintWhite(&work, m.box);  // no module row taken for bars
  for (int i = 0; i < kMaxLinearPerImage; ++i) {
    ZXing::ImageView view(work.pixels.data(), work.width, work.height, ZXing::ImageFormat::Lum);
    const ZXing::Result r = ZXing::ReadBarcode(view, one);
    if (!r.isValid()) break;
    const Reading reading = FromLinearResult(work, r);
    if (!FoundBefore(out, reading)) out.push_back(reading);
    PaintWhite(&work, reading.box);
    PaintWhite(&work, BoxOf(r.position()));  // never the same lines again, whatever the bars
  }
  return out;
}

}  // namespace pagehost
