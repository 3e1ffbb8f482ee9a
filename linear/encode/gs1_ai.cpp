/*
 * Checks GS1 element strings against a constant table whose rows give an AI or run of AIs, the one
 * or two parts of its value and a rule for each part. CheckGs1ElementString splits the text into
 * AI and value pairs, with FindGs1Ai deciding where an AI ends, and hands each pair to
 * Gs1ValueProblem. That looks the AI up again, checks the total length, then cuts the value into
 * parts for PartProblem, which tests characters before the part's rule. Problems travel back as
 * text, an empty string meaning none. No state is kept between calls.
 */
#include "linear/encode/gs1_ai.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace qm {

namespace {

using C = Gs1Chars;
using R = Gs1Rule;

// Equal min and max mark a part as fixed; Gs1FixedLength and the splitting in Gs1ValueProblem rely
// on that equality.
constexpr Gs1Part N(int length, R rule = R::kNone) { return {C::kDigits, uint8_t(length), uint8_t(length), rule}; }
// The minimum of 1 makes the part mandatory. Parts that may be left out are written in the table
// as braces with a minimum of 0.
constexpr Gs1Part Nmax(int max) { return {C::kDigits, 1, uint8_t(max), R::kNone}; }
constexpr Gs1Part Xmax(int max) { return {C::kCset82, 1, uint8_t(max), R::kNone}; }

// `digits` is stored apart from the number because leading zeros are lost in it: One(1, 2, ...)
// stands for the text "01", not "1". The unused parts stay zeroed and are skipped through
// part_count.
constexpr Gs1Ai One(int ai, int digits, Gs1Part part, const char* title) {
  return {uint16_t(ai), uint16_t(ai), uint8_t(digits), 1, {part, {}, {}}, title};
}
constexpr Gs1Ai Two(int ai, int digits, Gs1Part a, Gs1Part b, const char* title) {
  return {uint16_t(ai), uint16_t(ai), uint8_t(digits), 2, {a, b, {}}, title};
}
// Sets four digits for every run, so the two-digit run 91 to 99 has to be written out in full at
// the end of the table.
constexpr Gs1Ai Run(int first, int last, Gs1Part part, const char* title) {
  return {uint16_t(first), uint16_t(last), 4, 1, {part, {}, {}}, title};
}
constexpr Gs1Ai RunTwo(int first, int last, Gs1Part a, Gs1Part b, const char* title) {
  return {uint16_t(first), uint16_t(last), 4, 2, {a, b, {}}, title};
}

// The application identifiers of the GS1 General Specifications (section 3), with the format of
// each value. A four-digit run whose last digit is n stands for n decimals (310n) or a sequence
// number (703s).
constexpr Gs1Ai kAis[] = {
    One(0, 2, N(18, R::kCheckDigit), "SSCC"),
    One(1, 2, N(14, R::kCheckDigit), "GTIN"),
    One(2, 2, N(14, R::kCheckDigit), "CONTENT"),
    One(10, 2, Xmax(20), "BATCH/LOT"),
    One(11, 2, N(6, R::kDateDay00), "PROD DATE"),
    One(12, 2, N(6, R::kDateDay00), "DUE DATE"),
    One(13, 2, N(6, R::kDateDay00), "PACK DATE"),
    One(15, 2, N(6, R::kDateDay00), "BEST BEFORE or BEST BY"),
    One(16, 2, N(6, R::kDateDay00), "SELL BY"),
    One(17, 2, N(6, R::kDateDay00), "USE BY or EXPIRY"),
    One(20, 2, N(2), "VARIANT"),
    One(21, 2, Xmax(20), "SERIAL"),
    One(22, 2, Xmax(20), "CPV"),
    One(235, 3, Xmax(28), "TPX"),
    One(240, 3, Xmax(30), "ADDITIONAL ID"),
    One(241, 3, Xmax(30), "CUST. PART No."),
    One(242, 3, Nmax(6), "MTO VARIANT"),
    One(243, 3, Xmax(20), "PCN"),
    One(250, 3, Xmax(30), "SECONDARY SERIAL"),
    One(251, 3, Xmax(30), "REF. TO SOURCE"),
    Two(253, 3, N(13, R::kCheckDigit), {C::kCset82, 0, 17, R::kNone}, "GDTI"),
    One(254, 3, Xmax(20), "GLN EXTENSION COMPONENT"),
    Two(255, 3, N(13, R::kCheckDigit), {C::kDigits, 0, 12, R::kNone}, "GCN"),
    One(30, 2, Nmax(8), "VAR. COUNT"),
    // Trade and logistic measures, six digits with n decimals (n = 0..5).
    Run(3100, 3105, N(6), "NET WEIGHT (kg)"),
    Run(3110, 3115, N(6), "LENGTH (m)"),
    Run(3120, 3125, N(6), "WIDTH (m)"),
    Run(3130, 3135, N(6), "HEIGHT (m)"),
    Run(3140, 3145, N(6), "AREA (m2)"),
    Run(3150, 3155, N(6), "NET VOLUME (l)"),
    Run(3160, 3165, N(6), "NET VOLUME (m3)"),
    Run(3200, 3205, N(6), "NET WEIGHT (lb)"),
    Run(3210, 3215, N(6), "LENGTH (in)"),
    Run(3220, 3225, N(6), "LENGTH (ft)"),
    Run(3230, 3235, N(6), "LENGTH (yd)"),
    Run(3240, 3245, N(6), "WIDTH (in)"),
    Run(3250, 3255, N(6), "WIDTH (ft)"),
    Run(3260, 3265, N(6), "WIDTH (yd)"),
    Run(3270, 3275, N(6), "HEIGHT (in)"),
    Run(3280, 3285, N(6), "HEIGHT (ft)"),
    Run(3290, 3295, N(6), "HEIGHT (yd)"),
    Run(3300, 3305, N(6), "GROSS WEIGHT (kg)"),
    Run(3310, 3315, N(6), "LENGTH (m), log"),
    Run(3320, 3325, N(6), "WIDTH (m), log"),
    Run(3330, 3335, N(6), "HEIGHT (m), log"),
    Run(3340, 3345, N(6), "AREA (m2), log"),
    Run(3350, 3355, N(6), "VOLUME (l), log"),
    Run(3360, 3365, N(6), "VOLUME (m3), log"),
    Run(3370, 3375, N(6), "KG PER m2"),
    Run(3400, 3405, N(6), "GROSS WEIGHT (lb)"),
    Run(3410, 3415, N(6), "LENGTH (in), log"),
    Run(3420, 3425, N(6), "LENGTH (ft), log"),
    Run(3430, 3435, N(6), "LENGTH (yd), log"),
    Run(3440, 3445, N(6), "WIDTH (in), log"),
    Run(3450, 3455, N(6), "WIDTH (ft), log"),
    Run(3460, 3465, N(6), "WIDTH (yd), log"),
    Run(3470, 3475, N(6), "HEIGHT (in), log"),
    Run(3480, 3485, N(6), "HEIGHT (ft), log"),
    Run(3490, 3495, N(6), "HEIGHT (yd), log"),
    Run(3500, 3505, N(6), "AREA (in2)"),
    Run(3510, 3515, N(6), "AREA (ft2)"),
    Run(3520, 3525, N(6), "AREA (yd2)"),
    Run(3530, 3535, N(6), "AREA (in2), log"),
    Run(3540, 3545, N(6), "AREA (ft2), log"),
    Run(3550, 3555, N(6), "AREA (yd2), log"),
    Run(3560, 3565, N(6), "NET WEIGHT (t oz)"),
    Run(3570, 3575, N(6), "NET VOLUME (oz)"),
    Run(3600, 3605, N(6), "NET VOLUME (qt)"),
    Run(3610, 3615, N(6), "NET VOLUME (gal.)"),
    Run(3620, 3625, N(6), "VOLUME (qt), log"),
    Run(3630, 3635, N(6), "VOLUME (gal.), log"),
    Run(3640, 3645, N(6), "VOLUME (in3)"),
    Run(3650, 3655, N(6), "VOLUME (ft3)"),
    Run(3660, 3665, N(6), "VOLUME (yd3)"),
    Run(3670, 3675, N(6), "VOLUME (in3), log"),
    Run(3680, 3685, N(6), "VOLUME (ft3), log"),
    Run(3690, 3695, N(6), "VOLUME (yd3), log"),
    One(37, 2, Nmax(8), "COUNT"),
    // Amounts and prices with n decimals (n = 0..9), in the local currency or in the ISO 4217
    // currency of the first three digits.
    Run(3900, 3909, Nmax(15), "AMOUNT"),
    RunTwo(3910, 3919, N(3, R::kCurrency), Nmax(15), "AMOUNT"),
    Run(3920, 3929, Nmax(15), "PRICE"),
    RunTwo(3930, 3939, N(3, R::kCurrency), Nmax(15), "PRICE"),
    Run(3940, 3943, N(4), "PRCNT OFF"),
    Run(3950, 3955, N(6), "PRICE/UoM"),
    One(400, 3, Xmax(30), "ORDER NUMBER"),
    One(401, 3, Xmax(30), "GINC"),
    One(402, 3, N(17, R::kCheckDigit), "GSIN"),
    One(403, 3, Xmax(30), "ROUTE"),
    One(410, 3, N(13, R::kCheckDigit), "SHIP TO LOC"),
    One(411, 3, N(13, R::kCheckDigit), "BILL TO"),
    One(412, 3, N(13, R::kCheckDigit), "PURCHASE FROM"),
    One(413, 3, N(13, R::kCheckDigit), "SHIP FOR LOC"),
    One(414, 3, N(13, R::kCheckDigit), "LOC No."),
    One(415, 3, N(13, R::kCheckDigit), "PAY TO"),
    One(416, 3, N(13, R::kCheckDigit), "PROD/SERV LOC"),
    One(417, 3, N(13, R::kCheckDigit), "PARTY"),
    One(420, 3, Xmax(20), "SHIP TO POST"),
    Two(421, 3, N(3), Xmax(9), "SHIP TO POST"),
    One(422, 3, N(3), "ORIGIN"),
    Two(423, 3, N(3), {C::kDigits, 0, 12, R::kNone}, "COUNTRY - INITIAL PROCESS."),
    One(424, 3, N(3), "COUNTRY - PROCESS."),
    Two(425, 3, N(3), {C::kDigits, 0, 12, R::kNone}, "COUNTRY - DISASSEMBLY"),
    One(426, 3, N(3), "COUNTRY - FULL PROCESS"),
    One(427, 3, Xmax(3), "ORIGIN SUBDIVISION"),
    One(7001, 4, N(13), "NSN"),
    One(7002, 4, Xmax(30), "MEAT CUT"),
    One(7003, 4, N(10, R::kDateTime), "EXPIRY TIME"),
    One(7004, 4, Nmax(4), "ACTIVE POTENCY"),
    One(7005, 4, Xmax(12), "CATCH AREA"),
    One(7006, 4, N(6, R::kDate), "FIRST FREEZE DATE"),
    Two(7007, 4, N(6, R::kDate), {C::kDigits, 0, 6, R::kDate}, "HARVEST DATE"),
    One(7008, 4, Xmax(3), "AQUATIC SPECIES"),
    One(7009, 4, Xmax(10), "FISHING GEAR TYPE"),
    One(7010, 4, Xmax(2), "PROD METHOD"),
    One(7020, 4, Xmax(20), "REFURB LOT"),
    One(7021, 4, Xmax(20), "FUNC STAT"),
    One(7022, 4, Xmax(20), "REV STAT"),
    One(7023, 4, Xmax(30), "GIAI - ASSEMBLY"),
    RunTwo(7030, 7039, N(3), Xmax(27), "PROCESSOR # s"),
    One(8001, 4, N(14), "DIMENSIONS"),
    One(8002, 4, Xmax(20), "CMT No."),
    Two(8003, 4, N(14, R::kCheckDigit), {C::kCset82, 0, 16, R::kNone}, "GRAI"),
    One(8004, 4, Xmax(30), "GIAI"),
    One(8005, 4, N(6), "PRICE PER UNIT"),
    Two(8006, 4, N(14, R::kCheckDigit), N(4), "ITIP"),
    One(8007, 4, Xmax(34), "IBAN"),
    Two(8008, 4, N(8), {C::kDigits, 0, 4, R::kNone}, "PROD TIME"),
    One(8010, 4, {C::kCset39, 1, 30, R::kNone}, "CPID"),
    One(8011, 4, Nmax(12), "CPID SERIAL"),
    One(8012, 4, Xmax(20), "VERSION"),
    One(8013, 4, Xmax(25), "GMN"),
    One(8017, 4, N(18, R::kCheckDigit), "GSRN - PROVIDER"),
    One(8018, 4, N(18, R::kCheckDigit), "GSRN - RECIPIENT"),
    One(8019, 4, Nmax(10), "SRIN"),
    One(8020, 4, Xmax(25), "REF No."),
    Two(8026, 4, N(14, R::kCheckDigit), N(4), "ITIP CONTENT"),
    One(8110, 4, Xmax(70), "-"),
    One(8111, 4, N(4), "POINTS"),
    One(8112, 4, Xmax(70), "-"),
    One(8200, 4, Xmax(70), "PRODUCT URL"),
    One(90, 2, Xmax(30), "INTERNAL"),
    {91, 99, 2, 1, {Xmax(90), {}, {}}, "INTERNAL"},
};

// ISO 4217 numeric codes of the currencies and funds of the standard's list.
constexpr uint16_t kIso4217[] = {
    8,   12,  32,  36,  44,  48,  50,  51,  52,  60,  64,  68,  72,  84,  90,  96,  104, 108, 116, 124, 132,
    136, 144, 152, 156, 170, 174, 188, 191, 192, 203, 208, 214, 222, 230, 232, 238, 242, 262, 270, 292, 320,
    324, 328, 332, 340, 344, 348, 352, 356, 360, 364, 368, 376, 388, 392, 398, 400, 404, 408, 410, 414, 417,
    418, 422, 426, 430, 434, 446, 454, 458, 462, 480, 484, 496, 498, 504, 512, 516, 524, 532, 533, 548, 554,
    558, 566, 578, 586, 590, 598, 600, 604, 608, 634, 643, 646, 654, 682, 690, 694, 702, 704, 706, 710, 728,
    748, 752, 756, 760, 764, 776, 780, 784, 788, 800, 807, 818, 826, 834, 840, 858, 860, 882, 886, 901, 925,
    926, 927, 928, 929, 930, 931, 932, 933, 934, 936, 938, 940, 941, 943, 944, 946, 947, 948, 949, 950, 951,
    952, 953, 955, 956, 957, 958, 959, 960, 961, 962, 963, 964, 965, 967, 968, 969, 970, 971, 972, 973, 975,
    976, 977, 978, 979, 980, 981, 984, 985, 986, 990, 994, 997, 999,
};

// The first two digits of the AIs whose values have a predefined length: no separator follows
// them.
constexpr const char* kPredefined[] = {"00", "01", "02", "03", "04", "11", "12", "13", "14", "15", "16",
                                       "17", "18", "19", "20", "31", "32", "33", "34", "35", "36", "41"};

// Ends a variable-length value in the form without parentheses. It is in none of the three
// character sets, so it can't be part of a valid value.
constexpr char kGroupSeparator = '\x1D';

// A plain range comparison, so the result depends on no locale and bytes above 0x7F are simply not
// digits.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True for an empty view as well, so callers check the length themselves.
bool AllDigits(std::string_view s) { return std::all_of(s.begin(), s.end(), IsDigit); }

// The GS1 82-character set (ISO/IEC 646 invariant characters).
bool InCset82(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c)) return true;
  // strchr also finds the terminating zero of its string, so a NUL character would count as a
  // member without the second test. The 20 signs here and the 62 letters and digits make up the
  // 82.
  return std::strchr("!\"%&'()*+,-./:;<=>?_", c) != nullptr && c != '\0';
}

