#include "qr/ui/mobile_data.h"

#include <cstring>
#include <iterator>

#include "common/text_field.h"
#include "qr/settings/moirette_settings.h"

namespace qm {

namespace {

// The record's line end as stored data text: backslash-r backslash-n.
constexpr char kLineEnd[] = "\\r\\n";
// 住所: (address), the label of the first line of an EZnavi location.
constexpr char kAddressLabel[] = "\x8F\x5A\x8F\x8A:";

bool IsHalfWidthKana(unsigned char c) { return c >= 0xA0 && c <= 0xDF; }
bool IsPrintableAscii(unsigned char c) { return c >= '!' && c <= '~'; }
bool IsRecordSeparator(unsigned char c) { return c == ',' || c == ':' || c == ';'; }
bool IsLineBreak(unsigned char c) { return c == '\r' || c == '\n'; }

// Bytes of the line break at text[i]: a CR LF or LF CR pair is one break.
size_t LineBreakLength(const char* text, size_t i) {
  const char partner = text[i] == '\r' ? '\n' : '\r';
  return text[i + 1] == partner ? 2 : 1;
}

// One byte outside double-byte characters and line breaks.
void ConvertSingleByte(unsigned char c, const WizardValueProfile& p, BoundedText& out) {
  const char byte = char(c);
  if (c == ' ') {
    if (p.spaces) AppendBounded(out, &byte, 1);
  } else if (IsRecordSeparator(c)) {
    const char escaped[2] = {'\\', byte};
    if (p.escape) AppendBounded(out, escaped, 2);
    else AppendBounded(out, &byte, 1);
  } else if (c == '\\') {
    AppendBounded(out, &byte, 1);
  } else if (IsHalfWidthKana(c)) {
    if (p.half_kana) AppendBounded(out, &byte, 1);
  } else if (IsPrintableAscii(c)) {
    if (p.ascii) AppendBounded(out, &byte, 1);
  }
}

bool Empty(const char* field) { return field[0] == 0; }

// [prefix v(field) suffix] when the field is not empty.
void AppendItem(BoundedText& out, const char* prefix, const char* field, const WizardValueProfile& p,
                const char* suffix) {
  if (Empty(field)) return;
  AppendBounded(out, prefix);
  ConvertWizardValue(field, p, out);
  AppendBounded(out, suffix);
}

void AppendLine(BoundedText& out, const char* label, const char* field, const WizardValueProfile& p) {
  AppendItem(out, label, field, p, kLineEnd);
}

void ComposeSerial(MoiretteSettings& s, BoundedText& out) {
  AppendBounded(out, s.WIZ_QMK_START);
  CopyTextField(s.barcode_option_text, s.WIZ_QMK_OPTION);
}

void ComposeMecard(MoiretteSettings& s, BoundedText& out) {
  AppendBounded(out, "MECARD:");
  // Both name parts are written once either is given: the comma tells the phone which is which.
  if (!Empty(s.WIZ_DOCOMO_ADDR_NAME1) || !Empty(s.WIZ_DOCOMO_ADDR_NAME2)) {
    AppendBounded(out, "N:");
    ConvertWizardValue(s.WIZ_DOCOMO_ADDR_NAME1, kDocomoTextProfile, out);
    AppendBounded(out, ",");
    ConvertWizardValue(s.WIZ_DOCOMO_ADDR_NAME2, kDocomoTextProfile, out);
    AppendBounded(out, ";");
  }
  AppendItem(out, "SOUND:", s.WIZ_DOCOMO_ADDR_KANA, kDocomoTextProfile, ";");
  for (const char* tel : {s.WIZ_DOCOMO_ADDR_TEL1, s.WIZ_DOCOMO_ADDR_TEL2, s.WIZ_DOCOMO_ADDR_TEL3})
    AppendItem(out, "TEL:", tel, kDocomoAsciiProfile, ";");
  AppendItem(out, "TEL-AV:", s.WIZ_DOCOMO_ADDR_AVTEL, kDocomoAsciiProfile, ";");
  for (const char* mail : {s.WIZ_DOCOMO_ADDR_MAIL1, s.WIZ_DOCOMO_ADDR_MAIL2, s.WIZ_DOCOMO_ADDR_MAIL3})
    AppendItem(out, "EMAIL:", mail, kDocomoAsciiProfile, ";");
  AppendItem(out, "NOTE:", s.WIZ_DOCOMO_ADDR_NOTE, kDocomoLongProfile, ";");
  AppendBounded(out, ";");
}

void ComposeMatmsg(MoiretteSettings& s, BoundedText& out) {
  AppendBounded(out, "MATMSG:");
  AppendItem(out, "TO:", s.WIZ_DOCOMO_MAIL_TO, kDocomoAsciiProfile, ";");
  AppendItem(out, "SUB:", s.WIZ_DOCOMO_MAIL_SUB, kDocomoTextProfile, ";");
  AppendItem(out, "BODY:", s.WIZ_DOCOMO_MAIL_BODY, kDocomoLongProfile, ";");
  AppendBounded(out, ";");
}

void ComposeMebkm(MoiretteSettings& s, BoundedText& out) {
  AppendBounded(out, "MEBKM:");
  AppendItem(out, "TITLE:", s.WIZ_DOCOMO_BMARK_SITE, kDocomoTextProfile, ";");
  AppendItem(out, "URL:", s.WIZ_DOCOMO_BMARK_URL, kDocomoAsciiProfile, ";");
  AppendBounded(out, ";");
}

void ComposeLapl(MoiretteSettings& s, BoundedText& out) {
  AppendBounded(out, "LAPL:");
  AppendItem(out, "ADFURL:", s.WIZ_DOCOMO_IAPPL_NAME, kDocomoAsciiProfile, ";");
  AppendItem(out, "CMD:", s.WIZ_DOCOMO_IAPPL_COMMAND, kDocomoAsciiProfile, ";");
  // Entries without a parameter name are gaps: the entries after them still count.
  for (int i = 0; i < kIapplEntryCount; ++i) {
    if (Empty(s.WIZ_DOCOMO_IAPPL_PARAM[i])) continue;
    AppendBounded(out, "PARAM:");
    ConvertWizardValue(s.WIZ_DOCOMO_IAPPL_PARAM[i], kDocomoAsciiProfile, out);
    AppendBounded(out, ",");
    ConvertWizardValue(s.WIZ_DOCOMO_IAPPL_VALUE[i], kDocomoAsciiProfile, out);
    AppendBounded(out, ";");
  }
  AppendBounded(out, ";");
}

// The address lines au and Vodafone share; the memory number opens the record even when empty.
struct LineAddressFields {
  const char* memory;
  const char* names[2];
  const char* mails[3];
  const char* tels[3];
};

void ComposeLineAddress(const LineAddressFields& f, BoundedText& out) {
  AppendBounded(out, "MEMORY:");
  ConvertWizardValue(f.memory, kPlainTextProfile, out);
  AppendBounded(out, kLineEnd);
  AppendLine(out, "NAME1:", f.names[0], kPlainTextProfile);
  AppendLine(out, "NAME2:", f.names[1], kPlainTextProfile);
  AppendLine(out, "MAIL1:", f.mails[0], kPlainAsciiProfile);
  AppendLine(out, "MAIL2:", f.mails[1], kPlainAsciiProfile);
  AppendLine(out, "MAIL3:", f.mails[2], kPlainAsciiProfile);
  AppendLine(out, "TEL1:", f.tels[0], kPlainAsciiProfile);
  AppendLine(out, "TEL2:", f.tels[1], kPlainAsciiProfile);
  AppendLine(out, "TEL3:", f.tels[2], kPlainAsciiProfile);
}

void ComposeAuAddress(MoiretteSettings& s, BoundedText& out) {
  ComposeLineAddress({s.WIZ_EZWEB_ADDR_MEMORY,
                      {s.WIZ_EZWEB_ADDR_NAME1, s.WIZ_EZWEB_ADDR_NAME2},
                      {s.WIZ_EZWEB_ADDR_MAIL1, s.WIZ_EZWEB_ADDR_MAIL2, s.WIZ_EZWEB_ADDR_MAIL3},
                      {s.WIZ_EZWEB_ADDR_TEL1, s.WIZ_EZWEB_ADDR_TEL2, s.WIZ_EZWEB_ADDR_TEL3}},
                     out);
  AppendLine(out, "ADD:", s.WIZ_EZWEB_ADDR_NOTE, kPlainTextProfile);
}

void ComposeVodafoneAddress(MoiretteSettings& s, BoundedText& out) {
  ComposeLineAddress({s.WIZ_VODAFONE_ADDR_MEMORY,
                      {s.WIZ_VODAFONE_ADDR_NAME1, s.WIZ_VODAFONE_ADDR_NAME2},
                      {s.WIZ_VODAFONE_ADDR_MAIL1, s.WIZ_VODAFONE_ADDR_MAIL2, s.WIZ_VODAFONE_ADDR_MAIL3},
                      {s.WIZ_VODAFONE_ADDR_TEL1, s.WIZ_VODAFONE_ADDR_TEL2, s.WIZ_VODAFONE_ADDR_TEL3}},
                     out);
}

void ComposeAuMap(MoiretteSettings& s, BoundedText& out) {
  AppendLine(out, kAddressLabel, s.WIZ_EZWEB_EZNAVI_TITLE, kPlainTextProfile);
  AppendLine(out, "ADD:", s.WIZ_EZWEB_EZNAVI_ADDR, kPlainTextProfile);
  // The station-or-city line and the position line come as a pair: the reader takes them by place.
  if (!Empty(s.WIZ_EZWEB_EZNAVI_STCITY) || !Empty(s.WIZ_EZWEB_EZNAVI_LATLON)) {
    ConvertWizardValue(s.WIZ_EZWEB_EZNAVI_STCITY, kPlainTextProfile, out);
    AppendBounded(out, kLineEnd);
    ConvertWizardValue(s.WIZ_EZWEB_EZNAVI_LATLON, kPlainAsciiProfile, out);
    AppendBounded(out, kLineEnd);
  }
}

// The body line comes before the subject line in these records.
void ComposeLineMail(const char* to, const char* body, const char* subject, BoundedText& out) {
  AppendLine(out, "MAILTO:", to, kPlainAsciiProfile);
  AppendLine(out, "BODY:", body, kPlainTextProfile);
  AppendLine(out, "SUBJECT:", subject, kPlainTextProfile);
}

void ComposeAuMail(MoiretteSettings& s, BoundedText& out) {
  ComposeLineMail(s.WIZ_EZWEB_MAIL_TO, s.WIZ_EZWEB_MAIL_BODY, s.WIZ_EZWEB_MAIL_SUB, out);
}

void ComposeVodafoneMail(MoiretteSettings& s, BoundedText& out) {
  ComposeLineMail(s.WIZ_VODAFONE_MAIL_TO, s.WIZ_VODAFONE_MAIL_BODY, s.WIZ_VODAFONE_MAIL_SUB, out);
}

using Composer = void (*)(MoiretteSettings&, BoundedText&);

// Indexed by MobileDataKind.
constexpr Composer kComposers[] = {
    ComposeSerial,    ComposeMecard, ComposeMatmsg, ComposeMebkm,           ComposeLapl,
    ComposeAuAddress, ComposeAuMap,  ComposeAuMail, ComposeVodafoneAddress, ComposeVodafoneMail,
};
static_assert(std::size(kComposers) == kMobileVodafoneMail + 1);

}  // namespace

void ConvertWizardValue(const char* text, const WizardValueProfile& p, BoundedText& out) {
  if (text == nullptr) return;
  for (size_t i = 0; text[i] != 0;) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (IsShiftJisLeadByte(c)) {
      if (text[i + 1] == 0) return;  // a lead byte without its partner ends the text
      if (p.double_byte) AppendBounded(out, text + i, 2);
      i += 2;
    } else if (IsLineBreak(c)) {
      if (p.line_breaks) AppendBounded(out, kLineEnd);
      i += LineBreakLength(text, i);
    } else {
      ConvertSingleByte(c, p, out);
      ++i;
    }
  }
}

MobileDataResult ComposeMobileData(MoiretteSettings& s) {
  char record[sizeof s.wizard_data_text];
  BoundedText out = MakeBoundedText(record, sizeof record);
  s.wizard_data_text[0] = 0;
  if (s.wizard_kind < 0 || size_t(s.wizard_kind) >= std::size(kComposers)) return MobileDataResult::kEmpty;
  kComposers[s.wizard_kind](s, out);
  if (out.overflow) return MobileDataResult::kTooLong;
  if (out.length == 0) return MobileDataResult::kEmpty;
  CopyTextField(s.wizard_data_text, record);
  return MobileDataResult::kComposed;
}

MobileDataResult ComposeMobileData() {
  if (gMoiretteSettings == nullptr) return MobileDataResult::kEmpty;
  return ComposeMobileData(*gMoiretteSettings);
}

}  // namespace qm
