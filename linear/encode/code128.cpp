#include "linear/encode/bar_symbol.h"

namespace qm {

// Not encoded yet: nothing to draw.
void EncodeCode128(const char*, int, BarSymbol& symbol) { BeginEncoding(symbol); }

}  // namespace qm
