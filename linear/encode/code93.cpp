#include "linear/encode/bar_symbol.h"

namespace qm {

// Not encoded yet: nothing to draw.
void EncodeCode93(const char*, BarSymbol& symbol) { BeginEncoding(symbol); }

}  // namespace qm
