// What every reader of an encoded BarSymbol relies on.
#pragma once

#include <cstring>

#include "fuzz/fuzz_entries.h"
#include "linear/encode/bar_symbol.h"

namespace qmfuzz {

inline void CheckSymbol(const qm::BarSymbol& s) {
  Require(s.bar_count >= 0 && s.bar_count <= qm::kMaxBars, "bar_count outside 0..1236");
  Require(s.glyph_count >= 0 && s.glyph_count <= qm::kMaxGlyphs, "glyph_count outside 0..256");
  Require(s.line_count >= 0 && s.line_count <= qm::kMaxTextLines, "line_count outside 0..4");
  // A symbol cut off at the record's capacity would scan as other data.
  Require(!s.overflowed || s.bar_count == 0, "an overflowed symbol kept its bars");
  for (int i = 0; i < s.line_count; ++i)
    Require(std::memchr(s.lines[i].text, 0, qm::kTextLineBytes) != nullptr, "an option line without its NUL");
}

}  // namespace qmfuzz
