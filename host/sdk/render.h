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

// The largest side of a raster the renderer draws, in pixels (the image limit of its graphics
// library): a PNG page or a widget image larger than that is refused with a message.
constexpr int kMaxRasterSide = 32767;


enum class OutputFormat { kUnknown, kPdf, kEps, kPng, kSvg };

// By the file's extension (.pdf .eps .png .svg, any case).
OutputFormat FormatForPath(const std::string& path);

struct RenderOptions {
  // The page to write; -1 writes every page: a PDF of all pages, or one SVG, EPS or PNG file per
  // page (see PagePath). Renders and SvgDocument take -1 as the first page.
  int32_t page = -1;
  // When set, the page items at the top of a page's render (RootsByPage's list for that page),
  // else those of the page found here.
  const UIDList* roots = nullptr;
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

// The file of page `index` (from 0) of a document written one file per page: the path itself for
// the first page, "name-2.svg", "name-3.svg", ... for the others.
std::string PagePath(const std::string& path, int32_t index);

// Per page, the page items at the top of the render (every layer's children, in painting order)
// that reach onto it: each item once for every page it overlaps.
std::vector<UIDList> RootsByPage(const IDocument* document);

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
