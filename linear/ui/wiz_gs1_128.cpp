#include "linear/ui/wiz_gs1_128.h"

#include <cstring>

#include "common/text_field.h"

namespace qm {

namespace {

// "※CODE-C 以外の数字は推奨されない事があります。\r数字は２文字単位(識別子を含み４文字以上)で指定して下さい。"
constexpr const char* kDigitsOutsideSetC =
    "\x81\xA6" "CODE-C \x88\xC8\x8AO\x82\xCC\x90\x94\x8E\x9A\x82\xCD\x90\x84\x8F\xA7\x82\xB3\x82\xEA\x82\xC8\x82\xA2"
    "\x8E\x96\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81" "B\r"
    "\x90\x94\x8E\x9A\x82\xCD\x82Q\x95\xB6\x8E\x9A\x92P\x88\xCA(\x8E\xAF\x95\xCA\x8Eq\x82\xF0\x8A\xDC\x82\xDD\x82S"
    "\x95\xB6\x8E\x9A\x88\xC8\x8F\xE3)\x82\xC5\x8Ew\x92\xE8\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81" "B";
// "※データが長すぎます。ロット番号・シリアル番号を短くして下さい。"
constexpr const char* kDataTooLong =
    "\x81\xA6\x83" "f\x81[\x83^\x82\xAA\x92\xB7\x82\xB7\x82\xAC\x82\xDC\x82\xB7\x81" "B"
    "\x83\x8D\x83" "b\x83g\x94\xD4\x8D\x86\x81" "E\x83V\x83\x8A\x83" "A\x83\x8B\x94\xD4\x8D\x86\x82\xF0\x92Z\x82\xAD"
    "\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2\x81" "B";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(const char* text) {
  for (; *text != '\0'; ++text)
    if (!IsDigit(*text)) return false;
  return true;
}

bool IsOdd(size_t n) { return n % 2 == 1; }

// One character in set B, escaped where the manual form would read it otherwise.
void AppendSetB(std::string& out, char c) {
  if (c == '[' || c == '\\') {
    out += Format("\\x%02X", static_cast<unsigned char>(c));
  } else {
    out += c;
  }
}

bool FourDigitsAt(const std::string& s, size_t i) {
  if (i + 4 > s.size()) return false;
  for (size_t k = i; k < i + 4; ++k)
    if (!IsDigit(s[k])) return false;
  return true;
}

// The composed parts of the element string: what goes into the symbol, what is printed, the
// code set in effect at the end of the encoded part, and the head form.
struct MedicalParts {
  std::string encoded, printed;
  char set = 'C';
  bool head_in_set_b = false;
};

void AddExpiry(const QuillmarkSettings& s, MedicalParts& p) {
  if (s.WIZ_EAN_MEDICAL_VALIDITY[0] == '\0') return;
  const Digits date = NormalizeDigits(s.WIZ_EAN_MEDICAL_VALIDITY, 6);
  p.encoded += std::string("17") + date.text;
  p.printed += std::string("(17)") + date.text;
}

// AI 30 has a variable length: FNC1 ends it when a lot or serial follows. An odd part is paired up
// by the head's leading "0" in set B.
void AddQuantity(const QuillmarkSettings& s, MedicalParts& p) {
  if (s.WIZ_EAN_MEDICAL_PARTS[0] == '\0') return;
  Digits quantity = NormalizeDigits(s.WIZ_EAN_MEDICAL_PARTS, 0);
  if (quantity.text[0] == '\0') CopyTextField(quantity.text, "0");
  const std::string part = std::string("30") + quantity.text;
  p.head_in_set_b = IsOdd(part.size());
  p.encoded += part;
  if (s.WIZ_EAN_MEDICAL_LOT[0] != '\0' || s.WIZ_EAN_MEDICAL_SERIAL[0] != '\0') p.encoded += "[F1]";
  p.printed += std::string("(30)") + quantity.text;
}

// The lot starts in set C: an odd digit count puts the AI's "1" alone in set B.
void AddLot(const QuillmarkSettings& s, MedicalParts& p) {
  const char* lot = s.WIZ_EAN_MEDICAL_LOT;
  if (lot[0] == '\0') return;
  if (!AllDigits(lot))
    p.encoded += CodeSetPass(std::string("10") + lot, &p.set);
  else if (IsOdd(std::strlen(lot)))
    p.encoded += std::string("[CB]1[CC]0") + lot;
  else
    p.encoded += std::string("10") + lot;
  if (s.WIZ_EAN_MEDICAL_SERIAL[0] != '\0') p.encoded += "[F1]";
  p.printed += std::string("(10)") + lot;
}

// A numeric serial pairs up from whichever set the lot left: one AI digit goes in set B when the
// count is odd.
void AddSerial(const QuillmarkSettings& s, MedicalParts& p) {
  const char* serial = s.WIZ_EAN_MEDICAL_SERIAL;
  if (serial[0] == '\0') return;
  if (!AllDigits(serial)) {
    p.encoded += CodeSetPass(std::string("21") + serial, &p.set);
  } else {
    const bool odd = IsOdd(std::strlen(serial));
    const char* lead = p.set == 'C' ? (odd ? "[CB]2[CC]1" : "21") : (odd ? "2[CC]1" : "[CC]21");
    p.encoded += std::string(lead) + serial;
    p.set = 'C';
  }
  p.printed += std::string("(21)") + serial;
}

// The head: FNC1 and AI 01 with its 14 digits, then the parts. In the set-B form the leading "0"
// shifts the pairing so that everything up to the end of AI 30 pairs up in set C.
std::string GtinDigits(const GtinPart& g) {
  return Format("%1.1d%s%s%c", g.indicator, g.company, g.item, g.check);
}
std::string MedicalEncoded(const GtinPart& g, const MedicalParts& p) {
  return (p.head_in_set_b ? "[CB][F1]0[CC]1" : "[CC][F1]01") + GtinDigits(g) + p.encoded;
}
std::string MedicalPrinted(const GtinPart& g, const MedicalParts& p) { return "(01)" + GtinDigits(g) + p.printed; }

}  // namespace

std::string CodeSetPass(const std::string& text, char* set) {
  std::string kept;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 127) kept += c;
  std::string out;
  for (size_t i = 0; i < kept.size();) {
    if (*set == 'C' && IsDigit(kept[i]) && i + 1 < kept.size() && IsDigit(kept[i + 1])) {
      out.append(kept, i, 2);
      i += 2;
    } else if (*set != 'C' && FourDigitsAt(kept, i)) {
      out += "[CC]";
      out.append(kept, i, 2);
      *set = 'C';
      i += 2;
    } else {
      if (*set != 'B') out += "[CB]";
      *set = 'B';
      AppendSetB(out, kept[i++]);
    }
  }
  return out;
}

