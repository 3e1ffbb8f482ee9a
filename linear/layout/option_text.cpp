#include "linear/encode/bar_symbol.h"

namespace qm {

// Placeholder: option text is not laid out yet.
void LayoutOptionText(const char*, int, int, BarSymbol&) {}

}  // namespace qm
