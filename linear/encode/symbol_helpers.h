// Small helpers shared by the linear encoders: digit filtering, the GS1 modulo-10 check digit,
// the split of a data text into its parts at a tab, and the unescaping of an option text.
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

// Option text as the layout reads it: backslash-r, -n and -t become CR, LF and tab; any other
// backslash stays. A Shift-JIS pair is copied whole without looking at its trail byte (which may
// be 0x5C); a lead byte at the very end has no partner and ends the text. At most out_size - 1
// bytes are kept (a pair that no longer fits is left off) and `out` is terminated. A null text
// gives an empty one. Returns the decoded length.
int DecodeOptionText(const char* text, char* out, int out_size);

}  // namespace qm
