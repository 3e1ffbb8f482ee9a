// The widgets of the data wizards 252..261 (QMKWiz02..QMKWiz11) as plain data: widget offset
// (added to the plug-in prefix 0x147900), the settings field it reads into, its kind, its width,
// its label, and for drop-downs the list entries with the stored value each one stands for.
//
// Labels and entries are resource texts in UTF-8, Japanese and English. A drop-down's entry at
// list index i is the entry whose value is i: every list below is dense from 0, except the C-code
// subjects, whose index is the two-digit subject code itself (an index without an entry there is
// shown as its two digits alone).
//
// The dialog resources 252..261 are generated from these tables (wiz_dialogs.cpp), and the
// controllers read and write the settings fields through the offsets recorded here, so each
// widget fact stands in one place.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <type_traits>

#include "host/sdk/dialog_resources.h"
#include "linear/settings/quillmark_settings.h"

namespace qm {

enum class WizardWidgetKind { kEdit, kDropDown, kRadio, kDigitLabel, kResultText, kWarningText };

// How a widget's settings field is stored: a text of field_bytes bytes, a short (drop-downs,
// radio clusters) or an int (the price boxes).
enum class WizardFieldKind { kNone, kText, kShort, kInt };

template <class T>
constexpr WizardFieldKind FieldKindOf() {
  if constexpr (std::is_same_v<T, short>) return WizardFieldKind::kShort;
  else if constexpr (std::is_same_v<T, int>) return WizardFieldKind::kInt;
  else return WizardFieldKind::kText;
}

struct WizardListEntry {
  short value;  // the stored index
  const char* ja;
  const char* en;
};

struct WizardList {
  const WizardListEntry* entries;  // nullptr for the currencies (kCurrencies)
  int count;
  std::span<const LocalText> texts;  // the drop-down's entries by list index (dense from 0)
};

struct WizardWidget {
  int offset;
  const char* field;  // settings field, nullptr for display widgets
  WizardWidgetKind kind;
  int max_bytes;      // edit boxes: bytes of text the field keeps
  short radio_value;  // radio buttons: the field's value when this one is on
  WizardList list;    // drop-downs
  const char* ja;
  const char* en;
  const char* name;   // the widget's name in its dialog: the field, FIELD_VALUE for a radio
  size_t field_offset;  // offsetof(QuillmarkSettings, field)
  size_t field_bytes;   // sizeof the field
  WizardFieldKind field_kind;
};

struct QuillmarkWizardDialog {
  int resource;
  const char* name;  // QMKWiz02 ..
  const char* ja;
  const char* en;
  const WizardWidget* widgets;
  int count;
};

// The names of the two-digit codes a sparse list leaves without a text of their own.
struct TwoDigitNames {
  char text[100][3];
};
constexpr TwoDigitNames MakeTwoDigitNames() {
  TwoDigitNames names{};
  for (int i = 0; i < 100; ++i) {
    names.text[i][0] = char('0' + i / 10);
    names.text[i][1] = char('0' + i % 10);
  }
  return names;
}
inline constexpr TwoDigitNames kTwoDigitNames = MakeTwoDigitNames();

// A list's entry texts in list-index order: entry i is the entry whose value is i. A list with
// gaps (only the C-code subjects) is a two-digit code: it covers 00..99, and a code without an
// entry shows its two digits.
template <const auto& kEntries>
constexpr auto DenseTextsOf() {
  constexpr int kCount = [] {
    int top = 0;
    for (const auto& e : kEntries) top = e.value > top ? e.value : top;
    return top + 1 == int(std::size(kEntries)) ? top + 1 : 100;
  }();
  std::array<LocalText, kCount> texts{};
  for (int i = 0; i < kCount; ++i) texts[i] = {kTwoDigitNames.text[i], kTwoDigitNames.text[i]};
  for (const auto& e : kEntries) texts[e.value] = {e.ja, e.en};
  return texts;
}

// Lists without stored values (the currencies): the entries in table order.
template <const auto& kEntries>
constexpr auto OrderedTextsOf() {
  std::array<LocalText, std::size(kEntries)> texts{};
  for (size_t i = 0; i < std::size(kEntries); ++i) texts[i] = {kEntries[i].ja, kEntries[i].en};
  return texts;
}

template <const auto& kEntries>
inline constexpr auto kListTexts = [] {
  if constexpr (requires { kEntries[0].value; }) return DenseTextsOf<kEntries>();
  else return OrderedTextsOf<kEntries>();
}();

template <const auto& kEntries>
constexpr WizardList ListOf() {
  if constexpr (requires { kEntries[0].value; })
    return {kEntries, int(std::size(kEntries)), kListTexts<kEntries>};
  else
    return {nullptr, 0, kListTexts<kEntries>};
}

// ---- Lists ----

// ISBN registration groups of one digit (the group digit is the index).
constexpr WizardListEntry kIsbnGroups[] = {
    {0, "0 英語圏", "0 English-speaking area"}, {1, "1 英語圏", "1 English-speaking area"},
    {2, "2 フランス語圏", "2 French-speaking area"}, {3, "3 ドイツ語圏", "3 German-speaking area"},
    {4, "4 日本", "4 Japan"}, {5, "5 旧ソ連圏", "5 former USSR"},
    {6, "6 (未使用)", "6 (not a one-digit group)"}, {7, "7 中国", "7 China"},
    {8, "8 (未使用)", "8 (not a one-digit group)"}, {9, "9 (未使用)", "9 (not a one-digit group)"},
};

// C-code, first digit: the readers the book is for (販売対象).
constexpr WizardListEntry kCCodeReaders[] = {
    {0, "0 一般", "0 General"}, {1, "1 教養", "1 Liberal education"}, {2, "2 実用", "2 Practical"},
    {3, "3 専門", "3 Specialist"}, {4, "4 検定教科書・消耗性教材", "4 Authorised textbooks, workbooks"},
    {5, "5 婦人", "5 Women"}, {6, "6 学参I (小・中学生対象)", "6 Study aids I (primary and junior high)"},
    {7, "7 学参II (高校生対象)", "7 Study aids II (high school)"}, {8, "8 児童", "8 Children"},
    {9, "9 雑誌扱い", "9 Handled as a magazine"},
};

// C-code, second digit: the form of publication (発行形態).
constexpr WizardListEntry kCCodeForms[] = {
    {0, "0 単行本", "0 Book"}, {1, "1 文庫", "1 Bunko paperback"}, {2, "2 新書", "2 Shinsho paperback"},
    {3, "3 全集・双書", "3 Collected works, series"}, {4, "4 ムック・その他", "4 Mook, other"},
    {5, "5 事典・辞典", "5 Encyclopaedia, dictionary"}, {6, "6 図鑑", "6 Illustrated reference"},
    {7, "7 絵本", "7 Picture book"}, {8, "8 磁性媒体など", "8 Magnetic and other media"},
    {9, "9 コミック", "9 Comic"},
};

// C-code, third and fourth digits: the subject (内容); the index is the code.
constexpr WizardListEntry kCCodeSubjects[] = {
    {0, "00 総記", "00 General works"}, {1, "01 百科事典", "01 Encyclopaedias"},
    {2, "02 年鑑・雑誌", "02 Yearbooks, periodicals"}, {4, "04 情報科学", "04 Information science"},
    {10, "10 哲学", "10 Philosophy"}, {11, "11 心理(学)", "11 Psychology"}, {12, "12 倫理(学)", "12 Ethics"},
    {14, "14 宗教", "14 Religion"}, {15, "15 仏教", "15 Buddhism"}, {16, "16 キリスト教", "16 Christianity"},
    {20, "20 歴史総記", "20 History, general"}, {21, "21 日本歴史", "21 Japanese history"},
    {22, "22 外国歴史", "22 World history"}, {23, "23 伝記", "23 Biography"}, {25, "25 地理", "25 Geography"},
    {26, "26 旅行", "26 Travel"}, {30, "30 社会科学総記", "30 Social sciences, general"},
    {31, "31 政治", "31 Politics"}, {32, "32 法律", "32 Law"}, {33, "33 経済・財政・統計", "33 Economics"},
    {34, "34 経営", "34 Management"}, {36, "36 社会", "36 Society"}, {37, "37 教育", "37 Education"},
    {39, "39 民族・風習", "39 Ethnology, customs"}, {40, "40 自然科学総記", "40 Natural sciences, general"},
    {41, "41 数学", "41 Mathematics"}, {42, "42 物理学", "42 Physics"}, {43, "43 化学", "43 Chemistry"},
    {44, "44 天文・地学", "44 Astronomy, earth sciences"}, {45, "45 生物学", "45 Biology"},
    {47, "47 医学・歯学・薬学", "47 Medicine, dentistry, pharmacy"}, {50, "50 工学・工業総記", "50 Engineering, general"},
    {51, "51 土木", "51 Civil engineering"}, {52, "52 建築", "52 Architecture"},
    {53, "53 機械", "53 Mechanical engineering"}, {54, "54 電気", "54 Electrical engineering"},
    {55, "55 電子通信", "55 Electronics, communications"}, {56, "56 海事", "56 Maritime"},
    {57, "57 採鉱・冶金", "57 Mining, metallurgy"}, {58, "58 その他の工業", "58 Other industries"},
    {60, "60 産業総記", "60 Industry, general"}, {61, "61 農林業", "61 Agriculture, forestry"},
    {62, "62 水産業", "62 Fisheries"}, {63, "63 商業", "63 Commerce"},
    {65, "65 交通・通信", "65 Transport, communications"}, {70, "70 芸術総記", "70 Arts, general"},
    {71, "71 絵画・彫刻", "71 Painting, sculpture"}, {72, "72 写真・工芸", "72 Photography, crafts"},
    {73, "73 音楽・舞踊", "73 Music, dance"}, {74, "74 演劇・映画", "74 Theatre, film"},
    {75, "75 体育・スポーツ", "75 Physical education, sports"}, {76, "76 諸芸・娯楽", "76 Hobbies, entertainment"},
    {77, "77 家事", "77 Home economics"}, {79, "79 コミックス・劇画", "79 Comics, graphic novels"},
    {80, "80 語学総記", "80 Languages, general"}, {81, "81 日本語", "81 Japanese"},
    {82, "82 英米語", "82 English"}, {84, "84 ドイツ語", "84 German"}, {85, "85 フランス語", "85 French"},
    {87, "87 各国語", "87 Other languages"}, {90, "90 文学総記", "90 Literature, general"},
    {91, "91 日本文学総記", "91 Japanese literature, general"}, {92, "92 日本文学詩歌", "92 Japanese poetry"},
    {93, "93 日本文学、小説・物語", "93 Japanese fiction"},
    {95, "95 日本文学、評論・随筆・その他", "95 Japanese essays, criticism, other"},
    {97, "97 外国文学小説", "97 Foreign fiction"}, {98, "98 外国文学、その他", "98 Foreign literature, other"},
};

// Binding side: with 0 the printed lines stand left of the bars, with 1 right of them.
constexpr WizardListEntry kBindings[] = {
    {0, "左綴じ (横組み)", "Left binding (horizontal text)"},
    {1, "右綴じ (縦組み)", "Right binding (vertical text)"},
};

// Book code layouts: which lines are printed and where.
constexpr WizardListEntry kBookLayouts[] = {
    {0, "ISBN・Cコード (バーコードの横)", "ISBN and C-code beside the bars"},
    {1, "ISBN・Cコード・出版社・定価 (横)", "ISBN, C-code, publisher and price beside the bars"},
    {2, "ISBN・Cコード (バーコードの下)", "ISBN and C-code below the bars"},
    {3, "ISBN・Cコード・出版社・定価 (下)", "ISBN, C-code, publisher and price below the bars"},
};

// Vertical alignment of the printed lines beside the bars.
constexpr WizardListEntry kLineAlignments[] = {
    {0, "上揃え", "Top"}, {1, "中央", "Centre"}, {2, "下揃え", "Bottom"},
    {3, "上から2文字分下げる", "Two character cells from the top"},
};

// Magazine code kind digit: 0..3 are issued by month, 4..9 by issue number.
constexpr WizardListEntry kMagazineKinds[] = {
    {0, "0 定期誌 (月号)", "0 Periodical (issue month)"}, {1, "1 定期誌 (月号)", "1 Periodical (issue month)"},
    {2, "2 定期誌 (月号)", "2 Periodical (issue month)"}, {3, "3 定期誌 (月号)", "3 Periodical (issue month)"},
    {4, "4 ムック・増刊 (号数)", "4 Mook, special issue (issue number)"},
    {5, "5 ムック・増刊 (号数)", "5 Mook, special issue (issue number)"},
    {6, "6 ムック・増刊 (号数)", "6 Mook, special issue (issue number)"},
    {7, "7 ムック・増刊 (号数)", "7 Mook, special issue (issue number)"},
    {8, "8 ムック・増刊 (号数)", "8 Mook, special issue (issue number)"},
    {9, "9 ムック・増刊 (号数)", "9 Mook, special issue (issue number)"},
};

// JAN frame options (bearer boxes of the JAN encoder).
constexpr WizardListEntry kJanFrames[] = {
    {0, "枠なし", "No frame"}, {1, "枠 (線幅3.0mm)", "Box, 3.0 mm line"}, {2, "枠 (線幅4.0mm)", "Box, 4.0 mm line"},
    {3, "角丸枠 (線幅3.0mm)", "Rounded box, 3.0 mm line"}, {4, "角丸枠 (線幅4.0mm)", "Rounded box, 4.0 mm line"},
    {5, "枠 (線幅指定、既定3.0mm)", "Box, own line width (3.0 mm)"},
    {6, "角丸枠 (線幅指定、既定3.0mm)", "Rounded box, own line width (3.0 mm)"},
};

// ITF-14 packaging indicator.
constexpr WizardListEntry kLogisticsIndicators[] = {
    {0, "0 単品と同じ (GTIN-13)", "0 Same as the unit (GTIN-13)"}, {1, "1 梱包形態1", "1 Packaging level 1"},
    {2, "2 梱包形態2", "2 Packaging level 2"}, {3, "3 梱包形態3", "3 Packaging level 3"},
    {4, "4 梱包形態4", "4 Packaging level 4"}, {5, "5 梱包形態5", "5 Packaging level 5"},
    {6, "6 梱包形態6", "6 Packaging level 6"}, {7, "7 梱包形態7", "7 Packaging level 7"},
    {8, "8 梱包形態8", "8 Packaging level 8"}, {9, "9 不定貫 (計量品)", "9 Variable measure"},
};

// SSCC extension digit: free for the company's own use.
constexpr WizardListEntry kSsccExtensions[] = {
    {0, "拡張子 0", "Extension digit 0"}, {1, "拡張子 1", "Extension digit 1"}, {2, "拡張子 2", "Extension digit 2"},
    {3, "拡張子 3", "Extension digit 3"}, {4, "拡張子 4", "Extension digit 4"}, {5, "拡張子 5", "Extension digit 5"},
    {6, "拡張子 6", "Extension digit 6"}, {7, "拡張子 7", "Extension digit 7"}, {8, "拡張子 8", "Extension digit 8"},
    {9, "拡張子 9", "Extension digit 9"},
};

// GTIN-14 indicator of a medicine's packaging level (dispensing, sales, shipping unit).
constexpr WizardListEntry kMedicalIndicators[] = {
    {0, "0 調剤包装単位", "0 Dispensing unit"}, {1, "1 販売包装単位", "1 Sales unit"},
    {2, "2 元梱包装単位", "2 Shipping unit"}, {3, "3 その他の包装 3", "3 Other packaging 3"},
    {4, "4 その他の包装 4", "4 Other packaging 4"}, {5, "5 その他の包装 5", "5 Other packaging 5"},
    {6, "6 その他の包装 6", "6 Other packaging 6"}, {7, "7 その他の包装 7", "7 Other packaging 7"},
    {8, "8 その他の包装 8", "8 Other packaging 8"}, {9, "9 不定貫 (計量品)", "9 Variable measure"},
};

// DataBar types of the GTIN wizard, index + 20 is the symbology.
constexpr WizardListEntry kDataBarTypes[] = {
    {0, "GS1データバー標準型", "GS1 DataBar Omnidirectional"}, {1, "GS1データバー限定型", "GS1 DataBar Limited"},
    {2, "GS1データバー拡張型", "GS1 DataBar Expanded"}, {3, "GS1データバー切り詰め型", "GS1 DataBar Truncated"},
    {4, "GS1データバー二層型", "GS1 DataBar Stacked"}, {5, "GS1データバー標準二層型", "GS1 DataBar Stacked Omnidirectional"},
};

// Currencies of the price wizard: 0 is the local currency (AI 392n), the others AI 393n with
// their ISO 4217 numeric code.
struct CurrencyEntry {
  const char* iso_number;  // empty for the local currency
  const char* ja;
  const char* en;
};
constexpr CurrencyEntry kCurrencies[] = {
    {"", "自国通貨", "Local currency"}, {"840", "米ドル (USD)", "US dollar (USD)"},
    {"826", "英ポンド (GBP)", "Pound sterling (GBP)"}, {"356", "インド・ルピー (INR)", "Indian rupee (INR)"},
    {"360", "インドネシア・ルピア (IDR)", "Indonesian rupiah (IDR)"}, {"818", "エジプト・ポンド (EGP)", "Egyptian pound (EGP)"},
    {"036", "豪ドル (AUD)", "Australian dollar (AUD)"}, {"124", "カナダ・ドル (CAD)", "Canadian dollar (CAD)"},
    {"410", "韓国ウォン (KRW)", "South Korean won (KRW)"}, {"414", "クウェート・ディナール (KWD)", "Kuwaiti dinar (KWD)"},
    {"156", "人民元 (CNY)", "Chinese yuan (CNY)"}, {"170", "コロンビア・ペソ (COP)", "Colombian peso (COP)"},
    {"682", "サウジ・リヤル (SAR)", "Saudi riyal (SAR)"}, {"702", "シンガポール・ドル (SGD)", "Singapore dollar (SGD)"},
    {"756", "スイス・フラン (CHF)", "Swiss franc (CHF)"}, {"752", "スウェーデン・クローナ (SEK)", "Swedish krona (SEK)"},
    {"764", "タイ・バーツ (THB)", "Thai baht (THB)"}, {"901", "台湾ドル (TWD)", "New Taiwan dollar (TWD)"},
    {"152", "チリ・ペソ (CLP)", "Chilean peso (CLP)"}, {"208", "デンマーク・クローネ (DKK)", "Danish krone (DKK)"},
    {"949", "トルコ・リラ (TRY)", "Turkish lira (TRY)"}, {"392", "日本円 (JPY)", "Japanese yen (JPY)"},
    {"554", "ニュージーランド・ドル (NZD)", "New Zealand dollar (NZD)"}, {"578", "ノルウェー・クローネ (NOK)", "Norwegian krone (NOK)"},
    {"600", "パラグアイ・グアラニー (PYG)", "Paraguayan guarani (PYG)"}, {"608", "フィリピン・ペソ (PHP)", "Philippine peso (PHP)"},
    {"986", "ブラジル・レアル (BRL)", "Brazilian real (BRL)"}, {"928", "ベネズエラ・ボリバル (VES)", "Venezuelan bolivar (VES)"},
    {"604", "ペルー・ソル (PEN)", "Peruvian sol (PEN)"}, {"344", "香港ドル (HKD)", "Hong Kong dollar (HKD)"},
    {"458", "マレーシア・リンギット (MYR)", "Malaysian ringgit (MYR)"}, {"710", "南アフリカ・ランド (ZAR)", "South African rand (ZAR)"},
    {"484", "メキシコ・ペソ (MXN)", "Mexican peso (MXN)"}, {"784", "UAEディルハム (AED)", "UAE dirham (AED)"},
    {"978", "ユーロ (EUR)", "Euro (EUR)"}, {"400", "ヨルダン・ディナール (JOD)", "Jordanian dinar (JOD)"},
    {"946", "ルーマニア・レウ (RON)", "Romanian leu (RON)"}, {"422", "レバノン・ポンド (LBP)", "Lebanese pound (LBP)"},
    {"643", "ロシア・ルーブル (RUB)", "Russian rouble (RUB)"},
};
constexpr int kCurrencyCount = static_cast<int>(sizeof kCurrencies / sizeof kCurrencies[0]);
static_assert(kCurrencyCount == 39);

// Number of decimals, the last digit of a price or weight AI.
constexpr WizardListEntry kPriceDecimals[] = {
    {0, "小数なし", "No decimals"}, {1, "小数1桁", "1 decimal"}, {2, "小数2桁", "2 decimals"},
    {3, "小数3桁", "3 decimals"}, {4, "小数4桁", "4 decimals"}, {5, "小数5桁", "5 decimals"},
    {6, "小数6桁", "6 decimals"}, {7, "小数7桁", "7 decimals"}, {8, "小数8桁", "8 decimals"},
    {9, "小数9桁", "9 decimals"},
};
constexpr WizardListEntry kWeightDecimals[] = {
    {0, "小数なし", "No decimals"}, {1, "小数1桁", "1 decimal"}, {2, "小数2桁", "2 decimals"},
    {3, "小数3桁", "3 decimals"}, {4, "小数4桁", "4 decimals"}, {5, "小数5桁", "5 decimals"},
};

// Date AIs of the weight-and-date wizard.
constexpr WizardListEntry kDataBarDates[] = {
    {0, "(11) 製造日", "(11) Production date"}, {1, "(13) 包装日", "(13) Packaging date"},
    {2, "(15) 賞味期限", "(15) Best before date"}, {3, "(17) 有効期限・消費期限", "(17) Expiration date"},
};

// ---- Widgets ----

constexpr WizardList kNoList = {nullptr, 0, {}};

// The names of the display widgets, by their role.
constexpr const char* DisplayWidgetName(WizardWidgetKind kind) {
  return kind == WizardWidgetKind::kDigitLabel ? "digit_label"
         : kind == WizardWidgetKind::kResultText ? "result_text"
                                                 : "warning_text";
}

#define QM_BIND(field)                                                        \
  offsetof(QuillmarkSettings, field), sizeof(QuillmarkSettings::field), \
      FieldKindOf<std::remove_cv_t<decltype(QuillmarkSettings::field)>>()
#define QM_EDIT(offset, field, bytes, ja, en) \
  {offset, #field, WizardWidgetKind::kEdit, bytes, 0, kNoList, ja, en, #field, QM_BIND(field)}
#define QM_LIST(offset, field, list, ja, en) \
  {offset, #field, WizardWidgetKind::kDropDown, 0, 0, ListOf<list>(), ja, en, #field, QM_BIND(field)}
#define QM_RADIO(offset, field, value, ja, en) \
  {offset, #field, WizardWidgetKind::kRadio, 0, value, kNoList, ja, en, #field "_" #value, QM_BIND(field)}
#define QM_SHOW(offset, kind, ja, en) \
  {offset, nullptr, kind, 0, 0, kNoList, ja, en, DisplayWidgetName(kind), 0, 0, WizardFieldKind::kNone}

constexpr WizardWidget kBookWidgets[] = {
    QM_RADIO(4, WIZ_JAN_ISBN_CD_TYPE, 0, "ISBN 10桁表記", "ISBN-10 form"),
    QM_RADIO(5, WIZ_JAN_ISBN_CD_TYPE, 1, "ISBN 13桁表記", "ISBN-13 form"),
    QM_LIST(6, WIZ_JAN_ISBN_COUNTRY, kIsbnGroups, "国記号", "Registration group"),
    QM_EDIT(8, WIZ_JAN_ISBN_CORP, 15, "出版者記号", "Publisher code"),
    QM_EDIT(10, WIZ_JAN_ISBN_TITLE_CD, 15, "書名記号", "Title code"),
    QM_SHOW(11, WizardWidgetKind::kDigitLabel, "書名記号の桁数", "Title code digits"),
    QM_LIST(13, WIZ_JAN_ISBN_C_READER, kCCodeReaders, "販売対象", "Readers"),
    QM_LIST(14, WIZ_JAN_ISBN_C_PUBLISH, kCCodeForms, "発行形態", "Form"),
    QM_LIST(15, WIZ_JAN_ISBN_C_CLASS, kCCodeSubjects, "内容", "Subject"),
    QM_EDIT(17, WIZ_JAN_ISBN_PRICE, 79, "本体価格 (円)", "Base price (yen)"),
    QM_LIST(19, WIZ_JAN_ISBN_TOJI, kBindings, "綴じ方向", "Binding"),
    QM_LIST(21, WIZ_JAN_ISBN_TYPE, kBookLayouts, "表示形式", "Printed lines"),
    QM_EDIT(23, WIZ_JAN_ISBN_PUBLISHER, 63, "出版社名", "Publisher name"),
    QM_LIST(25, WIZ_JAN_ISBN_ALIGN, kLineAlignments, "文字の揃え", "Line alignment"),
    QM_SHOW(27, WizardWidgetKind::kResultText, "印字される文字", "Printed text"),
    QM_SHOW(28, WizardWidgetKind::kWarningText, "", ""),
};

constexpr WizardWidget kMagazineWidgets[] = {
    QM_RADIO(4, WIZ_JAN_MAG_CD_TYPE, 0, "定期刊行物コード (T)", "Periodical code (T form)"),
    QM_RADIO(5, WIZ_JAN_MAG_CD_TYPE, 1, "雑誌JANコード", "Magazine JAN code"),
    QM_LIST(6, WIZ_JAN_MAG_PUBLISH, kMagazineKinds, "雑誌コード1桁目", "Kind digit"),
    QM_EDIT(8, WIZ_JAN_MAG_TITLE_CD, 15, "誌名コード (3桁)", "Title code (3 digits)"),
    QM_EDIT(10, WIZ_JAN_MAG_FLAG, 15, "区分 (1桁)", "Flag (1 digit)"),
    QM_EDIT(12, WIZ_JAN_MAG_MONTH, 15, "月号 (2桁)", "Issue month (2 digits)"),
    QM_EDIT(14, WIZ_JAN_MAG_YEAR, 15, "年号 (1桁)", "Year digit (1 digit)"),
    QM_EDIT(16, WIZ_JAN_MAG_NUMBER, 15, "号数 (3桁)", "Issue number (3 digits)"),
    QM_EDIT(18, WIZ_JAN_MAG_PRICE, 79, "価格 (円)", "Price (yen)"),
    QM_LIST(20, WIZ_JAN_MAG_TOJI, kBindings, "綴じ方向", "Binding"),
    QM_LIST(22, WIZ_JAN_MAG_ALIGN, kLineAlignments, "文字の揃え", "Line alignment"),
    QM_SHOW(24, WizardWidgetKind::kResultText, "印字される文字", "Printed text"),
    QM_SHOW(25, WizardWidgetKind::kWarningText, "", ""),
};

constexpr WizardWidget kArticleWidgets[] = {
    QM_EDIT(6, WIZ_JAN_ART_MAKER, 15, "JANメーカーコード", "Company prefix"),
    QM_EDIT(8, WIZ_JAN_ART_ITEMCD, 15, "商品アイテムコード", "Item code"),
    QM_SHOW(9, WizardWidgetKind::kDigitLabel, "商品アイテムコードの桁数", "Item code digits"),
    QM_LIST(11, WIZ_JAN_ART_BEARER_TYPE, kJanFrames, "枠", "Frame"),
    QM_EDIT(13, WIZ_JAN_ART_OPTION, 255, "オプション文字", "Option text"),
    QM_SHOW(14, WizardWidgetKind::kResultText, "JANコード", "JAN code"),
    QM_SHOW(15, WizardWidgetKind::kWarningText, "", ""),
};

constexpr WizardWidget kLogisticsWidgets[] = {
    QM_LIST(6, WIZ_ITF_LOC_PACKAGE, kLogisticsIndicators, "物流識別コード", "Packaging indicator"),
    QM_EDIT(8, WIZ_ITF_LOC_MAKER, 15, "JANメーカーコード", "Company prefix"),
    QM_EDIT(10, WIZ_ITF_LOC_ITEMCD, 15, "商品アイテムコード", "Item code"),
    QM_SHOW(11, WizardWidgetKind::kDigitLabel, "商品アイテムコードの桁数", "Item code digits"),
    QM_EDIT(13, WIZ_ITF_LOC_ADDON, 15, "アドオンコード (5桁、空欄でなし)", "Add-on (5 digits, empty for none)"),
    QM_EDIT(15, WIZ_ITF_LOC_OPTION, 255, "オプション文字", "Option text"),
    QM_SHOW(16, WizardWidgetKind::kResultText, "物流商品コード", "Logistics number"),
    QM_SHOW(17, WizardWidgetKind::kWarningText, "", ""),
};

constexpr WizardWidget kSsccWidgets[] = {
    QM_LIST(6, WIZ_EAN_SSCC_PACKAGE, kSsccExtensions, "拡張子", "Extension digit"),
    QM_EDIT(8, WIZ_EAN_SSCC_MAKER, 15, "GS1事業者コード", "GS1 company prefix"),
    QM_EDIT(11, WIZ_EAN_SSCC_CONTAINER, 15, "シリアル番号", "Serial reference"),
    QM_EDIT(14, WIZ_EAN_SSCC_OPTION, 255, "オプション文字", "Option text"),
    QM_SHOW(15, WizardWidgetKind::kResultText, "データ", "Data"),
    QM_SHOW(16, WizardWidgetKind::kWarningText, "", ""),
};

constexpr WizardWidget kMedicalWidgets[] = {
    QM_LIST(6, WIZ_EAN_MEDICAL_PACKAGE, kMedicalIndicators, "包装単位 (インジケータ)", "Packaging level (indicator)"),
    QM_EDIT(8, WIZ_EAN_MEDICAL_MAKER, 15, "GS1事業者コード", "GS1 company prefix"),
    QM_EDIT(11, WIZ_EAN_MEDICAL_ITEMCD, 15, "商品アイテムコード", "Item reference"),
    QM_SHOW(12, WizardWidgetKind::kDigitLabel, "商品アイテムコードの桁数", "Item reference digits"),
    QM_EDIT(14, WIZ_EAN_MEDICAL_VALIDITY, 15, "有効期限 (YYMMDD)", "Expiry date (YYMMDD)"),
    QM_EDIT(17, WIZ_EAN_MEDICAL_PARTS, 15, "数量", "Quantity"),
    QM_EDIT(20, WIZ_EAN_MEDICAL_LOT, 31, "製造番号・製造記号 (ロット)", "Lot number"),
    QM_EDIT(23, WIZ_EAN_MEDICAL_SERIAL, 31, "シリアル番号", "Serial number"),
    QM_EDIT(26, WIZ_EAN_MEDICAL_OPTION, 255, "オプション文字", "Option text"),
    QM_SHOW(27, WizardWidgetKind::kResultText, "データ", "Data"),
    QM_SHOW(28, WizardWidgetKind::kWarningText, "", ""),
};

constexpr WizardWidget kDataBarGtinWidgets[] = {
    QM_LIST(4, WIZ_RSS_EAN_GTIN_TYPE, kDataBarTypes, "シンボル", "Symbol"),
    QM_LIST(8, WIZ_RSS_EAN_GTIN_PACKAGE, kLogisticsIndicators, "インジケータ", "Indicator digit"),
    QM_EDIT(10, WIZ_RSS_EAN_GTIN_MAKER, 15, "GS1事業者コード", "GS1 company prefix"),
    QM_EDIT(13, WIZ_RSS_EAN_GTIN_ITEMCD, 15, "商品アイテムコード", "Item reference"),
    QM_SHOW(14, WizardWidgetKind::kDigitLabel, "商品アイテムコードの桁数", "Item reference digits"),
    QM_EDIT(16, WIZ_RSS_EAN_GTIN_OPTION, 255, "オプション文字", "Option text"),
    QM_SHOW(17, WizardWidgetKind::kResultText, "データ", "Data"),
    QM_SHOW(18, WizardWidgetKind::kWarningText, "", ""),
};

constexpr WizardWidget kDataBarPriceWidgets[] = {
    QM_LIST(6, WIZ_RSS_EAN_GTIN_PRICE_PACKAGE, kLogisticsIndicators, "インジケータ (常に9)", "Indicator (always 9)"),
    QM_EDIT(8, WIZ_RSS_EAN_GTIN_PRICE_MAKER, 15, "GS1事業者コード", "GS1 company prefix"),
    QM_EDIT(11, WIZ_RSS_EAN_GTIN_PRICE_ITEMCD, 15, "商品アイテムコード", "Item reference"),
    QM_SHOW(12, WizardWidgetKind::kDigitLabel, "商品アイテムコードの桁数", "Item reference digits"),
    QM_LIST(14, WIZ_RSS_EAN_GTIN_PRICE_CURRENCY, kCurrencies, "通貨", "Currency"),
    QM_EDIT(16, WIZ_RSS_EAN_GTIN_PRICE_PRICE, 15, "価格", "Price"),
    QM_LIST(19, WIZ_RSS_EAN_GTIN_PRICE_DECIMALPT, kPriceDecimals, "小数点以下の桁数", "Decimals"),
    QM_EDIT(21, WIZ_RSS_EAN_GTIN_PRICE_OPTION, 255, "オプション文字", "Option text"),
    QM_SHOW(22, WizardWidgetKind::kResultText, "データ", "Data"),
    QM_SHOW(23, WizardWidgetKind::kWarningText, "", ""),
};

constexpr WizardWidget kDataBarWeightWidgets[] = {
    QM_EDIT(8, WIZ_RSS_EAN_GTIN_WEIGHT_MAKER, 15, "GS1事業者コード", "GS1 company prefix"),
    QM_EDIT(11, WIZ_RSS_EAN_GTIN_WEIGHT_ITEMCD, 15, "商品アイテムコード", "Item reference"),
    QM_SHOW(12, WizardWidgetKind::kDigitLabel, "商品アイテムコードの桁数", "Item reference digits"),
    QM_EDIT(14, WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT, 15, "正味重量", "Net weight"),
    QM_RADIO(17, WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT_TYPE, 0, "kg (小数3桁)", "kg, 3 decimals"),
    QM_RADIO(18, WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT_TYPE, 1, "ポンド (小数2桁)", "lb, 2 decimals"),
    QM_RADIO(19, WIZ_RSS_EAN_GTIN_WEIGHT_WEIGHT_TYPE, 2, "ポンド (小数3桁)", "lb, 3 decimals"),
    QM_EDIT(21, WIZ_RSS_EAN_GTIN_WEIGHT_OPTION, 255, "オプション文字", "Option text"),
    QM_SHOW(22, WizardWidgetKind::kResultText, "データ", "Data"),
    QM_SHOW(23, WizardWidgetKind::kWarningText, "", ""),
};

constexpr WizardWidget kDataBarWeightDateWidgets[] = {
    QM_EDIT(8, WIZ_RSS_EAN_GTIN_WEIGHT_DATE_MAKER, 15, "GS1事業者コード", "GS1 company prefix"),
    QM_EDIT(11, WIZ_RSS_EAN_GTIN_WEIGHT_DATE_ITEMCD, 15, "商品アイテムコード", "Item reference"),
    QM_SHOW(12, WizardWidgetKind::kDigitLabel, "商品アイテムコードの桁数", "Item reference digits"),
    QM_EDIT(14, WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DATE, 15, "日付 (YYMMDD)", "Date (YYMMDD)"),
    QM_LIST(17, WIZ_RSS_EAN_GTIN_WEIGHT_DATE_TYPE, kDataBarDates, "日付の種類", "Date kind"),
    QM_EDIT(19, WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT, 15, "正味重量", "Net weight"),
    QM_RADIO(21, WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT_TYPE, 0, "kg", "kg"),
    QM_RADIO(22, WIZ_RSS_EAN_GTIN_WEIGHT_DATE_WEIGHT_TYPE, 1, "ポンド", "lb"),
    QM_LIST(24, WIZ_RSS_EAN_GTIN_WEIGHT_DATE_DECIMALPT, kWeightDecimals, "小数点以下の桁数", "Decimals"),
    QM_EDIT(26, WIZ_RSS_EAN_GTIN_WEIGHT_DATE_OPTION, 255, "オプション文字", "Option text"),
    QM_SHOW(27, WizardWidgetKind::kResultText, "データ", "Data"),
    QM_SHOW(28, WizardWidgetKind::kWarningText, "", ""),
};

#undef QM_BIND
#undef QM_EDIT
#undef QM_LIST
#undef QM_RADIO
#undef QM_SHOW

template <int N>
constexpr QuillmarkWizardDialog DialogOf(int resource, const char* name, const char* ja, const char* en,
                                const WizardWidget (&widgets)[N]) {
  return {resource, name, ja, en, widgets, N};
}

// The wizard dialogs in resource order (wizard kind k opens resource 251 + k).
constexpr QuillmarkWizardDialog kQuillmarkWizardDialogs[] = {
    DialogOf(252, "QMKWiz02", "書籍JANコード", "Book code", kBookWidgets),
    DialogOf(253, "QMKWiz03", "雑誌コード", "Magazine code", kMagazineWidgets),
    DialogOf(254, "QMKWiz04", "JANコード (商品)", "JAN article code", kArticleWidgets),
    DialogOf(255, "QMKWiz05", "ITF物流コード", "ITF logistics code", kLogisticsWidgets),
    DialogOf(256, "QMKWiz06", "SSCC (GS1-128)", "SSCC (GS1-128)", kSsccWidgets),
    DialogOf(257, "QMKWiz07", "医療用医薬品 (GS1-128)", "Medical products (GS1-128)", kMedicalWidgets),
    DialogOf(258, "QMKWiz08", "GS1データバー (GTIN)", "GS1 DataBar GTIN", kDataBarGtinWidgets),
    DialogOf(259, "QMKWiz09", "GS1データバー (価格)", "GS1 DataBar price", kDataBarPriceWidgets),
    DialogOf(260, "QMKWiz10", "GS1データバー (重量)", "GS1 DataBar weight", kDataBarWeightWidgets),
    DialogOf(261, "QMKWiz11", "GS1データバー (重量・日付)", "GS1 DataBar weight and date", kDataBarWeightDateWidgets),
};

}  // namespace qm
