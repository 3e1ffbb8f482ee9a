// Code 128 symbol strings: one byte per symbol, shared by the encoder and its tests.
#pragma once

#include <string>

#include "linear/encode/bar_symbol.h"

namespace qm {

// Value 0..106 of one symbol-string byte (0x20..0x7F: byte - 32; 0xF4..0xFE: the function, code-set
// and start characters; 0xFF: the stop, 106), or -1 for a byte outside the table.
int Code128SymbolValue(unsigned char byte);

// Draws one symbol at `cursor_x`: bars at y = 0 with height `bar_height`, no gap between symbols.
// Returns its value; a byte outside the table draws nothing and returns -1.
int EncodeCode128Symbol(unsigned char byte, BarSymbol& symbol);

// The symbol string of a data text (type Code128 or Gs1_128), from the start symbol to the check
// symbol; the stop is not included. The first form writes into `symbols`, reusing its capacity, so
// the encoder allocates nothing per symbol; the second returns a string of its own.
void Code128SymbolString(const char* text, int type, std::string& symbols);
std::string Code128SymbolString(const char* text, int type);

}  // namespace qm
