// The serial counter of both plug-ins' batches: the last run of decimal digits of a text.
#pragma once

#include <cstdint>

namespace qm {

// Adds `step` to the counter of `text` in place. The counter is the last run of digits (at most
// its last nine digits); a text whose last run has fewer than two digits first gets "00"
// appended, so the buffer must have room for two more bytes than the text. The sum is written
// back right-aligned into the counter's own positions: leading zeros fill it up, and when it is
// longer only its last digits survive (99 + 1 in two digits gives 00). An empty text stays empty.
void IncrementSerial(char* text, int32_t step);

}  // namespace qm
