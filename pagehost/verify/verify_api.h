// What pagehost asks of its verification library (build/lib/libpmverify.so), which holds the
// barcode readers (zxing-cpp, zbar) and the PDF rasteriser (poppler). pagehost loads it only for
// --verify and the verify command, so that every other command starts without those libraries.
#pragma once

#include <string>
#include <vector>

#include "host/sdk/page_model.h"

namespace pagehost {

// A symbol group a command placed, with what it was made from, as its plug-in reported it.
struct PlacedSymbol {
  UIDRef group;
  std::string product;  // "Quillmark" or "Moirette-LT"
  int type = 0;         // Quillmark's symbology type; 0 for Moirette-LT
  // The data text the group encodes (UTF-8): Quillmark's with its stored escapes (a second part
  // after backslash-t), Moirette-LT's with its escapes resolved into line breaks and tabs.
  std::string data;
};

// kInvalid: the symbol reads as it was made, but what it carries breaks its standard.
enum class Verdict { kVerified, kMismatch, kNotVerifiable, kInvalid };

struct SymbolCheck {
  Verdict verdict = Verdict::kNotVerifiable;
  std::string type_name;  // e.g. "JAN-13", "QR Code"
  std::string read;       // what the readers found ("" for nothing)
  PMRect bounds;          // the group on its page, in points from the page's top-left corner
  std::string problem;    // kInvalid: the rule the content breaks
};

// A symbol found on a page of a PDF.
struct FoundSymbol {
  int page = 0;      // from 1
  PMPoint centre;    // points from the page's top-left corner
  std::string format;
  std::string data;
  std::string problem;  // the rule of its standard the data breaks, "" when it keeps them
};

struct VerifyApi {
  SymbolCheck (*check_symbol)(const IDocument* document, const PlacedSymbol& symbol);
  // false with `error` set when the file cannot be read as a PDF.
  bool (*find_in_pdf)(const std::string& path, std::vector<FoundSymbol>* found, std::string* error);
};

}  // namespace pagehost

// The library's one entry point.
extern "C" const pagehost::VerifyApi* PagehostVerifyApi();
