// Writing a document, one page or one page item: PDF and SVG by the host's own writers, EPS and PNG
// through cairo (vector output in grey only, text as real text with its font embedded), and grey
// rasters for reading symbols back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/sdk/page_model.h"

class IPMFont;

namespace pm {

enum class OutputFormat { kUnknown, kPdf, kEps, kPng, kSvg };

// By the file's extension (.pdf .eps .png .svg, any case).
OutputFormat FormatForPath(const std::string& path);

struct RenderOptions {
  // The page to write; -1 writes every page into a PDF and the first page in the other formats.
  int32_t page = -1;
  // When set, only this page item is written, on a page as large as its bounds plus `margin`.
  UIDRef item;
  PMReal margin = 0;
  // When not empty (and no item is set): one page that is this rectangle of the pasteboard, with
  // everything on the layers that lies in it (see FitToItems).
  PMRect area;
  PMReal dpi = 72;        // PNG resolution
  bool antialias = true;  // PNG and rasters: false sets every pixel fully on or off
  bool svg_text_outlines = false;  // SVG: text as the outlines of its glyphs, not as <text>
  bool pdfx = false;               // PDF: a PDF/X-4 file (output intent, metadata, identifier)
};

// Writes the file in the format its extension names. false and a one-line `error` on failure.
bool WriteDocument(const IDocument* document, const std::string& path, const RenderOptions& options,
                   std::string* error);

// The SVG text of a page or an item.
std::string SvgDocument(const IDocument* document, const RenderOptions& options);
// The CSS font-family list SVG gives for a face: the names it goes by on other systems, a generic
// family last.
std::string SvgFontFamilies(const IPMFont* font);

// 8-bit grey raster, 255 white, rows top to bottom.
struct GreyRaster {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// Renders a page or item (options.dpi is ignored) at `pixels_per_point`.
GreyRaster RenderGrey(const IDocument* document, const RenderOptions& options, PMReal pixels_per_point);

// The area a render covers on the pasteboard.
PMRect RenderArea(const IDocument* document, const RenderOptions& options);

// Options whose page is the box of `item` (a symbol group: the symbol with its quiet zones, or a
// whole structured-append set), or, when `item` is null, the box of every page item of the
// document together: for files meant to be placed in another program. Empty `area` when there is
// nothing to fit.
RenderOptions FitToItems(const IDocument* document, const UIDRef& item, RenderOptions options = RenderOptions());

}  // namespace pm
