#include "tests/support/page_raster.h"

#include "host/sdk/render.h"

namespace qmtest {

namespace {

GreyImage ToImage(const pm::GreyRaster& r) {
  GreyImage img;
  img.width = r.width;
  img.height = r.height;
  img.pixels = r.pixels;
  return img;
}

Decoded Read(const GreyImage& img, Reader reader, const std::string& formats) {
  return reader == Reader::kZxing ? DecodeZxing(img, formats) : DecodeZbar(img);
}

}  // namespace

GreyImage RasterizeItem(const UIDRef& item, double pixels_per_point, double margin) {
  if (!item.GetDataBase()) return GreyImage();
  pm::RenderOptions options;
  options.item = item;
  options.margin = margin;
  options.antialias = false;
  return ToImage(pm::RenderGrey(item.GetDataBase()->GetDocument(), options, pixels_per_point));
}

GreyImage RasterizePage(const IDocument* document, int page, double pixels_per_point) {
  pm::RenderOptions options;
  options.page = page;
  options.antialias = false;
  return ToImage(pm::RenderGrey(document, options, pixels_per_point));
}

Decoded DecodeItem(const UIDRef& item, double pixels_per_point, double margin, Reader reader,
                   const std::string& formats) {
  return Read(RasterizeItem(item, pixels_per_point, margin), reader, formats);
}

Decoded DecodePage(const IDocument* document, int page, double pixels_per_point, Reader reader,
                   const std::string& formats) {
  return Read(RasterizePage(document, page, pixels_per_point), reader, formats);
}

}  // namespace qmtest
