// Japan Post customer barcode: body conversion and check character, shared by the encoder and its
// tests.
#pragma once

#include "linear/encode/bar_symbol.h"

namespace qm {

constexpr int kJapanPostBodyLength = 20;

// The 20-position body of a data text: digits and '-' one position each, a letter its control
// code (CC1..CC3 as bytes 0x11..0x13) and a digit, other characters dropped; cut to 20 positions,
// a shorter body filled with CC4 (0x14).
void JapanPostBody(const char* text, unsigned char body[kJapanPostBodyLength]);

// The body positions a data text takes: one for a digit or '-', two for a letter, none for a
// character the body leaves out. More than kJapanPostBodyLength do not fit the symbol.
int JapanPostBodyPositions(const char* text);

// (19 - (sum of the body values) mod 19) mod 19.
int JapanPostCheckValue(const unsigned char body[kJapanPostBodyLength]);

// The character byte ('0'..'9', '-', 0x11..0x18) of a value 0..18, 0 for any other value.
unsigned char JapanPostCheckByte(int value);

// Draws one character (start 0x02 and stop 0x03 included): the gap `char_gap` before it unless it
// is the first, then one bar per state, X wide, a pitch of 2 X. Returns its value (-1 for start and
// stop, or for a byte not in the table, which draws nothing).
int EncodeJapanPostCharacter(unsigned char byte, bool first, BarSymbol& symbol);

}  // namespace qm
