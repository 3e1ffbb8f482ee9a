#include "linear/ui/wiz_gs1_128.h"

#include <cstring>

#include "common/text_field.h"
#include "common/text_items.h"
#include "linear/encode/gs1_ai.h"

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

constexpr int kMaxLotCharacters = 20;       // AI 10 and AI 21
constexpr size_t kGs1_128MaxData = 48;      // data characters of one GS1-128 symbol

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

// The medical wizard's optional elements as checked: empty when not encoded.
struct MedicalInputs {
  std::string expiry, quantity, lot, serial;
};

void AddExpiry(const MedicalInputs& in, MedicalParts& p) {
  if (in.expiry.empty()) return;
  p.encoded += "17" + in.expiry;
  p.printed += "(17)" + in.expiry;
}

// AI 30 has a variable length: FNC1 ends it when a lot or serial follows. An odd part is paired up
// by the head's leading "0" in set B.
void AddQuantity(const MedicalInputs& in, MedicalParts& p) {
  if (in.quantity.empty()) return;
  const std::string part = "30" + in.quantity;
  p.head_in_set_b = IsOdd(part.size());
  p.encoded += part;
  if (!in.lot.empty() || !in.serial.empty()) p.encoded += "[F1]";
  p.printed += "(30)" + in.quantity;
}

// The lot starts in set C: an odd digit count puts the AI's "1" alone in set B.
void AddLot(const MedicalInputs& in, MedicalParts& p) {
  const char* lot = in.lot.c_str();
  if (lot[0] == '\0') return;
  if (!AllDigits(lot))
    p.encoded += CodeSetPass(std::string("10") + lot, &p.set);
  else if (IsOdd(std::strlen(lot)))
    p.encoded += std::string("[CB]1[CC]0") + lot;
  else
    p.encoded += std::string("10") + lot;
  if (!in.serial.empty()) p.encoded += "[F1]";
  p.printed += std::string("(10)") + lot;
}

// A numeric serial pairs up from whichever set the lot left: one AI digit goes in set B when the
// count is odd.
void AddSerial(const MedicalInputs& in, MedicalParts& p) {
  const char* serial = in.serial.c_str();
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
std::string MedicalEncoded(const std::string& gtin, const MedicalParts& p) {
  return (p.head_in_set_b ? "[CB][F1]0[CC]1" : "[CC][F1]01") + gtin + p.encoded;
}
std::string MedicalPrinted(const std::string& gtin, const MedicalParts& p) { return "(01)" + gtin + p.printed; }

// A lot or serial number: at most 20 characters of the GS1 82-character set, as typed (full-width
// letters and digits taken as ASCII).
bool ReadGs1Text(WizardOutcome& outcome, const char* field, const char* text, const char* ai, std::string* out) {
  *out = AsciiFromFullWidth(text);
  if (out->empty()) return true;
  for (size_t i = 0; i < out->size(); ++i) {
    const std::string one(1, (*out)[i]);
    if (Gs1ValueProblem(ai, one).empty()) continue;
    const bool pair = IsShiftJisLeadByte(static_cast<unsigned char>((*out)[i])) && i + 1 < out->size();
    const std::string shown = Utf8FromShiftJis(out->c_str() + i, pair ? 2 : 1, false);
    return Refuse(outcome, field, "「%s」は使えません（GS1の82文字セットの文字で入力して下さい）",
                  "'%s' is not in the GS1 82-character set", shown.c_str());
  }
  if (!Gs1ValueProblem(ai, *out).empty())
    return Refuse(outcome, field, "%1$d文字以内で入力して下さい（%2$zu文字です）",
                  "takes at most %1$d characters (%2$zu typed)", kMaxLotCharacters, out->size());
  return true;
}

// The optional elements, each to its AI: expiry a real date YYMMDD (day 00 for a month alone),
// quantity up to 8 digits, lot and serial number up to 20 characters.
bool ReadMedicalInputs(WizardOutcome& outcome, const QuillmarkSettings& s, MedicalInputs* in) {
  if (s.WIZ_EAN_MEDICAL_VALIDITY[0] != '\0') {
    if (!ReadDigitsField(outcome, "WIZ_EAN_MEDICAL_VALIDITY", s.WIZ_EAN_MEDICAL_VALIDITY, 6, 6, &in->expiry))
      return false;
    if (!IsGs1Date(in->expiry, true))
      return Refuse(outcome, "WIZ_EAN_MEDICAL_VALIDITY",
                    "%s は実在する日付ではありません（YYMMDD、日が無ければ00）",
                    "%s is not a real date (YYMMDD, day 00 for a month alone)", in->expiry.c_str());
  }
  if (s.WIZ_EAN_MEDICAL_PARTS[0] != '\0' &&
      !ReadDigitsField(outcome, "WIZ_EAN_MEDICAL_PARTS", s.WIZ_EAN_MEDICAL_PARTS, 1, 8, &in->quantity))
    return false;
  return ReadGs1Text(outcome, "WIZ_EAN_MEDICAL_LOT", s.WIZ_EAN_MEDICAL_LOT, "10", &in->lot) &&
         ReadGs1Text(outcome, "WIZ_EAN_MEDICAL_SERIAL", s.WIZ_EAN_MEDICAL_SERIAL, "21", &in->serial);
}

// Data characters of the element strings as GS1-128 carries them: AIs and values, and a
// separator after each variable-length value that another follows.
size_t Gs1_128DataCharacters(const MedicalInputs& in) {
  size_t n = 16;
  if (!in.expiry.empty()) n += 8;
  if (!in.quantity.empty()) n += 2 + in.quantity.size() + (!in.lot.empty() || !in.serial.empty() ? 1 : 0);
  if (!in.lot.empty()) n += 2 + in.lot.size() + (!in.serial.empty() ? 1 : 0);
  if (!in.serial.empty()) n += 2 + in.serial.size();
  return n;
}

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
  const std::string extension = Format("%1.1d", NonNegativeMod(s.WIZ_EAN_SSCC_PACKAGE, 10));
  // Extension digit, company prefix and serial reference make 17 digits, then the check digit.
  GtinFields f;
  if (!ReadGtinFields(outcome, extension.c_str(), "WIZ_EAN_SSCC_MAKER", s.WIZ_EAN_SSCC_MAKER, "WIZ_EAN_SSCC_CONTAINER",
                      s.WIZ_EAN_SSCC_CONTAINER, 16, &f))
    return outcome;
  // FNC1 and AI 00 in set C; the printed line spaces the parts apart.
  const std::string body = extension + f.prefix + f.item;
  const std::string data = Format("[CC][F1]00%s%c\\t(00) %s %s %s %c", body.c_str(), f.check, extension.c_str(),
                                  f.prefix.c_str(), f.item.c_str(), f.check);
  CopyTextField(s.wizard_data_text, data.c_str());
  CopyTextField(s.wizard_option_text, s.WIZ_EAN_SSCC_OPTION);
  SetOutcomeText(outcome.result_text, data.c_str());
  outcome.can_place = true;
  return outcome;
}

