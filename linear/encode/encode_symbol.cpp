#include "linear/encode/bar_symbol.h"

#include <cstring>

namespace qm {

// Placeholder sizing and dispatch; replaced by the full sizing table and height retry.
int SizeSymbol(int, BarSymbol& symbol, double el_size_ratio, double, int, int, int, const double*,
               double, int, double, double, int, double, const double*) {
  std::memset(&symbol, 0, sizeof symbol);
  symbol.el_size_ratio = static_cast<float>(el_size_ratio);
  return 0;
}

int EncodeSymbol(const char* data_text, const char*, int type, int, BarSymbol& symbol) {
  switch (type) {
    case Jan13: case Jan8: case JanPublication: case UpcA: case UpcE: case AddOn5:
      EncodeJanUpc(data_text, type, symbol); break;
    case Industrial2of5: case Iata2of5Fixed17: case Iata2of5: case Matrix2of5: case Itf: case Weighted2of5:
      EncodeTwoOfFive(data_text, type, symbol); break;
    case ItfLogistics: EncodeItfLogistics(data_text, symbol); break;
    case Nw7: EncodeNw7(data_text, symbol); break;
    case Code39: EncodeCode39(data_text, symbol); break;
    case Code11: EncodeCode11(data_text, symbol); break;
    case Code93: EncodeCode93(data_text, symbol); break;
    case Code128: case Gs1_128: EncodeCode128(data_text, type, symbol); break;
    case JapanPostCustomer: EncodeJapanPost(data_text, symbol); break;
    case DataBarOmni: case DataBarLimited: case DataBarExpanded: case DataBarTruncated:
    case DataBarStacked: case DataBarStackedOmni:
      EncodeDataBar(data_text, type, symbol); break;
    default: break;
  }
  if (symbol.overflowed) {
    symbol.bar_count = 0;
    symbol.glyph_count = 0;
  }
  return 0;
}

}  // namespace qm
