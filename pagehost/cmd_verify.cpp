// pagehost verify FILE.pdf: every page of a PDF rasterised (poppler) and read by zxing-cpp and
// zbar; one line per symbol found: page, centre in points from the page's top-left corner,
// format and data, separated by tabs; after the line of a symbol whose data breaks its standard
// (GS1 element strings, GTIN, ISBN and ISSN check digits, a book code's second row) an
// "INVALID:" line naming the rule, and exit status 3.
#include <cstdio>

#include "pagehost/app.h"
#include "pagehost/verify_loader.h"

namespace {

int RunVerify(pagehost::Context&, const std::vector<std::string>& args) {
  if (args.size() != 1) return pagehost::UsageError("verify needs one PDF file");
  std::string error;
  const pagehost::VerifyApi* api = pagehost::LoadVerifyApi(&error);
  if (!api) return pagehost::Failure(error);
  std::vector<pagehost::FoundSymbol> found;
  if (!api->find_in_pdf(args[0], &found, &error)) return pagehost::Failure(error);
  int status = pagehost::kExitOk;
  for (const pagehost::FoundSymbol& s : found) {
    std::printf("%d\t%.1f,%.1f\t%s\t%s\n", s.page, s.centre.x, s.centre.y, s.format.c_str(), s.data.c_str());
    if (s.problem.empty()) continue;
    // The line above reads as the symbol does; this one says which rule of its standard it breaks.
    std::printf("INVALID: page %d at %.1f,%.1f: %s: %s\n", s.page, s.centre.x, s.centre.y, s.format.c_str(),
                s.problem.c_str());
    status = pagehost::kExitUnverified;
  }
  return status;
}

pagehost::PagehostCommand kVerify("verify", "FILE.pdf  lists every symbol found on the pages of a PDF", RunVerify);

}  // namespace
