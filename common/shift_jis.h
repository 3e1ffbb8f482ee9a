// Shift-JIS (code page 932) texts: every scanner of the system keeps a lead byte and the byte after
// it together, so that a trail byte such as 0x5C is never read as a character of its own.
#pragma once

namespace qm {

// A Shift-JIS lead byte (0x81..0x9F, 0xE0..0xFC): it and the byte after it are one character.
constexpr bool IsShiftJisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace qm
