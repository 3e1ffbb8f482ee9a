// pagehost's verification library: each placed symbol rendered on its own and read back, and the
// symbols found on the pages of a PDF.
#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <memory>

#include "host/sdk/render.h"
#include "pagehost/verify/meaning.h"
#include "pagehost/verify/readers.h"
#include "pagehost/verify/symbol_types.h"
#include "pagehost/verify/verify_api.h"

namespace pagehost {

namespace {

// Readers see the symbol at 300 dpi with a margin of white around it for its quiet zones.
constexpr double kPixelsPerPoint = 300.0 / 72.0;
constexpr double kMarginPoints = 18;

Grey RenderAlone(const IDocument* document, const UIDRef& group) {
  pm::RenderOptions options;
  options.item = group;
  options.margin = kMarginPoints;
  options.antialias = false;
  pm::GreyRaster raster = pm::RenderGrey(document, options, kPixelsPerPoint);
  return Grey{raster.width, raster.height, std::move(raster.pixels)};
}


PMRect OnPage(const IDocument* document, const UIDRef& group) {
  const PMRect b = pm::BoundsOnPasteboard(group);
  for (int i = 0; i < document->PageCount(); ++i) {
    const PMRect page = document->PageBoundsOnPasteboard(i);
    if (b.GetCenter().y >= page.top && b.GetCenter().y <= page.bottom)
      return PMRect(b.left - page.left, b.top - page.top, b.right - page.left, b.bottom - page.top);
  }
  return b;
}

SymbolCheck CheckSymbol(const IDocument* document, const PlacedSymbol& symbol) {
  SymbolCheck check;
  check.bounds = OnPage(document, symbol.group);
  const ReaderChoice choice = ReadersOf(symbol);
  check.type_name = choice.type_name;
  if (!choice.zxing_formats && !choice.zbar) return check;  // not verifiable
  // zxing-cpp first; zbar where zxing-cpp read nothing that matches.
  const Grey image = RenderAlone(document, symbol.group);
  std::vector<Reading> readings;
  if (choice.zxing_formats) {
    readings = ReadZxing(image, choice.zxing_formats);
    check.read = ReadText(symbol, readings);
  }
  if (!Matches(symbol, check.read) && choice.zbar) {
    std::vector<Reading> zbar = ReadZbar(image);
    const std::string text = ReadText(symbol, zbar);
    if (Matches(symbol, text) || check.read.empty()) {
      check.read = text;
      readings = std::move(zbar);
    }
  }
  check.verdict = Matches(symbol, check.read) ? Verdict::kVerified : Verdict::kMismatch;
  // A symbol that reads as made may still break the standard of what it carries.
  if (check.verdict == Verdict::kVerified && symbol.product == "Quillmark")
    check.problem = PlacedMeaningProblem(symbol.type, SymbolReadings(symbol, readings));
  if (check.verdict == Verdict::kVerified && symbol.product == "Moirette-LT") check.problem = PlacedQrMeaningProblem(check.read);
  if (!check.problem.empty()) check.verdict = Verdict::kInvalid;
  return check;
}

}  // namespace

Grey ToGrey(const poppler::image& image) {
  Grey grey{image.width(), image.height(), {}};
  grey.pixels.resize(size_t(grey.width) * size_t(grey.height));
  const char* data = image.const_data();
  for (int y = 0; y < grey.height; ++y) {
    const auto* row = reinterpret_cast<const uint8_t*>(data + size_t(y) * size_t(image.bytes_per_row()));
    for (int x = 0; x < grey.width; ++x) {
      const uint8_t* px = row + 4 * x;  // ARGB32: B G R A in memory
      grey.pixels[size_t(y) * grey.width + x] = uint8_t((px[0] + px[1] + px[2]) / 3);
    }
  }
  return grey;
}

// zxing-cpp's symbols, then those zbar finds where zxing-cpp found none (zbar joins the parts of
// a structured-append set into one, which lies over the parts zxing-cpp lists), in zxing-cpp's
// terms.
namespace {

std::vector<Reading> ReadEverything(const Grey& image) {
  std::vector<Reading> all = ReadZxing(image, "");
  for (Reading& z : ReadZbar(image)) {
    const bool seen = std::any_of(all.begin(), all.end(), [&](const Reading& r) { return Overlap(r.box, z.box); });
    if (seen || z.box.right < z.box.left) continue;  // the same symbol, or one without a place
    InZxingTerms(&z);
    all.push_back(std::move(z));
  }
  return all;
}

// Readers find a few symbols in a large image and miss the rest of a sheet of many (zxing-cpp's
// finder patterns combine badly in hundreds; zbar gives up), so a page larger than a tile is read
// again in overlapping tiles: every symbol smaller than half a tile lies whole inside one of them.
constexpr int kTile = 1024;
constexpr int kTileStep = kTile / 2;
// A reading that comes this close to a tile's inner edge may be a cut symbol: it is left to the
// tile that holds the whole symbol.
constexpr int kTileEdge = 8;
constexpr int kTileRounds = 4;

Grey Crop(const Grey& image, int left, int top, int width, int height) {
  Grey out{width, height, {}};
  out.pixels.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    std::copy_n(image.pixels.begin() + ptrdiff_t(size_t(top + y) * size_t(image.width) + size_t(left)), width,
                out.pixels.begin() + ptrdiff_t(size_t(y) * size_t(width)));
  return out;
}

// The tile origins along one side of `length` pixels: every kTileStep, the last one flush with the end.
std::vector<int> TileStarts(int length) {
  std::vector<int> starts;
  for (int at = 0;; at += kTileStep) {
    if (at + kTile >= length) {
      starts.push_back(std::max(0, length - kTile));
      break;
    }
    starts.push_back(at);
  }
  return starts;
}

void Shift(Reading* r, int dx, int dy) {
  r->x += dx;
  r->y += dy;
  r->box.left += dx;
  r->box.right += dx;
  r->box.top += dy;
  r->box.bottom += dy;
}

}  // namespace

std::vector<Reading> ReadPage(const Grey& image) {
  std::vector<Reading> all = ReadEverything(image);
  if (image.width <= kTile && image.height <= kTile) return all;
  for (int top : TileStarts(image.height)) {
    for (int left : TileStarts(image.width)) {
      const int width = std::min(kTile, image.width - left), height = std::min(kTile, image.height - top);
      Grey tile = Crop(image, left, top, width, height);
      // Symbols the readers found are painted out and the tile read again: with fewer symbols
      // about them, the readers find some they passed over.
      for (int round = 0; round < kTileRounds; ++round) {
        const std::vector<Reading> readings = ReadEverything(tile);
        for (Reading r : readings) {
          PaintWhite(&tile, r.box);
          const bool cut = (left > 0 && r.box.left < kTileEdge) || (top > 0 && r.box.top < kTileEdge) ||
                           (left + width < image.width && r.box.right >= width - kTileEdge) ||
                           (top + height < image.height && r.box.bottom >= height - kTileEdge);
          if (cut) continue;
          Shift(&r, left, top);
          if (std::any_of(all.begin(), all.end(), [&](const Reading& a) { return Overlap(a.box, r.box); })) continue;
          all.push_back(std::move(r));
        }
        if (readings.empty()) break;
      }
    }
  }
  return all;
}

namespace {

bool FindInPdf(const std::string& path, std::vector<FoundSymbol>* found, std::string* error) {
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
  if (!doc || doc->is_locked()) {
    *error = path + ": not a readable PDF";
    return false;
  }
  poppler::page_renderer renderer;
  renderer.set_render_hints(0);  // no anti-aliasing: bars stay crisp for the readers
  renderer.set_paper_color(0xFFFFFFFF);
  for (int i = 0; i < doc->pages(); ++i) {
    std::unique_ptr<poppler::page> page(doc->create_page(i));
    if (!page) continue;
    const poppler::image image = renderer.render_page(page.get(), 300, 300);
    if (!image.is_valid()) continue;
    for (const Reading& r : ReadPage(ToGrey(image)))
      found->push_back(FoundSymbol{i + 1, PMPoint(r.x / kPixelsPerPoint, r.y / kPixelsPerPoint), r.format,
                                   r.text, MeaningProblem(r)});
  }
  return true;
}

const VerifyApi kApi = {CheckSymbol, FindInPdf, GradePdf};

}  // namespace

}  // namespace pagehost

extern "C" const pagehost::VerifyApi* PagehostVerifyApi() { return &pagehost::kApi; }
