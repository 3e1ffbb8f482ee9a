#include "pagehost/verify/meaning.h"

#include <algorithm>
#include <string_view>

#include "linear/encode/gs1_ai.h"
#include "pagehost/verify/mobile_record.h"

namespace pagehost {

namespace {

// Quillmark's symbology types that carry a meaning of their own.
constexpr int kJan13 = 0, kJan8 = 1, kJanPublication = 2, kUpcA = 3, kUpcE = 4, kItfLogistics = 12,
              kCode128 = 17, kGs1_128 = 18, kFirstDataBar = 20, kLastDataBar = 25;
constexpr size_t kGs1_128MaxDataCharacters = 48;

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The main symbol's data: an EAN or UPC add-on follows after a space.
std::string_view MainPart(std::string_view text) { return text.substr(0, text.find(' ')); }

std::string CheckDigitProblem(const std::string& what, std::string_view digits) {
  if (!AllDigits(digits)) return what + " " + std::string(digits) + ": not all digits";
  const char right = qm::Gs1CheckDigitOf(digits.substr(0, digits.size() - 1));
  if (digits.back() == right) return "";
  return what + " " + std::string(digits) + ": check digit " + digits.back() + " is wrong, the right one is " + right;
}

// What an EAN-13 number is by its prefix.
std::string Ean13Problem(std::string_view digits) {
  if (digits.size() != 13) return "EAN-13 " + std::string(digits) + ": not 13 digits";
  const std::string_view prefix = digits.substr(0, 3);
  if (prefix == "978" || prefix == "979") return CheckDigitProblem("ISBN", digits);
  if (prefix == "977") return CheckDigitProblem("ISSN (EAN-13)", digits);
  if (prefix == "192") return CheckDigitProblem("book code second row", digits);
  return CheckDigitProblem("GTIN-13", digits);
}

// UPC-E's eight digits as the UPC-A number they stand for (the zero-suppression rules).
std::string ExpandUpcE(std::string_view e) {
  const std::string d(e.substr(1, 6));
  std::string body;
  switch (d[5]) {
    case '0': case '1': case '2': body = d.substr(0, 2) + d[5] + "0000" + d.substr(2, 3); break;
    case '3': body = d.substr(0, 3) + "00000" + d.substr(3, 2); break;
    case '4': body = d.substr(0, 4) + "00000" + d[4]; break;
    default: body = d.substr(0, 5) + "0000" + d[5]; break;
  }
  return std::string(e.substr(0, 1)) + body + std::string(e.substr(7, 1));
}

// GS1 data as a reader gives it: element strings run together (a symbology identifier first,
// perhaps), in parentheses (DataBar Expanded), or a DataBar symbol's GTIN alone.
std::string Gs1Problem(std::string text, bool code128) {
  if (text.compare(0, 3, "]C1") == 0 || text.compare(0, 3, "]e0") == 0) text.erase(0, 3);
  if (text.size() == 14 && AllDigits(text)) text = "01" + text;
  if (code128 && text.size() > kGs1_128MaxDataCharacters)
    return "GS1-128: " + std::to_string(text.size()) + " data characters, at most " +
           std::to_string(kGs1_128MaxDataCharacters);
  std::vector<qm::Gs1Element> elements;
  std::string problem;
  if (!qm::CheckGs1ElementString(text, &elements, &problem)) return "GS1 " + problem;
  return "";
}

}  // namespace

std::string MeaningProblem(const Reading& r) {
  const std::string_view main = MainPart(r.text);
  if (r.format == "EAN-13") return Ean13Problem(main);
  if (r.format == "EAN-8") return main.size() == 8 ? CheckDigitProblem("GTIN-8", main) : "EAN-8: not 8 digits";
  if (r.format == "UPC-A") return main.size() == 12 ? CheckDigitProblem("GTIN-12 (UPC-A)", main) : "UPC-A: not 12 digits";
  if (r.format == "UPC-E")
    return main.size() == 8 && AllDigits(main) ? CheckDigitProblem("GTIN-12 (UPC-E)", ExpandUpcE(main))
                                               : "UPC-E: not 8 digits";
  if (r.format == "DataBar" || r.format == "DataBarExpanded") return Gs1Problem(r.text, false);
  if (r.format == "Code128" && r.gs1) return Gs1Problem(r.text, true);
  // One symbol of a structured-append set holds only a part of its record.
  if (r.format == "QRCode" && r.sequence_index < 0) return MobileRecordProblem(r.text);
  return "";
}

std::string PlacedQrMeaningProblem(const std::string& read) { return MobileRecordProblem(read); }

std::string PlacedMeaningProblem(int type, const std::vector<Reading>& readings) {
  if (readings.empty()) return "";
  const Reading& first = readings.front();
  // A Code 128 symbol with FNC1 first (the reader says so) is GS1-128 whatever its type.
  if (type == kGs1_128 || (type == kCode128 && first.gs1)) return Gs1Problem(first.text, true);
  if (type >= kFirstDataBar && type <= kLastDataBar) return Gs1Problem(first.text, false);
  if (type == kItfLogistics) {
    const std::string_view main = MainPart(first.text);
    return main.size() == 14 ? CheckDigitProblem("GTIN-14", main) : "";
  }
  if (type == kJanPublication && readings.size() == 2) {  // a book code's two rows
    const std::string_view isbn = MainPart(first.text), row2 = MainPart(readings[1].text);
    if (isbn.substr(0, 3) != "978" && isbn.substr(0, 3) != "979")
      return "book code first row " + std::string(isbn) + ": not an ISBN (978 or 979)";
    if (row2.size() != 13 || row2.substr(0, 3) != "192")
      return "book code second row " + std::string(row2) + ": not 13 digits beginning with 192";
    if (std::string p = Ean13Problem(isbn); !p.empty()) return p;
    return Ean13Problem(row2);
  }
  if (type == kJan13 || type == kJan8 || type == kJanPublication || type == kUpcA || type == kUpcE)
    return MeaningProblem(first);
  return "";
}

}  // namespace pagehost
