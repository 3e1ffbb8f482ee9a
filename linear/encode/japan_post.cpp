#include "linear/encode/bar_symbol.h"

namespace qm {

// Not encoded yet: nothing to draw.
void EncodeJapanPost(const char*, BarSymbol& symbol) { BeginEncoding(symbol); }

}  // namespace qm
