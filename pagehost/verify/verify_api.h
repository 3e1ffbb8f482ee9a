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

// How `pagehost grade` simulates the print.
struct GradeOptions {
  double dpi = 600;          // the plate's resolution
  double gain_mm = 0;        // every dark edge moved outwards by this much (negative: ink loss)
  double light = 0.85, dark = 0.05;  // the paper's and the ink's reflectance
  double aperture_mm = 0;    // the measuring aperture's diameter; 0: the standard's for the X dimension
};

// A symbol found on a page of a PDF with its print-quality grade.
struct GradedSymbol {
  int page = 0;
  PMPoint centre;
  std::string format, data;
  bool graded = false;       // false: a kind of symbol the grader does not measure
  char letter = 'F';
  double numeric = 0;        // 4.0 .. 0.0
  std::vector<std::string> parameters;  // "NAME=VALUE(GRADE)"
};

struct VerifyApi {
  SymbolCheck (*check_symbol)(const IDocument* document, const PlacedSymbol& symbol);
  // false with `error` set when the file cannot be read as a PDF.
  bool (*find_in_pdf)(const std::string& path, std::vector<FoundSymbol>* found, std::string* error);
  // Every symbol of a PDF graded on a simulated print; false with `error` set as find_in_pdf.
  bool (*grade_pdf)(const std::string& path, const GradeOptions& options, std::vector<GradedSymbol>* graded,
                    std::string* error);
};

}  // namespace pagehost

// The library's one entry point.
extern "C" const pagehost::VerifyApi* PagehostVerifyApi();