bool HasDigitOutsideSetC(const std::string& encoded) {
  char set = 'C';
  for (size_t i = 0; i < encoded.size();) {
    if (encoded[i] == '[' && i + 3 < encoded.size() && encoded[i + 3] == ']') {
      if (encoded[i + 1] == 'C') set = encoded[i + 2];
      i += 4;
    } else if (encoded[i] == '\\' && i + 1 < encoded.size() && encoded[i + 1] == 'x') {
      i += 4;  // an escaped character, never a digit
    } else {
      if (IsDigit(encoded[i]) && set != 'C') return true;
      ++i;
    }
  }
  return false;
}

WizardOutcome ComposeSscc(QuillmarkSettings& s) {
  WizardOutcome outcome{};
  const int extension = NonNegativeMod(s.WIZ_EAN_SSCC_PACKAGE, 10);
  const Digits prefix = NormalizeDigits(s.WIZ_EAN_SSCC_MAKER, 7);
  const Digits serial = NormalizeDigits(s.WIZ_EAN_SSCC_CONTAINER, 9);
  const std::string body = Format("%1.1d%s%s", extension, prefix.text, serial.text);
  const char check = GS1CheckDigit(body.c_str());
  // FNC1 and AI 00 in set C; the printed line spaces the parts apart.
  const std::string data = Format("[CC][F1]00%s%c\\t(00) %1.1d %s %s %c", body.c_str(), check, extension,
                                  prefix.text, serial.text, check);
  CopyTextField(s.wizard_data_text, data.c_str());
  CopyTextField(s.wizard_option_text, s.WIZ_EAN_SSCC_OPTION);
  SetOutcomeText(outcome.result_text, data.c_str());
  outcome.can_place = true;
  return outcome;
}

WizardOutcome ComposeMedical(QuillmarkSettings& s) {
  WizardOutcome outcome{};
  const GtinPart gtin = ComposeGtinPart(s.WIZ_EAN_MEDICAL_PACKAGE, s.WIZ_EAN_MEDICAL_MAKER, s.WIZ_EAN_MEDICAL_ITEMCD);
  SetDigitLabel(outcome, gtin.item_digits);
  MedicalParts parts;
  AddExpiry(s, parts);
  AddQuantity(s, parts);
  AddLot(s, parts);
  AddSerial(s, parts);
  const std::string encoded = MedicalEncoded(gtin, parts);
  const std::string data = encoded + "\\t" + MedicalPrinted(gtin, parts);
  s.wizard_data_text[0] = s.wizard_option_text[0] = '\0';
  if (data.size() >= sizeof s.wizard_data_text) {
    // Cut, the data text would lose its printed line or, worse, part of the encoded data.
    SetOutcomeText(outcome.warning_text, kDataTooLong);
    return outcome;
  }
  CopyTextField(s.wizard_data_text, data.c_str());
  CopyTextField(s.wizard_option_text, s.WIZ_EAN_MEDICAL_OPTION);
  SetOutcomeText(outcome.result_text, data.c_str());
  if (HasDigitOutsideSetC(encoded)) SetOutcomeText(outcome.warning_text, kDigitsOutsideSetC);
  outcome.can_place = true;
  return outcome;
}

}  // namespace qm
