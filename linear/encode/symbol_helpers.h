// Small helpers shared by the linear encoders: digit filtering, the GS1 modulo-10 check digit,
// and the split of a data text into its parts at a tab.
#pragma once

namespace qm {

// Copies the decimal digits '0'..'9' of text[0, length) in order into `out`, at most `max_digits`
// of them, and terminates `out` (which needs max_digits + 1 bytes). Other bytes are skipped.
// A null text counts as empty. Returns the number of digits written.
int CollectDigits(const char* text, int length, int max_digits, char* out);

// The GS1 modulo-10 check digit (0..9) of `count` digit characters: weights 3 and 1 alternate
// from the rightmost digit, which has weight 3; check = (10 - sum mod 10) mod 10.
// A byte that is not a digit counts as 0.
int Gs1Mod10CheckDigit(const char* digits, int count);

// Length of the first part of a text whose parts are separated by a tab byte or by the two
// characters backslash and 't'. Shift-JIS pairs are kept together, so a trail byte 0x5C is never
// taken for a backslash. `*next` becomes the start of the following part, or null when the text
// has no further part. A null text is empty.
int FirstPartLength(const char* text, const char** next);

}  // namespace qm
