// What every data wizard shares: the outcome an observer shows after each change, the rules for
// reading widgets into the settings record, and the digit helpers of the compositions.
//
// A composition reads the wizard's WIZ_ fields (already read from the widgets), writes
// `wizard_data_text` and `wizard_option_text` and returns a WizardOutcome. Composed texts and
// display texts are code page 932; line breaks in them are real carriage returns (the hand-over
// turns them into backslash-r).
#pragma once

#include <string>

#include "common/text_items.h"  // AsciiFromFullWidth

namespace qm {

// An input OK refuses: its settings field (the widget's name) and the rule it breaks, in both
// languages (UTF-8). The dialog shows "<the field's label>: <rule>" in its own language.
struct QuillmarkWizardRefusal {
  const char* field;  // nullptr: nothing refused
  char ja[240];
  char en[240];
};

struct WizardOutcome {
  int item_digits;          // digits of the item or title code; 0 when the wizard has no such label
  char digit_label[16];     // item_digits as "%d桁", empty when item_digits is 0
  char result_text[256];    // text of the read-only result widget
  char warning_text[256];   // text of the warning widget; empty when there is nothing to warn about
  const char* warning_en;   // the same warning in English (UTF-8), for a dialog in English
  bool can_place;           // false: the inputs give no sound symbol, `wizard_data_text` is empty
  QuillmarkWizardRefusal refusal;    // why, when an input breaks its rule
};

// Refuses `field` with the rule in both languages (printf formats, UTF-8, both reading the same
// arguments: one may take them in another order by position, "%2$d"); the outcome places
// nothing. Returns false, so that a check can end with `return Refuse(...)`.
bool Refuse(WizardOutcome& outcome, const char* field, const char* ja, const char* en, ...)
    __attribute__((format(printf, 4, 5)));
bool RefuseBoth(WizardOutcome& outcome, const char* field, const std::string& ja, const std::string& en);


// A field of digits: the text as typed (full-width digits taken as digits; with `separators`,
// spaces and hyphens dropped, as the standard prints them between the parts), all digits and
// min..max of them, else refused naming the rule. Writes the digits to `*digits`.
bool ReadDigitsField(WizardOutcome& outcome, const char* field, const char* text, int min, int max,
                     std::string* digits, bool separators = false);

// The GS1 company prefix (7 to 10 digits; `min_prefix` lower for the JAN-8 prefix of 6) and the
// item reference that fills `body` digits with it (a GTIN-13 body has 12, an SSCC's 16 after its
// extension digit), optionally followed by its check digit, which must be right. `lead` is what
// stands before the prefix in the number (indicator or extension digit, or nothing).
struct GtinFields {
  std::string prefix, item;
  char check;      // over lead, prefix and item
  int item_digits;  // what the prefix leaves for the item reference
};
bool ReadGtinFields(WizardOutcome& outcome, const char* lead, const char* prefix_field, const char* prefix,
                    const char* item_field, const char* item, int body, GtinFields* out, int min_prefix = 7);

// A number box: the text cut to `max_chars` characters and read by the C atoi rules (leading
// blanks, a sign, digits; no number reads as 0). A value beyond the int range stops at its limit.
int ReadWizardInteger(const char* widget_text, int max_chars = 79);

// value mod m in 0..m-1, also for a negative value (a drop-down index from an edited
// preferences file), so that a "%1.1d" digit never becomes "-3".
int NonNegativeMod(int value, int m);

// A digit string of at most 31 digits (the widest wizard field holds 31 bytes).
struct Digits {
  char text[32];
};

// Only the decimal digits of `text`; n = 0 keeps them all (at most 31), otherwise they are
// left-padded with '0' to n digits (n at most 31) or cut to their first n.
Digits NormalizeDigits(const char* text, int n);

// The GS1 modulo-10 check character of a digit string ('0'..'9'): weights 3 and 1 alternating
// from the rightmost digit, which weighs 3. Also the check digit of the book, magazine and article
// codes and of the ITF add-on, which use the same rule.
char GS1CheckDigit(const char* digits);

// printf into a string of any length; the compositions cut only where a field takes the text.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes `digits` into the outcome's count and its "%d桁" label.
void SetDigitLabel(WizardOutcome& outcome, int digits);

// Copies `text` into an outcome field (cut to 255 bytes at a character boundary).
void SetOutcomeText(char (&field)[256], const char* text);

// A GTIN-13 body with its check character, as the GS1 wizards compose it: indicator, company
// prefix and item reference (the prefix length as typed decides the split 6/6, 7/5 or 9/3).
struct GtinPart {
  int indicator;  // 0..9
  char company[16];
  char item[16];
  char check;
  int item_digits;
};
GtinPart ComposeGtinPart(int indicator, const char* prefix, const char* item);

}  // namespace qm
