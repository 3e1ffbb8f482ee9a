#include "qr/ui/mobile_data.h"

#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>

#include "common/shift_jis.h"
#include "common/text_field.h"
#include "qr/settings/moirette_settings.h"

namespace qm {

namespace {

// The record's line end as stored data text: backslash-r backslash-n.
constexpr char kLineEnd[] = "\\r\\n";
// 住所: (address), the label of the first line of an EZnavi location.
constexpr char kAddressLabel[] = "\x8F\x5A\x8F\x8A:";

// Code page 932 of the full-width forms of "!" to "~" (U+FF01..U+FF5E), in that order.
constexpr unsigned short kFullWidthSigns[] = {
    0x8149, 0xFA57, 0x8194, 0x8190, 0x8193, 0x8195, 0xFA56, 0x8169, 0x816A, 0x8196, 0x817B, 0x8143,
    0x817C, 0x8144, 0x815E, 0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256, 0x8257,
    0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197, 0x8260, 0x8261, 0x8262, 0x8263,
    0x8264, 0x8265, 0x8266, 0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E, 0x826F,
    0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276, 0x8277, 0x8278, 0x8279, 0x816D, 0x815F,
    0x816E, 0x814F, 0x8151, 0x814D, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287, 0x8288,
    0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F, 0x8290, 0x8291, 0x8292, 0x8293, 0x8294,
    0x8295, 0x8296, 0x8297, 0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8160,
};
static_assert(std::size(kFullWidthSigns) == '~' - '!' + 1);
constexpr unsigned short kFullWidthSpace = 0x8140;

bool IsHalfWidthKana(unsigned char c) { return c >= 0xA1 && c <= 0xDF; }
bool IsPrintableAscii(unsigned char c) { return c >= '!' && c <= '~'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsRecordSeparator(unsigned char c) { return c == ',' || c == ':' || c == ';'; }
bool IsLineBreak(unsigned char c) { return c == '\r' || c == '\n'; }
bool IsTelephoneSign(unsigned char c) { return IsDigit(c) || c == '+' || c == '*' || c == '#' || c == '-'; }

// Bytes of the line break at text[i]: a CR LF or LF CR pair is one break.
size_t LineBreakLength(const char* text, size_t i) {
  const char partner = text[i] == '\r' ? '\n' : '\r';
  return text[i + 1] == partner ? 2 : 1;
}

// One single-byte character of a field (after full-width forms were made half-width).
WizardRule ConvertSingleByte(unsigned char c, const WizardValueProfile& p, BoundedText& out) {
  const char byte = char(c);
  if (c == ' ') {
    if (p.telephone) return WizardRule::kNone;  // a separator, left out
    if (!p.spaces) return WizardRule::kNoSpaces;
    AppendBounded(out, &byte, 1);
    return WizardRule::kNone;
  }
  if (p.telephone && !IsTelephoneSign(c))
    return IsPrintableAscii(c) ? WizardRule::kTelephoneCharacters : WizardRule::kHalfWidthOnly;
  if (IsRecordSeparator(c) && p.escape) {
    const char escaped[2] = {'\\', byte};
    AppendBounded(out, escaped, 2);
  } else if (c == '\\') {
    // The record's backslash (two of them where the docomo records escape it), each stored
    // doubled: the encoder reads backslash-backslash as one backslash, never as an escape.
    AppendBounded(out, p.escape ? "\\\\\\\\" : "\\\\");
  } else if (IsHalfWidthKana(c)) {
    if (!p.half_kana) return WizardRule::kHalfWidthOnly;
    AppendBounded(out, &byte, 1);
  } else if (IsPrintableAscii(c)) {
    AppendBounded(out, &byte, 1);
  } else {
    return WizardRule::kControlCharacter;
  }
  return WizardRule::kNone;
}

bool Empty(const char* field) { return field[0] == 0; }

// Composes one record: remembers the first field that breaks its rule.
struct Composer {
  BoundedText& out;
  MoiretteWizardRefusal refusal{};

  void Value(const char* field, const WizardValueProfile& p) {
    const WizardRule rule = ConvertWizardValue(field, p, out);
    if (rule != WizardRule::kNone && refusal.rule == WizardRule::kNone) refusal = {rule, field, 0, 0};
  }
  // [prefix v(field) suffix] when the field is not empty.
  void Item(const char* prefix, const char* field, const WizardValueProfile& p, const char* suffix) {
    if (Empty(field)) return;
    AppendBounded(out, prefix);
    Value(field, p);
    AppendBounded(out, suffix);
  }
  void Line(const char* label, const char* field, const WizardValueProfile& p) { Item(label, field, p, kLineEnd); }
  void Text(const char* text) { AppendBounded(out, text); }
  void Require(const char* field) {
    if (Empty(field) && refusal.rule == WizardRule::kNone) refusal = {WizardRule::kRequired, field, 0, 0};
  }
};

void ComposeSerial(MoiretteSettings& s, Composer& c) {
  c.Text(s.WIZ_QMK_START);
  CopyTextField(s.barcode_option_text, s.WIZ_QMK_OPTION);
}

void ComposeMecard(MoiretteSettings& s, Composer& c) {
  c.Text("MECARD:");
  // Both name parts are written once either is given: the comma tells the phone which is which.
  // A MECARD without a name is no address book entry.
  if (!Empty(s.WIZ_DOCOMO_ADDR_NAME1) || !Empty(s.WIZ_DOCOMO_ADDR_NAME2)) {
    c.Text("N:");
    c.Value(s.WIZ_DOCOMO_ADDR_NAME1, kDocomoTextProfile);
    c.Text(",");
    c.Value(s.WIZ_DOCOMO_ADDR_NAME2, kDocomoTextProfile);
    c.Text(";");
  }
  c.Item("SOUND:", s.WIZ_DOCOMO_ADDR_KANA, kDocomoTextProfile, ";");
  for (const char* tel : {s.WIZ_DOCOMO_ADDR_TEL1, s.WIZ_DOCOMO_ADDR_TEL2, s.WIZ_DOCOMO_ADDR_TEL3})
    c.Item("TEL:", tel, kDocomoTelephoneProfile, ";");
  c.Item("TEL-AV:", s.WIZ_DOCOMO_ADDR_AVTEL, kDocomoTelephoneProfile, ";");
  for (const char* mail : {s.WIZ_DOCOMO_ADDR_MAIL1, s.WIZ_DOCOMO_ADDR_MAIL2, s.WIZ_DOCOMO_ADDR_MAIL3})
    c.Item("EMAIL:", mail, kDocomoAsciiProfile, ";");
  c.Item("NOTE:", s.WIZ_DOCOMO_ADDR_NOTE, kDocomoLongProfile, ";");
  c.Text(";");
  if (Empty(s.WIZ_DOCOMO_ADDR_NAME2)) c.Require(s.WIZ_DOCOMO_ADDR_NAME1);
}

void ComposeMatmsg(MoiretteSettings& s, Composer& c) {
  c.Text("MATMSG:");
  c.Item("TO:", s.WIZ_DOCOMO_MAIL_TO, kDocomoAsciiProfile, ";");
  c.Item("SUB:", s.WIZ_DOCOMO_MAIL_SUB, kDocomoTextProfile, ";");
  c.Item("BODY:", s.WIZ_DOCOMO_MAIL_BODY, kDocomoLongProfile, ";");
  c.Text(";");
  c.Require(s.WIZ_DOCOMO_MAIL_TO);
}

void ComposeMebkm(MoiretteSettings& s, Composer& c) {
  c.Text("MEBKM:");
  c.Item("TITLE:", s.WIZ_DOCOMO_BMARK_SITE, kDocomoTextProfile, ";");
  c.Item("URL:", s.WIZ_DOCOMO_BMARK_URL, kDocomoAsciiProfile, ";");
  c.Text(";");
  c.Require(s.WIZ_DOCOMO_BMARK_URL);
}

void ComposeLapl(MoiretteSettings& s, Composer& c) {
  c.Text("LAPL:");
  c.Item("ADFURL:", s.WIZ_DOCOMO_IAPPL_NAME, kDocomoAsciiProfile, ";");
  c.Item("CMD:", s.WIZ_DOCOMO_IAPPL_COMMAND, kDocomoAsciiProfile, ";");
  // Entries without a parameter name are gaps: the entries after them still count.
  for (int i = 0; i < kIapplEntryCount; ++i) {
    if (Empty(s.WIZ_DOCOMO_IAPPL_PARAM[i])) {
      // A value without its name could not be in the record: the name is asked for.
      if (!Empty(s.WIZ_DOCOMO_IAPPL_VALUE[i])) c.Require(s.WIZ_DOCOMO_IAPPL_PARAM[i]);
      continue;
    }
    c.Text("PARAM:");
    c.Value(s.WIZ_DOCOMO_IAPPL_PARAM[i], kDocomoAsciiProfile);
    c.Text(",");
    c.Value(s.WIZ_DOCOMO_IAPPL_VALUE[i], kDocomoAsciiProfile);
    c.Text(";");
  }
  c.Text(";");
  c.Require(s.WIZ_DOCOMO_IAPPL_NAME);
}

// The address lines au and Vodafone share; the memory number opens the record even when empty.
struct LineAddressFields {
  const char* memory;
  const char* names[2];
  const char* mails[3];
  const char* tels[3];
};

void ComposeLineAddress(const LineAddressFields& f, Composer& c) {
  c.Text("MEMORY:");
  c.Value(f.memory, kPlainTextProfile);
  c.Text(kLineEnd);
  c.Line("NAME1:", f.names[0], kPlainTextProfile);
  c.Line("NAME2:", f.names[1], kPlainTextProfile);
  c.Line("MAIL1:", f.mails[0], kPlainAsciiProfile);
  c.Line("MAIL2:", f.mails[1], kPlainAsciiProfile);
  c.Line("MAIL3:", f.mails[2], kPlainAsciiProfile);
  c.Line("TEL1:", f.tels[0], kPlainTelephoneProfile);
  c.Line("TEL2:", f.tels[1], kPlainTelephoneProfile);
  c.Line("TEL3:", f.tels[2], kPlainTelephoneProfile);
}

void ComposeAuAddress(MoiretteSettings& s, Composer& c) {
  ComposeLineAddress({s.WIZ_EZWEB_ADDR_MEMORY,
                      {s.WIZ_EZWEB_ADDR_NAME1, s.WIZ_EZWEB_ADDR_NAME2},
                      {s.WIZ_EZWEB_ADDR_MAIL1, s.WIZ_EZWEB_ADDR_MAIL2, s.WIZ_EZWEB_ADDR_MAIL3},
                      {s.WIZ_EZWEB_ADDR_TEL1, s.WIZ_EZWEB_ADDR_TEL2, s.WIZ_EZWEB_ADDR_TEL3}},
                     c);
  c.Line("ADD:", s.WIZ_EZWEB_ADDR_NOTE, kPlainTextProfile);
}

void ComposeVodafoneAddress(MoiretteSettings& s, Composer& c) {
  ComposeLineAddress({s.WIZ_VODAFONE_ADDR_MEMORY,
                      {s.WIZ_VODAFONE_ADDR_NAME1, s.WIZ_VODAFONE_ADDR_NAME2},
                      {s.WIZ_VODAFONE_ADDR_MAIL1, s.WIZ_VODAFONE_ADDR_MAIL2, s.WIZ_VODAFONE_ADDR_MAIL3},
                      {s.WIZ_VODAFONE_ADDR_TEL1, s.WIZ_VODAFONE_ADDR_TEL2, s.WIZ_VODAFONE_ADDR_TEL3}},
                     c);
}

void ComposeAuMap(MoiretteSettings& s, Composer& c) {
  c.Line(kAddressLabel, s.WIZ_EZWEB_EZNAVI_TITLE, kPlainTextProfile);
  c.Line("ADD:", s.WIZ_EZWEB_EZNAVI_ADDR, kPlainTextProfile);
  // The station-or-city line and the position line come as a pair: the reader takes them by place.
  if (!Empty(s.WIZ_EZWEB_EZNAVI_STCITY) || !Empty(s.WIZ_EZWEB_EZNAVI_LATLON)) {
    c.Value(s.WIZ_EZWEB_EZNAVI_STCITY, kPlainTextProfile);
    c.Text(kLineEnd);
    c.Value(s.WIZ_EZWEB_EZNAVI_LATLON, kPlainAsciiProfile);
    c.Text(kLineEnd);
  }
}

// The body line comes before the subject line in these records.
void ComposeLineMail(const char* to, const char* body, const char* subject, Composer& c) {
  c.Line("MAILTO:", to, kPlainAsciiProfile);
  c.Line("BODY:", body, kPlainTextProfile);
  c.Line("SUBJECT:", subject, kPlainTextProfile);
}

void ComposeAuMail(MoiretteSettings& s, Composer& c) {
  ComposeLineMail(s.WIZ_EZWEB_MAIL_TO, s.WIZ_EZWEB_MAIL_BODY, s.WIZ_EZWEB_MAIL_SUB, c);
}

void ComposeVodafoneMail(MoiretteSettings& s, Composer& c) {
  ComposeLineMail(s.WIZ_VODAFONE_MAIL_TO, s.WIZ_VODAFONE_MAIL_BODY, s.WIZ_VODAFONE_MAIL_SUB, c);
}

using ComposeFunction = void (*)(MoiretteSettings&, Composer&);

// Indexed by MobileDataKind.
constexpr ComposeFunction kComposers[] = {
    ComposeSerial,    ComposeMecard, ComposeMatmsg, ComposeMebkm,           ComposeLapl,
    ComposeAuAddress, ComposeAuMap,  ComposeAuMail, ComposeVodafoneAddress, ComposeVodafoneMail,
};
static_assert(std::size(kComposers) == kMobileVodafoneMail + 1);

// Every field of a record kind is empty (the serial kind counts by its start text alone).
bool AllFieldsEmpty(const MoiretteSettings& s, short kind);

}  // namespace

char HalfWidthOf(unsigned char lead, unsigned char trail) {
  const unsigned short code = static_cast<unsigned short>(lead << 8 | trail);
  if (code == kFullWidthSpace) return ' ';
  for (size_t i = 0; i < std::size(kFullWidthSigns); ++i)
    if (kFullWidthSigns[i] == code) return char('!' + i);
  return 0;
}

WizardRule ConvertWizardValue(const char* text, const WizardValueProfile& p, BoundedText& out) {
  if (text == nullptr) return WizardRule::kNone;
  for (size_t i = 0; text[i] != 0;) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (IsShiftJisLeadByte(c)) {
      const auto trail = static_cast<unsigned char>(text[i + 1]);
      if (trail == 0) return WizardRule::kControlCharacter;  // a lead byte without its partner
      i += 2;
      if (p.double_byte) {
        AppendBounded(out, text + i - 2, 2);
        continue;
      }
      // A field of half-width characters takes the full-width forms an input method gives.
      const char half = HalfWidthOf(c, trail);
      if (half == 0) return WizardRule::kHalfWidthOnly;
      if (const WizardRule rule = ConvertSingleByte(static_cast<unsigned char>(half), p, out);
          rule != WizardRule::kNone)
        return rule;
    } else if (IsLineBreak(c)) {
      if (p.line_breaks) AppendBounded(out, kLineEnd);
      i += LineBreakLength(text, i);
    } else {
      if (const WizardRule rule = ConvertSingleByte(c, p, out); rule != WizardRule::kNone) return rule;
      ++i;
    }
  }
  if (p.telephone && text[0] != 0) {
    bool digit = false;
    for (size_t i = 0; text[i] != 0; ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (IsShiftJisLeadByte(c) && text[i + 1] != 0) {
        digit = digit || IsDigit(static_cast<unsigned char>(HalfWidthOf(c, static_cast<unsigned char>(text[i + 1]))));
        ++i;
      } else {
        digit = digit || IsDigit(c);
      }
    }
    if (!digit) return WizardRule::kTelephoneDigits;
  }
  return WizardRule::kNone;
}

namespace {

bool AllFieldsEmpty(const MoiretteSettings& s, short kind) {
  auto all = [](std::initializer_list<const char*> fields) {
    for (const char* f : fields)
      if (f[0] != 0) return false;
    return true;
  };
  switch (kind) {
    case kMobileSerial: return all({s.WIZ_QMK_START});
    case kMobileDocomoAddress:
      return all({s.WIZ_DOCOMO_ADDR_NAME1, s.WIZ_DOCOMO_ADDR_NAME2, s.WIZ_DOCOMO_ADDR_KANA, s.WIZ_DOCOMO_ADDR_TEL1,
                  s.WIZ_DOCOMO_ADDR_TEL2, s.WIZ_DOCOMO_ADDR_TEL3, s.WIZ_DOCOMO_ADDR_AVTEL, s.WIZ_DOCOMO_ADDR_MAIL1,
                  s.WIZ_DOCOMO_ADDR_MAIL2, s.WIZ_DOCOMO_ADDR_MAIL3, s.WIZ_DOCOMO_ADDR_NOTE});
    case kMobileDocomoMail: return all({s.WIZ_DOCOMO_MAIL_TO, s.WIZ_DOCOMO_MAIL_SUB, s.WIZ_DOCOMO_MAIL_BODY});
    case kMobileDocomoBookmark: return all({s.WIZ_DOCOMO_BMARK_SITE, s.WIZ_DOCOMO_BMARK_URL});
    case kMobileDocomoAppLaunch: {
      if (!all({s.WIZ_DOCOMO_IAPPL_NAME, s.WIZ_DOCOMO_IAPPL_COMMAND})) return false;
      for (int i = 0; i < kIapplEntryCount; ++i)
        if (!all({s.WIZ_DOCOMO_IAPPL_PARAM[i], s.WIZ_DOCOMO_IAPPL_VALUE[i]})) return false;
      return true;
    }
    case kMobileAuAddress:
      return all({s.WIZ_EZWEB_ADDR_MEMORY, s.WIZ_EZWEB_ADDR_NAME1, s.WIZ_EZWEB_ADDR_NAME2, s.WIZ_EZWEB_ADDR_MAIL1,
                  s.WIZ_EZWEB_ADDR_MAIL2, s.WIZ_EZWEB_ADDR_MAIL3, s.WIZ_EZWEB_ADDR_TEL1, s.WIZ_EZWEB_ADDR_TEL2,
                  s.WIZ_EZWEB_ADDR_TEL3, s.WIZ_EZWEB_ADDR_NOTE});
    case kMobileAuMap:
      return all({s.WIZ_EZWEB_EZNAVI_TITLE, s.WIZ_EZWEB_EZNAVI_ADDR, s.WIZ_EZWEB_EZNAVI_STCITY,
                  s.WIZ_EZWEB_EZNAVI_LATLON});
    case kMobileAuMail: return all({s.WIZ_EZWEB_MAIL_TO, s.WIZ_EZWEB_MAIL_SUB, s.WIZ_EZWEB_MAIL_BODY});
    case kMobileVodafoneAddress:
      return all({s.WIZ_VODAFONE_ADDR_MEMORY, s.WIZ_VODAFONE_ADDR_NAME1, s.WIZ_VODAFONE_ADDR_NAME2,
                  s.WIZ_VODAFONE_ADDR_MAIL1, s.WIZ_VODAFONE_ADDR_MAIL2, s.WIZ_VODAFONE_ADDR_MAIL3,
                  s.WIZ_VODAFONE_ADDR_TEL1, s.WIZ_VODAFONE_ADDR_TEL2, s.WIZ_VODAFONE_ADDR_TEL3});
    case kMobileVodafoneMail: return all({s.WIZ_VODAFONE_MAIL_TO, s.WIZ_VODAFONE_MAIL_SUB, s.WIZ_VODAFONE_MAIL_BODY});
    default: return true;
  }
}

}  // namespace

MobileDataResult ComposeMobileData(MoiretteSettings& s, MoiretteWizardRefusal* refusal) {
  // Room for any record of full fields, so that its length is known when it is refused.
  constexpr size_t kWorkBytes = 16384;
  auto record = std::make_unique<char[]>(kWorkBytes);
  BoundedText out = MakeBoundedText(record.get(), kWorkBytes);
  s.wizard_data_text[0] = 0;
  MoiretteWizardRefusal ignored;
  MoiretteWizardRefusal& why = refusal ? *refusal : ignored;
  why = {};
  if (s.wizard_kind < 0 || size_t(s.wizard_kind) >= std::size(kComposers)) return MobileDataResult::kEmpty;
  if (AllFieldsEmpty(s, s.wizard_kind)) {
    if (s.wizard_kind == kMobileSerial) return MobileDataResult::kEmpty;
    why.rule = WizardRule::kAllEmpty;
    return MobileDataResult::kRefused;
  }
  Composer composer{out};
  kComposers[s.wizard_kind](s, composer);
  if (composer.refusal.rule != WizardRule::kNone) {
    why = composer.refusal;
    why.field_offset = size_t(why.field - reinterpret_cast<const char*>(&s));
    return MobileDataResult::kRefused;
  }
  if (out.overflow || out.length >= sizeof s.wizard_data_text) {
    why = {WizardRule::kRecordTooLong, nullptr, 0, out.overflow ? kWorkBytes : out.length};
    return MobileDataResult::kRefused;
  }
  if (out.length == 0) return MobileDataResult::kEmpty;
  CopyTextField(s.wizard_data_text, record.get());
  return MobileDataResult::kComposed;
}

MobileDataResult ComposeMobileData() {
  if (gMoiretteSettings == nullptr) return MobileDataResult::kEmpty;
  return ComposeMobileData(*gMoiretteSettings);
}

}  // namespace qm
