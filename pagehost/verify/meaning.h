// What a reading means by the standard of its kind, besides whether the symbol reads: GS1
// element strings against the application identifier table (format, length, check digit, date),
// GTIN, ISBN and ISSN check digits, and the second row of a Japanese book code.
#pragma once

#include <string>
#include <vector>

#include "pagehost/verify/readers.h"

namespace pagehost {

// "" when the reading keeps the standard of its format, else the rule it breaks. A QR symbol that
// holds a docomo record (MECARD, MATMSG, MEBKM, LAPL) is held to the record's grammar.

std::string MeaningProblem(const Reading& reading);

// The same for the readings of one placed Quillmark symbol of `type` (in their order: a book
// code's two rows, a logistics symbol and its add-on), with what its type adds: a GS1-128 or
// DataBar symbol carries element strings; a book code's first row is an ISBN and its second row
// begins with 192.
std::string PlacedMeaningProblem(int type, const std::vector<Reading>& readings);

// The same for the text read from one placed Moirette-LT symbol (a structured-append set's parts
// joined): the grammar of the docomo record it holds.
std::string PlacedQrMeaningProblem(const std::string& read);

}  // namespace pagehost
