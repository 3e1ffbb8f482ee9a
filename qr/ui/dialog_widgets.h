// The widgets of the QR main dialog and of the ten wizards as data: offset (the widget identifier
// is kMoirettePrefix + offset), the settings field it edits, what kind of widget it is, its labels
// and, for lists and radio buttons, the entries with the value each one stores. The dialog
// resources and the controllers and observers are built from these tables.
//
// Labels are UTF-8 (the host's widgets take UTF-16); the fields they edit are code page 932.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "qr/settings/moirette_settings.h"
#include "qr/ui/mobile_data.h"
#include "qr/ui/moirette_ids.h"

namespace qm {

enum class FieldKind {
  kText,       // edit box, code page 932, read with a byte limit
  kLongText,   // multi-line edit box, likewise
  kInteger,    // edit box, "%d" in, C atoi out
  kNumber,     // edit box, "%g" in, C atof out
  kPoints,     // measurement box in points over a field in millimetres
  kDropDown,   // the selected index is the stored value
  kRadio,      // one button of a cluster: on stores `value`
  kSlider,
  kCheckBox,
  kButton,
  kLabel,      // static text written by the dialog
  kPreview,    // the preview panel
};

// A list entry: the list index is the position in the table, `value` what it stores.
struct WidgetChoice {
  int value;
  const char* label_ja;
  const char* label_en;
};

struct DialogWidget {
  int offset;
  const char* field;    // settings field (its preferences key), nullptr for none
  size_t field_offset;  // of the field in MoiretteSettings
  size_t field_size;
  int limit;            // bytes taken from a text widget (the main data text: the box's characters)
  FieldKind kind;
  const char* label_ja;
  const char* label_en;
  std::span<const WidgetChoice> choices = {};
  // Lists that go on with numbered entries after `choices`: first_number, first_number + 1, ...
  // up to last_number, storing the next indices.
  int first_number = 0;
  int last_number = -1;
  int radio_value = 0;    // kRadio: the value the button stores when on
  bool enabled = true;    // false: shown disabled, the value comes from the preferences file
  int entry = -1;         // application-launch parameter entry 0..15
  // The widget's name in its dialog where the field's name does not do: a widget without a field,
  // a second widget of one field, a radio button, an entry of a repeated field.
  const char* role = "";
};

// The name the dialog resource gives the widget: its role, else its field.
constexpr const char* DialogWidgetName(const DialogWidget& w) { return w.role[0] != 0 ? w.role : w.field; }

#define QM_FIELD(name) #name, offsetof(MoiretteSettings, name), sizeof(MoiretteSettings::name)
#define QM_NO_FIELD nullptr, 0, 0

// ---- Main dialog (resource 250) ----

inline constexpr WidgetChoice kLevelChoices[] = {
    {0, "L (7%)", "L (7%)"}, {1, "M (15%)", "M (15%)"}, {2, "Q (25%)", "Q (25%)"}, {3, "H (30%)", "H (30%)"}};
inline constexpr WidgetChoice kAutomaticChoice[] = {{0, "自動", "Automatic"}};
inline constexpr WidgetChoice kModeChoices[] = {
    {0, "自動", "Automatic"}, {1, "数値", "Numeric"}, {2, "英数", "Alphanumeric"},
    {3, "バイナリ", "Binary"}, {4, "漢字", "Kanji"},  {5, "混在", "Mixed Kanji and binary"}};
inline constexpr WidgetChoice kCorrectionUnitChoices[] = {{0, "mm", "mm"}, {1, "%", "%"}};

inline constexpr DialogWidget kMainDialogWidgets[] = {
    {kMainPreview, QM_NO_FIELD, 0, FieldKind::kPreview, "", "", {}, 0, -1, 0, true, -1, "preview"},
    {kMainInfoText, QM_FIELD(info_text_shown), 0, FieldKind::kLabel, "", "", {}, 0, -1, 0, true, -1, "info_text"},
    // The box takes what the field holds; the stored form (line breaks as backslash-r backslash-n)
    // is checked again at OK.
    {kMainDataText, QM_FIELD(barcode_text), kQrBarcodeTextSize - 1, FieldKind::kLongText, "データ", "Data"},
    {kMainLevel, QM_FIELD(qr_ecclevel), 0, FieldKind::kDropDown, "誤り訂正レベル", "Error correction", kLevelChoices},
    {kMainVersion, QM_FIELD(qr_version), 0, FieldKind::kDropDown, "型番", "Version", kAutomaticChoice, 1, 40},
    {kMainMode, QM_FIELD(qr_encodemode), 0, FieldKind::kDropDown, "符号化モード", "Encoding mode", kModeChoices},
    {kMainCellSize, QM_FIELD(qr_cellsize), 0, FieldKind::kPoints, "セルサイズ (pt)", "Cell size (pt)"},
    {kMainMask, QM_FIELD(qr_mask), 0, FieldKind::kDropDown, "マスク", "Mask", kAutomaticChoice, 0, 7, 0, false},
    {kMainDivision, QM_FIELD(qr_division), 0, FieldKind::kDropDown, "分割数", "Division", kAutomaticChoice, 1, 16, 0, false},
    {kMainCorrectionBox, QM_FIELD(qr_correct), 0, FieldKind::kNumber, "セル補正", "Cell correction", {}, 0, -1, 0, false},
    {kMainCorrectionUnit, QM_FIELD(qr_correct_unit), 0, FieldKind::kDropDown, "単位", "Unit", kCorrectionUnitChoices, 0, -1, 0,
     false},
    {kMainCorrectionSlider, QM_FIELD(qr_correct), 0, FieldKind::kSlider, "", "", {}, 0, -1, 0, false, -1, "qr_correct_slider"},
    {kMainCorrectionLow, QM_NO_FIELD, 0, FieldKind::kLabel, "", "", {}, 0, -1, 0, false, -1, "qr_correct_low"},   // slider's lower end
    {kMainCorrectionHigh, QM_NO_FIELD, 0, FieldKind::kLabel, "", "", {}, 0, -1, 0, false, -1, "qr_correct_high"},  // upper end
    {kMainOptionText, QM_FIELD(barcode_option_text), 79, FieldKind::kText, "オプション文字", "Option text"},
    {kMainFont, QM_FIELD(barcode_font), 79, FieldKind::kDropDown, "フォント", "Font"},  // the host's fonts
    {kMainShowText, QM_FIELD(qr_showhrtext), 0, FieldKind::kCheckBox, "データ文字を表示", "Show data text"},
    {kMainFactory, QM_NO_FIELD, 0, FieldKind::kButton, "初期設定に戻す", "Factory settings", {}, 0, -1, 0, true, -1, "factory"},
    {kDialogMessage, QM_NO_FIELD, 0, FieldKind::kLabel, "", "", {}, 0, -1, 0, true, -1, "message"},
};

// ---- Wizards (resources 251 to 260) ----

#define QM_TEXT(offset, name, limit, ja, en) {offset, QM_FIELD(name), limit, FieldKind::kText, ja, en}
#define QM_LONG(offset, name, limit, ja, en) {offset, QM_FIELD(name), limit, FieldKind::kLongText, ja, en}
// The static text of the mobile-data wizards that says why OK was refused (empty otherwise).
#define QM_MESSAGE {kDialogMessage, QM_NO_FIELD, 0, FieldKind::kLabel, "", "", {}, 0, -1, 0, true, -1, "message"}

// The QR plug-in keeps the batch's code type only for the shared key set: one kind of symbol.
inline constexpr WidgetChoice kSerialCodeTypeChoices[] = {{0, "QRコード", "QR Code"}};

inline constexpr DialogWidget kSerialWizardWidgets[] = {
    {4, QM_FIELD(WIZ_QMK_CODE_TYPE), 0, FieldKind::kDropDown, "コード種別", "Code type", kSerialCodeTypeChoices},
    QM_TEXT(6, WIZ_QMK_START, 31, "開始データ", "Start text"),
    QM_TEXT(8, WIZ_QMK_OPTION, 79, "オプション文字", "Option text"),
    {10, QM_FIELD(WIZ_QMK_STEP), 79, FieldKind::kInteger, "増分", "Step"},
    {12, QM_FIELD(WIZ_QMK_COUNT), 79, FieldKind::kInteger, "個数 (最大 1000000)", "Count (at most 1000000)"},
    {14, QM_FIELD(WIZ_QMK_SERIAL), 0, FieldKind::kRadio, "データ文字に連番", "Counter in the data text", {}, 0, -1,
     0, true, -1, "counter_in_data"},
    {15, QM_FIELD(WIZ_QMK_SERIAL), 0, FieldKind::kRadio, "オプション文字に連番", "Counter in the option text", {}, 0,
     -1, 1, true, -1, "counter_in_option"},
    {17, QM_FIELD(WIZ_QMK_OFFSET_V), 0, FieldKind::kNumber, "縦オフセット (mm)", "Vertical offset (mm)"},
    {20, QM_FIELD(WIZ_QMK_OFFSET_H), 0, FieldKind::kNumber, "横オフセット (mm)", "Horizontal offset (mm)"},
    {23, QM_FIELD(WIZ_QMK_INTERVAL_V), 0, FieldKind::kNumber, "縦間隔 (mm)", "Vertical gap (mm)"},
    {26, QM_FIELD(WIZ_QMK_INTERVAL_H), 0, FieldKind::kNumber, "横間隔 (mm)", "Horizontal gap (mm)"},
    // Why OK was refused (the shared serial wizard's warning).
    {28, QM_NO_FIELD, 0, FieldKind::kLabel, "", "", {}, 0, -1, 0, true, -1, "warning_text"},
};

inline constexpr DialogWidget kDocomoAddressWidgets[] = {
    QM_TEXT(4, WIZ_DOCOMO_ADDR_NAME1, 79, "姓", "Family name"),
    QM_TEXT(6, WIZ_DOCOMO_ADDR_NAME2, 79, "名", "Given name"),
    QM_TEXT(8, WIZ_DOCOMO_ADDR_KANA, 79, "読み", "Reading"),
    QM_TEXT(10, WIZ_DOCOMO_ADDR_TEL1, 79, "電話番号1", "Telephone 1"),
    QM_TEXT(12, WIZ_DOCOMO_ADDR_TEL2, 79, "電話番号2", "Telephone 2"),
    QM_TEXT(14, WIZ_DOCOMO_ADDR_TEL3, 79, "電話番号3", "Telephone 3"),
    QM_TEXT(16, WIZ_DOCOMO_ADDR_AVTEL, 79, "テレビ電話", "Videophone"),
    QM_TEXT(18, WIZ_DOCOMO_ADDR_MAIL1, 79, "メールアドレス1", "Mail address 1"),
    QM_TEXT(20, WIZ_DOCOMO_ADDR_MAIL2, 79, "メールアドレス2", "Mail address 2"),
    QM_TEXT(22, WIZ_DOCOMO_ADDR_MAIL3, 79, "メールアドレス3", "Mail address 3"),
    QM_LONG(24, WIZ_DOCOMO_ADDR_NOTE, 79, "メモ", "Note"),
    QM_MESSAGE,
};

inline constexpr DialogWidget kDocomoMailWidgets[] = {
    QM_TEXT(4, WIZ_DOCOMO_MAIL_TO, 79, "宛先", "To"),
    QM_TEXT(6, WIZ_DOCOMO_MAIL_SUB, 79, "件名", "Subject"),
    QM_LONG(8, WIZ_DOCOMO_MAIL_BODY, 511, "本文", "Body"),
    QM_MESSAGE,
};

inline constexpr DialogWidget kDocomoBookmarkWidgets[] = {
    QM_TEXT(4, WIZ_DOCOMO_BMARK_SITE, 79, "タイトル", "Title"),
    QM_TEXT(6, WIZ_DOCOMO_BMARK_URL, 79, "URL", "URL"),
    QM_MESSAGE,
};

// The names of the application-launch entries' widgets, as their preferences keys spell them:
// WIZ_DOCOMO_IAPPL_PARAM00 .. 15 and WIZ_DOCOMO_IAPPL_VALUE00 .. 15.
struct IapplEntryNames {
  char param[kIapplEntryCount][25];
  char value[kIapplEntryCount][25];
};
constexpr void WriteEntryName(char* out, const char* stem, int entry) {
  int n = 0;
  for (; stem[n] != 0; ++n) out[n] = stem[n];
  out[n] = char('0' + entry / 10);
  out[n + 1] = char('0' + entry % 10);
  out[n + 2] = 0;
}
constexpr IapplEntryNames MakeIapplEntryNames() {
  IapplEntryNames names{};
  for (int i = 0; i < kIapplEntryCount; ++i) {
    WriteEntryName(names.param[i], "WIZ_DOCOMO_IAPPL_PARAM", i);
    WriteEntryName(names.value[i], "WIZ_DOCOMO_IAPPL_VALUE", i);
  }
  return names;
}
inline constexpr IapplEntryNames kIapplEntryNames = MakeIapplEntryNames();

// The application name and command, then a parameter name and value for each of the 16 entries:
// entry i at +8 + 4i and +10 + 4i; last the message.
constexpr size_t kDocomoAppLaunchWidgetCount = 2 + 2 * kIapplEntryCount + 1;
constexpr std::array<DialogWidget, kDocomoAppLaunchWidgetCount> DocomoAppLaunchWidgets() {
  std::array<DialogWidget, kDocomoAppLaunchWidgetCount> w{{
      QM_TEXT(4, WIZ_DOCOMO_IAPPL_NAME, 79, "アプリケーション (ADF URL)", "Application (ADF URL)"),
      QM_TEXT(6, WIZ_DOCOMO_IAPPL_COMMAND, 79, "コマンド", "Command"),
  }};
  constexpr size_t kEntryBytes = sizeof(MoiretteSettings::WIZ_DOCOMO_IAPPL_PARAM[0]);
  for (int i = 0; i < kIapplEntryCount; ++i) {
    const size_t at = size_t(i) * kEntryBytes;
    w[size_t(2 + 2 * i)] = {8 + 4 * i, "WIZ_DOCOMO_IAPPL_PARAM", offsetof(MoiretteSettings, WIZ_DOCOMO_IAPPL_PARAM) + at,
                            kEntryBytes, 79, FieldKind::kText, "パラメータ名", "Parameter name"};
    w[size_t(3 + 2 * i)] = {10 + 4 * i, "WIZ_DOCOMO_IAPPL_VALUE", offsetof(MoiretteSettings, WIZ_DOCOMO_IAPPL_VALUE) + at,
                            kEntryBytes, 79, FieldKind::kText, "値", "Value"};
    w[size_t(2 + 2 * i)].entry = i;
    w[size_t(3 + 2 * i)].entry = i;
    w[size_t(2 + 2 * i)].role = kIapplEntryNames.param[i];
    w[size_t(3 + 2 * i)].role = kIapplEntryNames.value[i];
  }
  w[kDocomoAppLaunchWidgetCount - 1] = QM_MESSAGE;
  return w;
}
inline constexpr std::array<DialogWidget, kDocomoAppLaunchWidgetCount> kDocomoAppLaunchWidgets =
    DocomoAppLaunchWidgets();

inline constexpr DialogWidget kAuAddressWidgets[] = {
    QM_TEXT(4, WIZ_EZWEB_ADDR_MEMORY, 79, "メモリ名", "Memory name"),
    QM_TEXT(6, WIZ_EZWEB_ADDR_NAME1, 79, "名前1", "Name 1"),
    QM_TEXT(8, WIZ_EZWEB_ADDR_NAME2, 79, "名前2", "Name 2"),
    QM_TEXT(10, WIZ_EZWEB_ADDR_MAIL1, 79, "メールアドレス1", "Mail address 1"),
    QM_TEXT(12, WIZ_EZWEB_ADDR_MAIL2, 79, "メールアドレス2", "Mail address 2"),
    QM_TEXT(14, WIZ_EZWEB_ADDR_MAIL3, 79, "メールアドレス3", "Mail address 3"),
    QM_TEXT(16, WIZ_EZWEB_ADDR_TEL1, 79, "電話番号1", "Telephone 1"),
    QM_TEXT(18, WIZ_EZWEB_ADDR_TEL2, 79, "電話番号2", "Telephone 2"),
    QM_TEXT(20, WIZ_EZWEB_ADDR_TEL3, 79, "電話番号3", "Telephone 3"),
    QM_TEXT(22, WIZ_EZWEB_ADDR_NOTE, 79, "住所", "Address"),
    QM_MESSAGE,
};

inline constexpr DialogWidget kAuMapWidgets[] = {
    QM_TEXT(4, WIZ_EZWEB_EZNAVI_TITLE, 79, "名称", "Title"),
    QM_TEXT(6, WIZ_EZWEB_EZNAVI_ADDR, 79, "住所", "Address"),
    QM_TEXT(8, WIZ_EZWEB_EZNAVI_STCITY, 79, "駅名・都市名", "Station or city"),
    QM_TEXT(10, WIZ_EZWEB_EZNAVI_LATLON, 79, "緯度・経度", "Latitude and longitude"),
    QM_MESSAGE,
};

inline constexpr DialogWidget kAuMailWidgets[] = {
    QM_TEXT(4, WIZ_EZWEB_MAIL_TO, 79, "宛先", "To"),
    QM_TEXT(6, WIZ_EZWEB_MAIL_SUB, 79, "件名", "Subject"),
    QM_LONG(8, WIZ_EZWEB_MAIL_BODY, 511, "本文", "Body"),
    QM_MESSAGE,
};

inline constexpr DialogWidget kVodafoneAddressWidgets[] = {
    QM_TEXT(4, WIZ_VODAFONE_ADDR_MEMORY, 79, "メモリ名", "Memory name"),
    QM_TEXT(6, WIZ_VODAFONE_ADDR_NAME1, 79, "名前1", "Name 1"),
    QM_TEXT(8, WIZ_VODAFONE_ADDR_NAME2, 79, "名前2", "Name 2"),
    QM_TEXT(10, WIZ_VODAFONE_ADDR_MAIL1, 79, "メールアドレス1", "Mail address 1"),
    QM_TEXT(12, WIZ_VODAFONE_ADDR_MAIL2, 79, "メールアドレス2", "Mail address 2"),
    QM_TEXT(14, WIZ_VODAFONE_ADDR_MAIL3, 79, "メールアドレス3", "Mail address 3"),
    QM_TEXT(16, WIZ_VODAFONE_ADDR_TEL1, 79, "電話番号1", "Telephone 1"),
    QM_TEXT(18, WIZ_VODAFONE_ADDR_TEL2, 79, "電話番号2", "Telephone 2"),
    QM_TEXT(20, WIZ_VODAFONE_ADDR_TEL3, 79, "電話番号3", "Telephone 3"),
    QM_MESSAGE,
};

inline constexpr DialogWidget kVodafoneMailWidgets[] = {
    QM_TEXT(4, WIZ_VODAFONE_MAIL_TO, 79, "宛先", "To"),
    QM_TEXT(6, WIZ_VODAFONE_MAIL_SUB, 79, "件名", "Subject"),
    QM_LONG(8, WIZ_VODAFONE_MAIL_BODY, 511, "本文", "Body"),
    QM_MESSAGE,
};

#undef QM_TEXT
#undef QM_LONG
#undef QM_MESSAGE
#undef QM_FIELD
#undef QM_NO_FIELD

struct MoiretteWizardDialog {
  int wizard;        // 1..10: resource 250 + wizard, action wizard + 1
  short kind;        // wizard_kind the action sets before opening it
  const char* title_ja;
  const char* title_en;
  std::span<const DialogWidget> widgets;
};

inline constexpr MoiretteWizardDialog kMoiretteWizardDialogs[] = {
    {1, kMobileSerial, "連番", "Serial numbers", kSerialWizardWidgets},
    {2, kMobileDocomoAddress, "docomo アドレス帳", "docomo address book", kDocomoAddressWidgets},
    {3, kMobileDocomoMail, "docomo メール", "docomo mail", kDocomoMailWidgets},
    {4, kMobileDocomoBookmark, "docomo ブックマーク", "docomo bookmark", kDocomoBookmarkWidgets},
    {5, kMobileDocomoAppLaunch, "docomo iアプリ起動", "docomo application launch", kDocomoAppLaunchWidgets},
    {6, kMobileAuAddress, "au アドレス帳", "au address book", kAuAddressWidgets},
    {7, kMobileAuMap, "au EZナビ地図", "au map location (EZnavi)", kAuMapWidgets},
    {8, kMobileAuMail, "au メール", "au mail", kAuMailWidgets},
    {9, kMobileVodafoneAddress, "Vodafone アドレス帳", "Vodafone address book", kVodafoneAddressWidgets},
    {10, kMobileVodafoneMail, "Vodafone メール", "Vodafone mail", kVodafoneMailWidgets},
};

// The wizard of that number (1..10), or nullptr.
const MoiretteWizardDialog* FindWizardDialog(int wizard);
// The wizard the action offset opens, or nullptr.
const MoiretteWizardDialog* WizardOfAction(int action);

// The settings bytes a widget edits (nullptr for a widget without a field).
char* DialogWidgetField(MoiretteSettings& settings, const DialogWidget& widget);
const char* DialogWidgetField(const MoiretteSettings& settings, const DialogWidget& widget);

// A text widget's text into its field, cut to the widget's limit (never inside a character).
void StoreWidgetText(MoiretteSettings& settings, const DialogWidget& widget, const char* text);
// An integer or number box into its field: C atoi (first 79 bytes) or atof.
void StoreWidgetNumber(MoiretteSettings& settings, const DialogWidget& widget, const char* text);

}  // namespace qm
