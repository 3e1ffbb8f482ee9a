/*
 * Picks the carry test for a symbology: digit-only types and the spaced ITF form are scanned here,
 * the other listed types by their family's own function.
 */
#include "linear/encode/data_characters.h"

#include "linear/encode/bar_symbol.h"

namespace qm {

namespace {

int FirstNonDigit(const char* data, int length) {
  for (int i = 0; i < length; ++i)
    if (!IsDataDigit(data[i])) return i;
  return -1;
}

// ITF logistics symbols take spaces between the digit groups.
int FirstNonDigitOrSpace(const char* data, int length) {
  for (int i = 0; i < length; ++i)
    if (!IsDataDigit(data[i]) && data[i] != ' ') return i;
  return -1;
}

}  // namespace

int FirstUncarriedCharacter(int type, const char* data, int length) {
  // Nothing to refuse in a null or empty text; the tests below thus get a non-null pointer and a
  // length of at least 1.
  if (data == nullptr || length <= 0) return -1;
  switch (type) {
    case Jan13: case Jan8: case JanPublication: case UpcA: case UpcE: case AddOn5:
    case Industrial2of5: case Iata2of5Fixed17: case Iata2of5: case Matrix2of5: case Itf: case Weighted2of5:
      return FirstNonDigit(data, length);
    // "12 34" passes here, while Itf above returns 2 for it.
    case ItfLogistics: return FirstNonDigitOrSpace(data, length);
    case Nw7: return Nw7FirstUncarried(data, length);
    case Code39: return Code39FirstUncarried(data, length);
    case Code11: return Code11FirstUncarried(data, length);
    case Code93: return Code93FirstUncarried(data, length);
    case Code128: case Gs1_128: return Code128FirstUncarried(data, length);
    case JapanPostCustomer: return JapanPostFirstUncarried(data, length);
    case DataBarExpanded: return DataBarExpandedFirstUncarried(data, length);
    case DataBarOmni: case DataBarLimited: case DataBarTruncated: case DataBarStacked: case DataBarStackedOmni:
      // A leading "(01)" is skipped but still counted in the position: "(01)12x" gives 6.
      return DataBarItemFirstUncarried(data, length);
    // A new type without a case lands here, its text unchecked.
    default: return -1;
  }
}

}  // namespace qm
