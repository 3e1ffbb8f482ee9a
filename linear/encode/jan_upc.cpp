#include "linear/encode/bar_symbol.h"

namespace qm {

// Not encoded yet: nothing to draw.
void EncodeJanUpc(const char*, int, BarSymbol& symbol) { BeginEncoding(symbol); }

}  // namespace qm
