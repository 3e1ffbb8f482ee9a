// What every reader of an encoded BarSymbol relies on.
#pragma once

#include <cstring>
#include <memory>

#include "fuzz/fuzz_entries.h"
#include "linear/encode/bar_symbol.h"

namespace qmfuzz {

// A zero-filled record, as a fresh one from qmtest::Sized, made once per slot for the whole run:
// a new record of some 30 KB per input is mostly the allocator's fresh pages, and costs more
// than encoding a short text. The next call of the same slot fills it with zeros again.
inline qm::BarSymbol& ZeroedSymbol(int slot) {
  static std::unique_ptr<qm::BarSymbol> records[2];
  std::unique_ptr<qm::BarSymbol>& record = records[slot];
  if (!record) record = std::make_unique<qm::BarSymbol>();
  std::memset(static_cast<void*>(record.get()), 0, sizeof(qm::BarSymbol));
  return *record;
}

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
