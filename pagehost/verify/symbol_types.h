// What the readers can tell of each kind of symbol the plug-ins draw, and how a reading compares
// with the data text the symbol was made from.
#pragma once

#include <string>
#include <vector>

#include "pagehost/verify/readers.h"
#include "pagehost/verify/verify_api.h"

namespace pagehost {

struct ReaderChoice {
  const char* type_name;
  const char* zxing_formats;  // nullptr: zxing-cpp does not read the type
  bool zbar;                  // read by zbar when zxing-cpp does not
};

ReaderChoice ReadersOf(const PlacedSymbol& symbol);
// The readings of one symbol group in their order (as ReadText joins them), each symbol once.
std::vector<Reading> SymbolReadings(const PlacedSymbol& symbol, const std::vector<Reading>& readings);
// The readings of one symbol group as one text: the parts of a set (structured-append QR symbols
// in their order, the two symbols of a book code left to right) joined by a tab.
std::string ReadText(const PlacedSymbol& symbol, const std::vector<Reading>& readings);
// True when `read` is the symbol's data: the data text less what is not encoded (the printed line
// after \t, a frame option, control codes in brackets, the parentheses round GS1 application
// identifiers), with the check character a reader reports where the data text leaves it to be
// computed; a magazine code's add-on and an ITF logistics add-on read as well.
bool Matches(const PlacedSymbol& symbol, const std::string& read);

}  // namespace pagehost
