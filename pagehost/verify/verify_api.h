// What pagehost asks of its verification library (build/lib/libpmverify.so), which holds the
// barcode readers (zxing-cpp, zbar) and the PDF rasteriser (poppler). pagehost loads it only for
// --verify and the verify command, so that every other command starts without those libraries.
#pragma once

#include <string>
#include <vector>

#include "host/sdk/page_model.h"

namespace pagehost {

// A symbol group a command placed, with what it was made from.
struct PlacedSymbol {
  UIDRef group;
  std::string product;  // "Quillmark" or "Moirette-LT"
  int type = 0;         // Quillmark's symbology type; 0 for Moirette-LT
  std::string data;     // the data text as given on the command line (UTF-8)
};

enum class Verdict { kVerified, kMismatch, kNotVerifiable };

struct SymbolCheck {
  Verdict verdict = Verdict::kNotVerifiable;
  std::string type_name;  // e.g. "JAN-13", "QR Code"
  std::string read;       // what the readers found ("" for nothing)
  PMRect bounds;          // the group on its page, in points from the page's top-left corner
};

// A symbol found on a page of a PDF.
struct FoundSymbol {
  int page = 0;      // from 1
  PMPoint centre;    // points from the page's top-left corner
  std::string format;
  std::string data;
};

struct VerifyApi {
  SymbolCheck (*check_symbol)(const IDocument* document, const PlacedSymbol& symbol);
  // false with `error` set when the file cannot be read as a PDF.
  bool (*find_in_pdf)(const std::string& path, std::vector<FoundSymbol>* found, std::string* error);
};

}  // namespace pagehost

// The library's one entry point.
extern "C" const pagehost::VerifyApi* PagehostVerifyApi();
