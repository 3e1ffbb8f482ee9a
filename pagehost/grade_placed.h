// --grade: the document a command made, graded as `pagehost grade` grades a PDF.
#pragma once

#include <vector>

#include "host/sdk/page_model.h"
#include "pagehost/verify/verify_api.h"

namespace pagehost {

// Writes the document to a PDF in a scratch folder of its own and prints one grade line per
// symbol found on its pages, each after "grade: "; kExitOk, or kExitFailed with the message printed.
int GradeDocument(const IDocument* document);

// One tab-separated line per graded symbol, each after `prefix`: page, centre, format, data, then
// the grade letter, the numeric grade and every parameter (or "-", "-", "not graded").
void PrintGradeLines(const char* prefix, const std::vector<GradedSymbol>& graded);

}  // namespace pagehost
