#include "linear/encode/bar_symbol.h"

namespace qm {

// Not encoded yet: nothing to draw.
void EncodeCode39(const char*, BarSymbol& symbol) { BeginEncoding(symbol); }

}  // namespace qm
