#include "linear/ui/wizard_handover.h"

#include <cstring>

#include "common/text_field.h"

namespace qm {

namespace {

constexpr int kJan13 = 0, kJan8 = 1, kJanPublication = 2, kItfLogistics = 12, kGs1_128 = 18, kDataBarFirst = 20,
              kDataBarExpanded = 22;
constexpr int kDataBarGtinTypes = 6;     // WIZ_RSS_EAN_GTIN_TYPE 0..5 pick types 20..25
constexpr size_t kJan8TextBelow = 9;     // a shorter article text is a JAN-8 without its check digit

// The digits decide, not the frame option after them: "0049125:2" is a framed JAN-8, and taken as
// a JAN-13 it would encode another article.
int ArticleType(const QuillmarkSettings& s) {
  return std::strcspn(s.wizard_data_text, ":") < kJan8TextBelow ? kJan8 : kJan13;
}

int DataBarGtinType(const QuillmarkSettings& s) {
  const int t = s.WIZ_RSS_EAN_GTIN_TYPE;
  return t >= 0 && t < kDataBarGtinTypes ? kDataBarFirst + t : kJan13;
}

int SerialType(const QuillmarkSettings& s) {
  const int t = s.WIZ_QMK_CODE_TYPE;
  return t >= 0 && t < kSettingsTypeCount ? t : kJan13;
}

// The escape letter of a control character the stored form writes as backslash + letter, or 0.
char EscapeLetter(unsigned char c) {
  switch (c) {
    case '\r': return 'r';
    case '\n': return 'n';
    case '\t': return 't';
    default: return 0;
  }
}

}  // namespace

WizardTarget WizardTargetOf(const QuillmarkSettings& s, int k) {
  switch (k) {
    case 0: return {SerialType(s), 1};
    case 1: return {kJanPublication, 1, true, s.WIZ_JAN_ISBN_TOJI};
    case 2: return {kJanPublication, 0, true, s.WIZ_JAN_MAG_TOJI};
    case 3: return {ArticleType(s), 1};
    case 4: return {kItfLogistics, 1};
    case 5:
    case 6: return {kGs1_128, 1};
    case 7: return {DataBarGtinType(s), 1};
    case 8:
    case 9:
    case 10: return {kDataBarExpanded, 1};
    default: return {kJan13, 1};
  }
}

void ToStoredOptionText(const char* typed, char* stored, size_t size) {
  if (size == 0) return;
  // Twice the field: every byte may become two before the cut.
  char converted[2 * sizeof(SymbologyParams::option_text) + 2];
  size_t n = 0;
  for (size_t i = 0; typed[i] != 0 && n + 2 < sizeof converted; ++i) {
    const unsigned char c = static_cast<unsigned char>(typed[i]);
    if (IsShiftJisLeadByte(c) && typed[i + 1] != 0) {
      converted[n++] = typed[i];
      converted[n++] = typed[++i];
    } else if (const char letter = EscapeLetter(c)) {
      converted[n++] = '\\';
      converted[n++] = letter;
    } else {
      converted[n++] = typed[i];
    }
  }
  converted[n] = 0;
  CopyTextField(stored, size, converted);
}

void HandOverWizardResult(QuillmarkSettings& s, int k) {
  if (k == 0) {
    CopyTextField(s.wizard_data_text, s.WIZ_QMK_START);
    CopyTextField(s.wizard_option_text, s.WIZ_QMK_OPTION);
  }
  // Nothing to place: the target type keeps its texts rather than losing them to an empty one.
  if (s.wizard_data_text[0] == 0) return;
  const WizardTarget target = WizardTargetOf(s, k);
  if (target.sets_toji) s.barcode_toji = target.barcode_toji;
  s.barcode_type = short(target.type);
  SymbologyParams& block = s.params[target.type];
  CopyTextField(block.barcode_text, s.wizard_data_text);
  ToStoredOptionText(s.wizard_option_text, block.option_text, sizeof block.option_text);
  block.fuse_ocr_text = target.fuse_ocr_text;
}

}  // namespace qm
