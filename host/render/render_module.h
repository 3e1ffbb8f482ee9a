// The renderers that need cairo, HarfBuzz and zlib (PDF, EPS, PNG, grey rasters, widget images)
// live in libpmrender.so, loaded on the first such output (host/plugin/host_module.h): a command
// that writes SVG or nothing never maps them. libpmhost.so keeps the public entries of render.h
// and widgets.h and forwards to this table; the library's own functions carry other names, so
// that none of its calls lands on a forwarder.
#pragma once

#include <string>

#include "host/sdk/render.h"

class CControlView;

namespace pm {

using DocumentWriter = bool (*)(const IDocument*, const std::string& path, const RenderOptions&, std::string* error);

struct RenderApi {
  DocumentWriter write_pdf, write_eps, write_png;
  GreyRaster (*raster_grey)(const IDocument*, const RenderOptions&, PMReal pixels_per_point);
  bool (*write_widget_image)(CControlView*, const std::string& path, PMReal dpi, std::string* error);
  GreyRaster (*raster_widget)(CControlView*, PMReal pixels_per_point, bool antialias);
};

// The entries inside libpmrender.so.
bool WritePdf(const IDocument* document, const std::string& path, const RenderOptions& options, std::string* error);
bool WriteEpsFile(const IDocument* document, const std::string& path, const RenderOptions& options,
                  std::string* error);
bool WritePngFile(const IDocument* document, const std::string& path, const RenderOptions& options,
                  std::string* error);
GreyRaster RasterGrey(const IDocument* document, const RenderOptions& options, PMReal pixels_per_point);
bool WriteWidgetImageFile(CControlView* view, const std::string& path, PMReal dpi, std::string* error);
GreyRaster RasterWidget(CControlView* view, PMReal pixels_per_point, bool antialias);

}  // namespace pm
