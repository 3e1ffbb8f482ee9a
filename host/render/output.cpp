// Writing documents: SVG here, the other formats and every raster through libpmrender.so, loaded
// on first use (render_module.h).
#include <cstdio>

#include "host/os/file_replace.h"
#include "host/plugin/host_module.h"
#include "host/render/render_module.h"
#include "host/sdk/progress.h"
#include "host/sdk/widgets.h"

namespace pm {

namespace {

const RenderApi* Renderer(std::string* error) {
  return static_cast<const RenderApi*>(LoadHostModule("libpmrender.so", "PmRenderApi", error));
}

// The renderer, or nullptr after saying on standard error why it is missing (a broken build).
const RenderApi* RendererOrComplain() {
  std::string error;
  const RenderApi* api = Renderer(&error);
  if (!api) std::fprintf(stderr, "pagehost: the renderer is not loaded: %s\n", error.c_str());
  return api;
}

bool WriteSvg(const IDocument* document, const std::string& path, const RenderOptions& options, std::string* error) {
  return ReplaceFileContents(path, SvgDocument(document, options), error);
}

bool WriteThroughRenderer(DocumentWriter RenderApi::*writer, const IDocument* document, const std::string& path,
                          const RenderOptions& options, std::string* error) {
  std::string why;
  const RenderApi* api = Renderer(&why);
  if (!api) {
    if (error) *error = path + ": the renderer is not loaded: " + why;
    return false;
  }
  return (api->*writer)(document, path, options, error);
}

}  // namespace

bool WriteDocument(const IDocument* document, const std::string& path, const RenderOptions& options,
                   std::string* error) {
  if (!document) {
    if (error) *error = "no document";
    return false;
  }
  DocumentWriter RenderApi::*through = nullptr;
  const OutputFormat format = FormatForPath(path);
  switch (format) {
    case OutputFormat::kPdf: return WriteThroughRenderer(&RenderApi::write_pdf, document, path, options, error);
    case OutputFormat::kEps: through = &RenderApi::write_eps; break;
    case OutputFormat::kPng: through = &RenderApi::write_png; break;
    case OutputFormat::kSvg: break;
    case OutputFormat::kUnknown:
      if (error) *error = path + ": unknown output format (use .pdf, .svg, .eps or .png)";
      return false;
  }
  auto write_one = [&](const std::string& file, const RenderOptions& one) {
    return through ? WriteThroughRenderer(through, document, file, one, error) : WriteSvg(document, file, one, error);
  };
  if (!options.item.IsNull() || options.page >= 0 || options.area.Width() > 0) return write_one(path, options);
  // One file per page.
  const std::vector<UIDList> by_page = RootsByPage(document);
  RangeProgressBar progress(PMString("Writing"), 0, document->PageCount(), false);
  for (int32_t i = 0; i < document->PageCount(); ++i) {
    progress.SetPosition(i);
    RenderOptions one = options;
    one.page = i;
    one.roots = &by_page[size_t(i)];
    if (!write_one(PagePath(path, i), one)) return false;
  }
  return true;
}

GreyRaster RenderGrey(const IDocument* document, const RenderOptions& options, PMReal pixels_per_point) {
  if (!document || !(pixels_per_point > 0)) return {};
  const RenderApi* api = RendererOrComplain();
  return api ? api->raster_grey(document, options, pixels_per_point) : GreyRaster{};
}

bool WriteWidgetImage(CControlView* view, const std::string& path, PMReal dpi, std::string* error) {
  std::string why;
  const RenderApi* api = Renderer(&why);
  if (!api) {
    if (error) *error = path + ": the renderer is not loaded: " + why;
    return false;
  }
  return api->write_widget_image(view, path, dpi, error);
}

GreyRaster DrawWidget(CControlView* view, PMReal pixels_per_point, bool antialias) {
  const RenderApi* api = RendererOrComplain();
  return api ? api->raster_widget(view, pixels_per_point, antialias) : GreyRaster{};
}

}  // namespace pm
