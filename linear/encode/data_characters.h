// What each linear symbology can carry as data. Every family answers from the table or test its
// own encoder uses, so that a text the check lets through never loses a character in the encoder
// (a symbol of the remaining characters would scan as other data).
#pragma once

namespace qm {

// The position of the first byte of data[0, length) that the type's symbol cannot carry as data,
// or -1 when it carries all of them (also for a type outside 0..25, which carries nothing to check).
// A start or stop character counts only at its place: Code 39 and Code 11 take '*', Code 93 its
// start and stop codes 0x02 and 0x03, NW-7 its start/stop characters (a to e, n, t, *, A to D)
// as the first and the last character, never inside the data, where a reader would end the
// symbol. A Shift-JIS character is carried by no type. The text is taken whole: a second part
// (after a tab) and a frame option are the caller's to leave off.
int FirstUncarriedCharacter(int type, const char* data, int length);

// The same, per family; each lives in its encoder's file.
bool IsDataDigit(char c);                                              // symbol_helpers.cpp
int Nw7FirstUncarried(const char* data, int length);                   // nw7.cpp
int Code39FirstUncarried(const char* data, int length);                // code39.cpp
int Code11FirstUncarried(const char* data, int length);                // code11.cpp
int Code93FirstUncarried(const char* data, int length);                // code93.cpp
int Code128FirstUncarried(const char* data, int length);               // code128.cpp
int JapanPostFirstUncarried(const char* data, int length);             // japan_post.cpp
int DataBarItemFirstUncarried(const char* data, int length);           // databar.cpp, types 20, 21, 23..25
int DataBarExpandedFirstUncarried(const char* data, int length);       // databar_expanded.cpp

}  // namespace qm