// Capitals only: 26 letters, 10 digits and 3 signs give the 39 characters, and a lowercase letter
// is refused.
bool InCset39(char c) { return (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '#' || c == '-' || c == '/'; }

// Expects digits only, since it subtracts '0' without a test. Callers in this file pass at most
// four digits, far from overflowing an int.
int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// `month` must be 1 to 12, as it indexes the array; IsGs1Date tests that first. The year matters
// for February alone: 2000 is a leap year by the 400 rule, 2100 is not.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Output beyond 255 characters is cut off, not overrun, because vsnprintf is given the buffer
// size. Keep text of unbounded length, such as a whole value, out of these messages.
std::string Printf(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

const char* CharsName(Gs1Chars chars) {
  switch (chars) {
    case C::kDigits: return "digits only";
    case C::kCset82: return "only characters of the GS1 82-character set";
    case C::kCset39: return "only characters of the GS1 39-character set (A-Z, 0-9, # - /)";
  }
  return "";
}

// An empty part passes, which lets an optional second part be left out.
bool CharsKept(Gs1Chars chars, std::string_view s) {
  for (char c : s) {
    if (chars == C::kDigits && !IsDigit(c)) return false;
    if (chars == C::kCset82 && !InCset82(c)) return false;
    if (chars == C::kCset39 && !InCset39(c)) return false;
  }
  return true;
}

// Expects `s` to be cut to the part's length already. The character test has to come first: the
// rules below do arithmetic on the characters as digits.
std::string PartProblem(const Gs1Part& part, std::string_view s) {
  if (!CharsKept(part.chars, s)) return std::string("takes ") + CharsName(part.chars);
  switch (part.rule) {
    case R::kNone: break;
    case R::kCheckDigit: {
      // `s` can't be empty here: the parts with this rule all have a fixed length, and
      // Gs1ValueProblem has checked the total by now. A new row with this rule needs a minimum of
      // at least 1.
      const char right = Gs1CheckDigitOf(s.substr(0, s.size() - 1));
      if (s.back() != right) return Printf("check digit %c is wrong, the right one is %c", s.back(), right);
      break;
    }
    case R::kDate:
    case R::kDateDay00:
      // An empty part is accepted for the optional end date of 7007. A partly filled one, say
      // three digits, passes the length check but fails in IsGs1Date, which wants exactly six.
      if (!s.empty() && !IsGs1Date(s, part.rule == R::kDateDay00)) return "not a real date (YYMMDD)";
      break;
    case R::kDateTime:
      // The part is fixed at ten digits, so the substrings are in range. Day 00 is refused here,
      // and the time runs from 0000 to 2359.
      if (!IsGs1Date(s.substr(0, 6), false) || Number(s.substr(6, 2)) > 23 || Number(s.substr(8, 2)) > 59)
        return "not a real date and time (YYMMDDHHMM)";
      break;
    case R::kCurrency:
      // The precision argument bounds the print, because a string_view has no terminating zero.
      if (!IsIso4217Numeric(s)) return Printf("%.*s is not an ISO 4217 numeric currency code", int(s.size()), s.data());
      break;
  }
  return "";
}

// Examples: 01 gives "exactly 14 digits", 10 gives "at most 20 characters", and 421, with parts of
// 3 and 1 to 9, gives "4 to 12 characters". Values of two parts are counted in characters even
// when both parts are digits.
std::string LengthText(const Gs1Ai& ai) {
  const size_t max = Gs1MaxLength(ai);
  const char* what = ai.parts[0].chars == C::kDigits && ai.part_count == 1 ? "digits" : "characters";
  if (Gs1FixedLength(ai)) return Printf("exactly %zu %s", max, what);
  size_t min = 0;
  for (int i = 0; i < ai.part_count; ++i) min += ai.parts[i].min;
  return min > 1 ? Printf("%zu to %zu %s", min, max, what) : Printf("at most %zu %s", max, what);
}

}  // namespace

// The rows are constants with static lifetime, so pointers to them, including those from
// FindGs1Ai, stay valid and are not to be freed.
const Gs1Ai* Gs1AiTableBegin() { return std::begin(kAis); }
const Gs1Ai* Gs1AiTableEnd() { return std::end(kAis); }

// Weights alternate 3, 1, 3 from the right, so the result doesn't depend on how long the key is.
// The input must be digits without the check digit itself.
char Gs1CheckDigitOf(std::string_view digits) {
  int sum = 0;
  for (size_t i = 0; i < digits.size(); ++i) {
    const int d = digits[digits.size() - 1 - i] - '0';
    sum += i % 2 == 0 ? 3 * d : d;
  }
  // For "1234567" the sum is 21+6+15+4+9+2+3 = 60. The inner remainder is 0 and gives 10, which
  // the outer remainder turns into '0'.
  return char('0' + (10 - sum % 10) % 10);
}

// Leaves `*ai_length` untouched when nothing matches.
const Gs1Ai* FindGs1Ai(std::string_view text, size_t* ai_length) {
  // The first match is the only one, because no AI in the table is the beginning of a longer one.
  // A new row must keep that so, or the order of the rows starts to matter.
  for (const Gs1Ai& ai : kAis) {
    // The size test comes first so that a short text is never read as a shorter number: "1"
    // doesn't match 01.
    if (text.size() < ai.digits || !AllDigits(text.substr(0, ai.digits))) continue;
    const int n = Number(text.substr(0, ai.digits));
    if (n >= ai.first && n <= ai.last) {
      *ai_length = ai.digits;
      return &ai;
    }
  }
  return nullptr;
}

size_t Gs1MaxLength(const Gs1Ai& ai) {
  size_t n = 0;
  for (int i = 0; i < ai.part_count; ++i) n += ai.parts[i].max;
  return n;
}

// Fixed only if each part is: 8006 (14 and 4 digits) is, 8003 (14 digits and up to 16 characters)
// is not.
bool Gs1FixedLength(const Gs1Ai& ai) {
  for (int i = 0; i < ai.part_count; ++i)
    if (ai.parts[i].min != ai.parts[i].max) return false;
  return true;
}

// Not the same question as Gs1FixedLength: 402 takes exactly 17 digits, yet "40" is not in the
// list.
bool Gs1PredefinedLength(std::string_view ai) {
  if (ai.size() < 2) return false;
  for (const char* p : kPredefined)
    if (ai.substr(0, 2) == p) return true;
  return false;
}

bool IsIso4217Numeric(std::string_view code) {
  // The size test keeps "8" out while "008" is looked up as 8.
  if (code.size() != 3 || !AllDigits(code)) return false;
  // The binary search needs kIso4217 in ascending order, so a new code has to go in its sorted
  // place.
  return std::binary_search(std::begin(kIso4217), std::end(kIso4217), uint16_t(Number(code)));
}

bool IsGs1Date(std::string_view s, bool day00, int this_year) {
  if (s.size() != 6 || !AllDigits(s)) return false;
  const int yy = Number(s.substr(0, 2)), month = Number(s.substr(2, 2)), day = Number(s.substr(4, 2));
  if (month < 1 || month > 12) return false;
  // Day 00 is settled before the century is worked out, since no month length is needed for it.
  if (day == 0) return day00;
  // The century: the year closest to this one, up to 49 years ahead and 50 back.
  int year = this_year / 100 * 100 + yy;
  // With 2027 as this year, 76 stays 2076 (49 ahead), while 77 would be 50 ahead and becomes 1977.
  if (year - this_year > 49) year -= 100;
  // Takes effect when this year is late in its century: seen from 2080, 10 starts as 2010, 70
  // years back, and becomes 2110.
  if (this_year - year > 50) year += 100;
  return day <= DaysInMonth(year, month);
}

std::string Gs1ValueProblem(std::string_view ai_digits, std::string_view value) {
  size_t ai_length = 0;
  const Gs1Ai* ai = FindGs1Ai(ai_digits, &ai_length);
  // FindGs1Ai matches a beginning, so "011" would pass as 01; comparing the lengths demands that
  // the whole text be the AI.
  if (ai == nullptr || ai_length != ai_digits.size()) return "not an application identifier of the GS1 standard";
  const size_t max = Gs1MaxLength(*ai);
  size_t min = 0;
  for (int i = 0; i < ai->part_count; ++i) min += ai->parts[i].min;
  if (value.empty()) return "empty value, the AI takes " + LengthText(*ai);
  // Checking the total first guarantees that a fixed part is complete and that the cuts below stay
  // inside the value.
  if (value.size() < min || value.size() > max) return "takes " + LengthText(*ai);
  size_t at = 0;
  for (int i = 0; i < ai->part_count; ++i) {
    const Gs1Part& part = ai->parts[i];
    // A fixed part takes its full length and a variable one takes what is left. For 421 with
    // "276AB12" the parts are "276" and "AB12". This works because a variable part is always the
    // last in its row.
    const size_t length = part.min == part.max ? part.max : std::min<size_t>(part.max, value.size() - at);
    const std::string problem = PartProblem(part, value.substr(at, length));
    if (!problem.empty()) return problem;
    at += length;
  }
  return "";
}

// Both pointers must be valid. On failure `elements` still holds the elements accepted before the
// faulty one.
bool CheckGs1ElementString(std::string_view text, std::vector<Gs1Element>* elements, std::string* problem) {
  elements->clear();
  problem->clear();
  // The first character decides the form for the whole text; the two can't be mixed.
  const bool bracketed = !text.empty() && text[0] == '(';
  size_t i = 0;
  while (i < text.size()) {
    Gs1Element e;
    const Gs1Ai* ai = nullptr;
    if (bracketed) {
      const size_t close = text.find(')', i);
      if (text[i] != '(' || close == std::string_view::npos) {
        *problem = "not an element string: an AI in parentheses expected at \"" + std::string(text.substr(i)) + "\"";
        return false;
      }
      e.ai = std::string(text.substr(i + 1, close - i - 1));
      size_t length = 0;
      ai = FindGs1Ai(e.ai, &length);
      // The text between the parentheses must be one AI exactly, not merely begin with one.
      if (ai == nullptr || length != e.ai.size()) {
        *problem = "AI (" + e.ai + "): not an application identifier of the GS1 standard";
        return false;
      }
      // The value runs to the next '(' or to the end, so each further round starts on an opening
      // parenthesis.
      const size_t next = text.find('(', close + 1);
      const size_t end = next == std::string_view::npos ? text.size() : next;
      e.value = std::string(text.substr(close + 1, end - close - 1));
      i = end;
    } else {
      size_t length = 0;
      ai = FindGs1Ai(text.substr(i), &length);
      if (ai == nullptr) {
        *problem = "no application identifier of the GS1 standard at \"" + std::string(text.substr(i, 4)) + "\"";
        return false;
      }
      e.ai = std::string(text.substr(i, length));
      i += length;
      if (Gs1FixedLength(*ai)) {
        // Takes what is left if the text ends early; Gs1ValueProblem then reports the wrong
        // length.
        e.value = std::string(text.substr(i, std::min(Gs1MaxLength(*ai), text.size() - i)));
      } else {
        const size_t gs = text.find(kGroupSeparator, i);
        e.value = std::string(text.substr(i, (gs == std::string_view::npos ? text.size() : gs) - i));
      }
      i += e.value.size();
      // One separator is skipped after any value, a fixed one included. In "10ABC", separator,
      // "17270228", the value "ABC" ends at index 5, the separator is passed, and AI 17 is read
      // from index 6.
      if (i < text.size() && text[i] == kGroupSeparator) ++i;
    }
    // Runs before the element is stored, so `elements` only ever receives values that keep their
    // AI's format.
    const std::string rule = Gs1ValueProblem(e.ai, e.value);
    if (!rule.empty()) {
      *problem = "AI (" + e.ai + ") " + e.value + ": " + rule;
      return false;
    }
    elements->push_back(std::move(e));
  }
  // Reached with nothing stored only when the text itself is empty, since each completed round
  // adds an element.
  if (elements->empty()) {
    *problem = "empty element string";
    return false;
  }
  return true;
}

}  // namespace qm
