// --grade: the document a command made, graded as `pagehost grade` grades a PDF.
#pragma once

#include "host/sdk/page_model.h"

namespace pagehost {

// Writes the document to a PDF in a scratch folder of its own and prints one grade line per
// symbol found on its pages, each after "grade: "; kExitOk, or kExitFailed with the message printed.
int GradeDocument(const IDocument* document);

}  // namespace pagehost
