// GS1 application identifiers as data: each AI's value format (digits, the 82-character set or
// the 39-character set; fixed or maximum length; check digit, date or currency rules), as the GS1
// General Specifications give them, and the check of a whole element string against them.
//
// An element string is read in either of two forms: with each AI in parentheses ("(01)0451...
// (17)270229"), or as the symbol carries it, the AIs run together and a variable-length value
// ended by a group separator (byte 0x1D) unless it is the last.
//
// Left to the values' own standards (not checked here): the inner structure of an IBAN (8007), a
// GMN's check character pair (8013), coupon fields (8110, 8112), a roll's winding digit (8001),
// hours and minutes inside 8008, country codes (421 to 426, 703s) beyond being three digits, and
// the rule that some keys begin with a GS1 company prefix.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// What one part of a value may hold.
enum class Gs1Chars : uint8_t { kDigits, kCset82, kCset39 };

// A rule on one part besides its characters and length.
enum class Gs1Rule : uint8_t {
  kNone,
  kCheckDigit,  // the last digit is the GS1 modulo-10 check digit of the ones before it
  kDate,        // YYMMDD, a real calendar date
  kDateDay00,   // YYMMDD, a real calendar date, or day 00 for a month without a day
  kDateTime,    // YYMMDDHHMM
  kCurrency,    // an ISO 4217 numeric currency code
};

struct Gs1Part {
  Gs1Chars chars;
  uint8_t min, max;  // length in characters
  Gs1Rule rule;
};

// One AI, or a run of AIs that share a format (310n: 3100..3105).
struct Gs1Ai {
  uint16_t first, last;  // the AI numbers, `digits` digits each
  uint8_t digits;        // 2, 3 or 4
  uint8_t part_count;
  Gs1Part parts[3];
  const char* title;  // the data title
};

// The whole table, in AI order.
const Gs1Ai* Gs1AiTableBegin();
const Gs1Ai* Gs1AiTableEnd();

// The GS1 modulo-10 check digit ('0'..'9') of a digit string.
char Gs1CheckDigitOf(std::string_view digits);

// The AI with which `text` starts, nullptr when no AI of the table starts it. `*ai_length` is the
// AI's number of digits.
const Gs1Ai* FindGs1Ai(std::string_view text, size_t* ai_length);

// The total length a value may take (sum of its parts' maxima) and whether it is fixed.
size_t Gs1MaxLength(const Gs1Ai& ai);
bool Gs1FixedLength(const Gs1Ai& ai);
// The first two digits of the AI are one of the GS1 "predefined length" AIs, whose value needs
// no separator after it.
bool Gs1PredefinedLength(std::string_view ai);

// True when `code` (three digits) is an ISO 4217 numeric currency code.
bool IsIso4217Numeric(std::string_view code);
// YYMMDD a real calendar date (the century by the GS1 rule: within 49 years ahead and 50 years
// back of `this_year`); `day00` allows day 00.
bool IsGs1Date(std::string_view yymmdd, bool day00, int this_year = 2027);

struct Gs1Element {
  std::string ai;
  std::string value;
};

// Reads an element string (either form above) into its elements. false with `problem` set when
// the text is no element string of known AIs or an element breaks its AI's format; `problem`
// names the AI and the rule, e.g. "AI (17) 270229: not a real date (YYMMDD)".
bool CheckGs1ElementString(std::string_view text, std::vector<Gs1Element>* elements, std::string* problem);

// One value checked against its AI (the AI number as digits): "" when it keeps every rule, else
// the rule it breaks, e.g. "not a real date (YYMMDD)".
std::string Gs1ValueProblem(std::string_view ai, std::string_view value);

}  // namespace qm
