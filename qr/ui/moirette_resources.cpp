#include "qr/ui/moirette_resources.h"

#include <array>
#include <iterator>
#include <span>

#include "common/serial_wizard_dialog.h"
#include "qr/ui/moirette_ids.h"

namespace qm {

namespace {

// ---- List entries ----

// "0" to "40": the numbered entries of the version, mask and division lists.
struct NumberTexts {
  char text[41][3];
};
constexpr NumberTexts MakeNumberTexts() {
  NumberTexts t{};
  for (int i = 0; i <= 40; ++i) {
    int n = 0;
    if (i >= 10) t.text[i][n++] = char('0' + i / 10);
    t.text[i][n++] = char('0' + i % 10);
    t.text[i][n] = 0;
  }
  return t;
}
constexpr NumberTexts kNumberTexts = MakeNumberTexts();

constexpr size_t EntryCount(const DialogWidget& w) {
  return w.choices.size() + size_t(w.last_number >= w.first_number ? w.last_number - w.first_number + 1 : 0);
}

// A list's entries as the resource shows them: its choices, then its numbered entries.
template <size_t N>
constexpr std::array<LocalText, N> ListEntries(const DialogWidget& w) {
  std::array<LocalText, N> out{};
  size_t i = 0;
  for (const WidgetChoice& c : w.choices) out[i++] = {c.label_ja, c.label_en};
  for (int n = w.first_number; n <= w.last_number; ++n) out[i++] = {kNumberTexts.text[n], kNumberTexts.text[n]};
  return out;
}

constexpr const DialogWidget& WidgetAt(std::span<const DialogWidget> table, int offset) {
  for (const DialogWidget& w : table)
    if (w.offset == offset) return w;
  throw "no widget at this offset";  // only ever evaluated at compile time
}

#define QM_LIST(name, table, offset)                                        \
  constexpr const DialogWidget& name##Widget = WidgetAt(table, offset); \
  constexpr auto name = ListEntries<EntryCount(name##Widget)>(name##Widget)

QM_LIST(kLevelEntries, kMainDialogWidgets, kMainLevel);
QM_LIST(kVersionEntries, kMainDialogWidgets, kMainVersion);
QM_LIST(kModeEntries, kMainDialogWidgets, kMainMode);
QM_LIST(kMaskEntries, kMainDialogWidgets, kMainMask);
QM_LIST(kDivisionEntries, kMainDialogWidgets, kMainDivision);
QM_LIST(kUnitEntries, kMainDialogWidgets, kMainCorrectionUnit);
QM_LIST(kCodeTypeEntries, kSerialWizardWidgets, kSerialWizCodeType);

#undef QM_LIST

struct ListOf {
  int offset;
  std::span<const LocalText> entries;
};

constexpr ListOf kMainLists[] = {
    {kMainLevel, kLevelEntries}, {kMainVersion, kVersionEntries},   {kMainMode, kModeEntries},
    {kMainMask, kMaskEntries},   {kMainDivision, kDivisionEntries}, {kMainCorrectionUnit, kUnitEntries},
};

// ---- Layout ----

struct Place {
  int offset, group, row;
};

constexpr LayoutGroup kMainGroups[] = {
    {"preview", {}},
    {"data", {"データ", "Data"}},
    {"symbol", {"QRコード", "QR Code"}},
    {"correction", {"セル補正", "Cell correction"}},
    {"text", {"文字", "Text"}},
    {"factory", {}},
};
constexpr Place kMainPlaces[] = {
    {kMainPreview, 0, 0},          {kMainInfoText, 0, 1},         {kMainDataText, 1, 0},
    {kMainLevel, 2, 0},            {kMainVersion, 2, 0},          {kMainMode, 2, 1},
    {kMainCellSize, 2, 1},         {kMainMask, 2, 2},             {kMainDivision, 2, 2},
    {kMainCorrectionBox, 3, 0},    {kMainCorrectionUnit, 3, 0},   {kMainCorrectionSlider, 3, 1},
    {kMainCorrectionLow, 3, 1},    {kMainCorrectionHigh, 3, 1},   {kMainOptionText, 4, 0},
    {kMainFont, 4, 1},             {kMainShowText, 4, 1},         {kMainFactory, 5, 0},
    {kDialogMessage, 5, 1},
};

constexpr LayoutGroup kWizardGroups[] = {{"fields", {}}};

// ---- Widgets ----

constexpr int kNumberBoxCharacters = 79;
constexpr int kPointsBoxCharacters = 31;
constexpr int kSliderEnd = 100;
constexpr double kPreviewSide = 220;

constexpr int TextLimit(const DialogWidget& w) {
  switch (w.kind) {
    case FieldKind::kText:
    case FieldKind::kLongText: return w.limit;
    case FieldKind::kInteger:
    case FieldKind::kNumber: return kNumberBoxCharacters;
    case FieldKind::kPoints: return kPointsBoxCharacters;
    default: return 0;
  }
}

constexpr WidgetResource ToResource(const DialogWidget& w, std::span<const ListOf> lists, int group, int row) {
  WidgetResource r{};
  r.offset = uint32_t(w.offset);
  r.kind = ResourceKindOf(w.kind);
  r.name = DialogWidgetName(w);
  r.label = {w.label_ja, w.label_en};
  for (const ListOf& l : lists)
    if (l.offset == w.offset) r.entries = l.entries;
  r.text_limit = TextLimit(w);
  r.enabled = w.enabled;
  if (w.kind == FieldKind::kRadio) {
    r.cluster = w.field;
    r.cluster_value = w.radio_value;
  }
  if (w.kind == FieldKind::kSlider) {
    r.slider_min = -kSliderEnd;
    r.slider_max = kSliderEnd;
  }
  if (w.kind == FieldKind::kPreview) {
    r.view_impl = MoiretteOffset(kMOIRPrevPanelControlViewImpl);
    r.width = kPreviewSide;
    r.height = kPreviewSide;
  }
  r.group = group;
  r.row = row;
  return r;
}

// Every widget of a table as a resource: where no place is given, one group with a row per widget
// (a parameter name and its value share one).
template <const auto& kTable>
constexpr auto ResourcesOf(std::span<const ListOf> lists = {}, std::span<const Place> places = {}) {
  std::array<WidgetResource, std::size(kTable)> out{};
  for (size_t i = 0; i < out.size(); ++i) {
    const DialogWidget& w = kTable[i];
    int group = 0;
    int row = w.entry >= 0 ? 2 + w.entry : int(i);
    for (const Place& p : places)
      if (p.offset == w.offset) group = p.group, row = p.row;
    out[i] = ToResource(w, lists, group, row);
  }
  return out;
}

constexpr auto kMainResourceWidgets = ResourcesOf<kMainDialogWidgets>(kMainLists, kMainPlaces);
// The serial-number wizard: the widgets both plug-ins show, with this plug-in's one code type and
// its text limits.
constexpr auto kSerialResourceWidgets = [] {
  const auto shared = SerialWizardWidgets(kCodeTypeEntries, WidgetAt(kSerialWizardWidgets, kSerialWizStart).limit,
                                          WidgetAt(kSerialWizardWidgets, kSerialWizOption).limit);
  std::array<WidgetResource, shared.size() + 1> all{};  // and the warning that says why OK was refused
  for (size_t i = 0; i < shared.size(); ++i) all[i] = shared[i];
  all[shared.size()] = SerialWizardWarningWidget();
  return all;
}();
constexpr auto kDocomoAddressResourceWidgets = ResourcesOf<kDocomoAddressWidgets>();
constexpr auto kDocomoMailResourceWidgets = ResourcesOf<kDocomoMailWidgets>();
constexpr auto kDocomoBookmarkResourceWidgets = ResourcesOf<kDocomoBookmarkWidgets>();
constexpr auto kDocomoAppLaunchResourceWidgets = ResourcesOf<kDocomoAppLaunchWidgets>();
constexpr auto kAuAddressResourceWidgets = ResourcesOf<kAuAddressWidgets>();
constexpr auto kAuMapResourceWidgets = ResourcesOf<kAuMapWidgets>();
constexpr auto kAuMailResourceWidgets = ResourcesOf<kAuMailWidgets>();
constexpr auto kVodafoneAddressResourceWidgets = ResourcesOf<kVodafoneAddressWidgets>();
constexpr auto kVodafoneMailResourceWidgets = ResourcesOf<kVodafoneMailWidgets>();

constexpr LayoutGroup kAboutGroups[] = {{"about", {}}};
constexpr WidgetResource kAboutWidgets[] = {
    {.offset = kMoiretteAboutVersionText, .kind = ::WidgetKind::kStaticText, .name = "product_version", .row = 0},
    {.offset = kMoiretteAboutDescription,
     .kind = ::WidgetKind::kStaticText,
     .name = "description",
     .label = {"QRコード作成プラグイン", "QR Code plug-in"},
     .row = 1},
};

// ---- Dialogs ----

constexpr const MoiretteWizardDialog& WizardTable(int wizard) {
  for (const MoiretteWizardDialog& d : kMoiretteWizardDialogs)
    if (d.wizard == wizard) return d;
  throw "no such wizard";  // only ever evaluated at compile time
}

constexpr DialogResource WizardResource(int wizard, std::span<const WidgetResource> widgets,
                                        std::span<const LayoutGroup> groups = kWizardGroups) {
  const MoiretteWizardDialog& d = WizardTable(wizard);
  return {.number = MoiretteWizardResource(wizard),
          .title = {d.title_ja, d.title_en},
          .controller = MoiretteOffset(MOIRWizDialogControllerImpl(wizard)),
          .observer = MoiretteOffset(MOIRWizDialogObserverImpl(wizard)),
          .groups = groups,
          .widgets = widgets};
}

constexpr DialogResource kDialogs[] = {
    {.number = kMoiretteMainDialogResource,
     .title = {"QRコード作成", "Create QR code"},
     .controller = MoiretteOffset(kMoiretteDialogControllerImpl),
     .observer = MoiretteOffset(kMoiretteDialogObserverImpl),
     .groups = kMainGroups,
     .widgets = kMainResourceWidgets},
    WizardResource(1, kSerialResourceWidgets, kSerialWizardGroups),
    WizardResource(2, kDocomoAddressResourceWidgets),
    WizardResource(3, kDocomoMailResourceWidgets),
    WizardResource(4, kDocomoBookmarkResourceWidgets),
    WizardResource(5, kDocomoAppLaunchResourceWidgets),
    WizardResource(6, kAuAddressResourceWidgets),
    WizardResource(7, kAuMapResourceWidgets),
    WizardResource(8, kAuMailResourceWidgets),
    WizardResource(9, kVodafoneAddressResourceWidgets),
    WizardResource(10, kVodafoneMailResourceWidgets),
    {.number = kMoiretteAboutDialogResource,
     .title = {"Moirette-LTについて", "About Moirette-LT"},
     .controller = MoiretteOffset(kMoiretteAboutDialogControllerImpl),
     .observer = MoiretteOffset(kMoiretteAboutDialogObserverImpl),
     .groups = kAboutGroups,
     .widgets = kAboutWidgets},
};

// The menu: the command names are what scripts type; each wizard leads into the main dialog.
constexpr ActionResource kActions[] = {
    {kMoiretteActionAbout, "about", {"Moirette-LTについて...", "About Moirette-LT..."}, 1, false},
    {kMoiretteActionMain, "main", {"QRコード作成...", "Create QR code..."}, 1, true},
    {kMoiretteActionSerial, "serial", {"シリアル番号...", "Serial numbers..."}, 2, true},
    {3, "docomo-address", {"docomo アドレス帳...", "docomo address book..."}, 2, true},
    {4, "docomo-mail", {"docomo メール...", "docomo mail..."}, 2, true},
    {5, "docomo-bookmark", {"docomo ブックマーク...", "docomo bookmark..."}, 2, true},
    {6, "docomo-app", {"docomo iアプリ起動...", "docomo application launch..."}, 2, true},
    {7, "au-address", {"au アドレス帳...", "au address book..."}, 2, true},
    {8, "au-map", {"au EZナビ地図...", "au map location (EZnavi)..."}, 2, true},
    {9, "au-mail", {"au メール...", "au mail..."}, 2, true},
    {10, "vodafone-address", {"Vodafone アドレス帳...", "Vodafone address book..."}, 2, true},
    {kMoiretteActionLast, "vodafone-mail", {"Vodafone メール...", "Vodafone mail..."}, 2, true},
};

}  // namespace

const PlugInResources kMoiretteResources{
    .plugin_name = "Moirette-LT",
    .prefix = kMoirettePrefix,
    .action_component = MoiretteOffset(kMoiretteActionComponentImpl),
    .actions = kActions,
    .dialogs = kDialogs,
};

}  // namespace qm
