// GS1 DataBar Expanded (ISO/IEC 24724).
#include "linear/encode/databar_parts.h"

namespace qm {

void EncodeDataBarExpanded(const char*, BarSymbol&) {}

}  // namespace qm
