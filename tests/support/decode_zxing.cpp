#include "tests/support/decode.h"

#include <ZXing/ReadBarcode.h>

namespace qmtest {

namespace {

ZXing::DecodeHints MakeHints(const std::string& formats) {
  ZXing::DecodeHints hints;
  hints.setTryHarder(true);
  hints.setTryRotate(false);
  hints.setTryDownscale(false);
  hints.setReturnCodabarStartEnd(true);
  hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
  if (!formats.empty()) hints.setFormats(ZXing::BarcodeFormatsFromString(formats));
  return hints;
}

Decoded FromZxing(const ZXing::Result& r) {
  Decoded d;
  d.ok = r.isValid();
  if (!d.ok) return d;
  d.text = r.text();
  d.bytes.assign(r.bytes().begin(), r.bytes().end());
  d.format = ZXing::ToString(r.format());
  d.symbology_id = r.symbologyIdentifier();
  d.ec_level = r.ecLevel();
  d.sequence_index = r.sequenceIndex();
  d.sequence_size = r.sequenceSize();
  d.sequence_id = r.sequenceId();
  return d;
}

}  // namespace

Decoded DecodeZxing(const GreyImage& image, const std::string& formats) {
  ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
  return FromZxing(ZXing::ReadBarcode(view, MakeHints(formats)));
}

std::vector<Decoded> DecodeZxingAll(const GreyImage& image, const std::string& formats) {
  ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
  std::vector<Decoded> out;
  for (const auto& r : ZXing::ReadBarcodes(view, MakeHints(formats))) out.push_back(FromZxing(r));
  return out;
}

}  // namespace qmtest