WizardOutcome ComposeMedical(QuillmarkSettings& s) {
  WizardOutcome outcome{};
  s.wizard_data_text[0] = s.wizard_option_text[0] = '\0';
  const std::string indicator = Format("%1.1d", NonNegativeMod(s.WIZ_EAN_MEDICAL_PACKAGE, 10));
  GtinFields f;
  const bool gtin_ok = ReadGtinFields(outcome, indicator.c_str(), "WIZ_EAN_MEDICAL_MAKER", s.WIZ_EAN_MEDICAL_MAKER,
                                      "WIZ_EAN_MEDICAL_ITEMCD", s.WIZ_EAN_MEDICAL_ITEMCD, 12, &f);
  SetDigitLabel(outcome, f.item_digits);
  MedicalInputs in;
  if (!gtin_ok || !ReadMedicalInputs(outcome, s, &in)) return outcome;
  if (const size_t n = Gs1_128DataCharacters(in); n > kGs1_128MaxData) {
    const char* field = !in.serial.empty() ? "WIZ_EAN_MEDICAL_SERIAL" : !in.lot.empty() ? "WIZ_EAN_MEDICAL_LOT"
                                                                                        : "WIZ_EAN_MEDICAL_PARTS";
    Refuse(outcome, field, "GS1-128のデータは%1$zu文字までです（%2$zu文字になります）",
           "a GS1-128 symbol takes at most %1$zu data characters (%2$zu with this)", kGs1_128MaxData, n);
    return outcome;
  }
  const std::string gtin = indicator + f.prefix + f.item + f.check;
  MedicalParts parts;
  AddExpiry(in, parts);
  AddQuantity(in, parts);
  AddLot(in, parts);
  AddSerial(in, parts);
  const std::string encoded = MedicalEncoded(gtin, parts);
  const std::string data = encoded + "\\t" + MedicalPrinted(gtin, parts);
  if (data.size() >= sizeof s.wizard_data_text) {
    // Cut, the data text would lose its printed line or, worse, part of the encoded data.
    SetOutcomeText(outcome.warning_text, kDataTooLong);
    outcome.warning_en = "* The data is too long. Shorten the lot or serial number.";
    return outcome;
  }
  CopyTextField(s.wizard_data_text, data.c_str());
  CopyTextField(s.wizard_option_text, s.WIZ_EAN_MEDICAL_OPTION);
  SetOutcomeText(outcome.result_text, data.c_str());
  if (HasDigitOutsideSetC(encoded)) {
    SetOutcomeText(outcome.warning_text, kDigitsOutsideSetC);
    outcome.warning_en =
        "* Digits outside code set C may not be recommended.\r"
        "Give digits in pairs (four or more characters with the application identifier).";
  }
  outcome.can_place = true;
  return outcome;
}

}  // namespace qm
