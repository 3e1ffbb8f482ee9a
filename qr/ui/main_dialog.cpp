#include "qr/ui/main_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/host_ops.h"
#include "host/os/code_page.h"
#include "common/text_field.h"
#include "qr/settings/moirette_settings.h"
#include "qr/ui/main_dialog_logic.h"
#include "qr/ui/moirette_ids.h"
#include "qr/ui/qr_generation.h"

namespace qm {

namespace {

WidgetID Id(int offset) { return MoiretteId(offset); }

// The drop-downs whose selected index is the stored value.
struct IndexList {
  int offset;
  int MoiretteSettings::*field;
};
constexpr IndexList kIndexLists[] = {
    {kMainLevel, &MoiretteSettings::qr_ecclevel},   {kMainVersion, &MoiretteSettings::qr_version},
    {kMainMode, &MoiretteSettings::qr_encodemode},  {kMainMask, &MoiretteSettings::qr_mask},
    {kMainDivision, &MoiretteSettings::qr_division},
};

// What the observer attaches to, with the protocol each widget changes through.
constexpr WatchedWidget kWatched[] = {
    {kMainLevel, IID_ISTRINGLISTCONTROLDATA},
    {kMainVersion, IID_ISTRINGLISTCONTROLDATA},
    {kMainDataText, IID_ITEXTCONTROLDATA},
    {kMainCellSize, IID_ITEXTCONTROLDATA},
    {kMainMode, IID_ISTRINGLISTCONTROLDATA},
    {kMainMask, IID_ISTRINGLISTCONTROLDATA},
    {kMainDivision, IID_ISTRINGLISTCONTROLDATA},
    {kMainCorrectionBox, IID_ITEXTCONTROLDATA},
    {kMainCorrectionUnit, IID_ISTRINGLISTCONTROLDATA},
    {kMainCorrectionSlider, IID_IINTEGERCONTROLDATA},
    {kMainShowText, IID_ITRISTATECONTROLDATA},
    {kMainOptionText, IID_ITEXTCONTROLDATA},
    {kMainFactory, IID_IBOOLEANCONTROLDATA},
};

std::string FormatNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

void FillCorrection(CDialogAccess& d, const MoiretteSettings& s, QrCorrectionRefresh what, bool at_start) {
  const QrCorrectionView v = MakeQrCorrectionView(s, at_start);
  if (what.box) d.SetTextControlData(Id(kMainCorrectionBox), v.box);
  if (what.slider) d.SetIntegerControlData(Id(kMainCorrectionSlider), int(std::lround(v.slider)));
  if (what.labels) {
    d.SetTextControlData(Id(kMainCorrectionLow), v.low);
    d.SetTextControlData(Id(kMainCorrectionHigh), v.high);
  }
}

// Every style of every font family, in the host's order; the settings' font is selected.
void FillFonts(CDialogAccess& d, const char* current) {
  IDialogWidget* widget = d.FindWidget(Id(kMainFont));
  if (widget == nullptr || widget->ListData() == nullptr) return;
  IStringListControlData* list = widget->ListData();
  list->ClearEntries();
  int selected = -1;
  for (const HostFontName& font : HostFontNames()) {
    if (selected < 0 && font.name == current) selected = list->EntryCount();
    list->AddEntry(font.name);
  }
  d.SelectListEntry(Id(kMainFont), selected);
}

void FillShownText(CDialogAccess& d, int offset, const char* stored, size_t size) {
  const auto shown = std::make_unique<char[]>(size);
  QrShownText(stored, shown.get(), size);
  d.SetTextControlData(Id(offset), shown.get());
}

// Re-encodes the preview set, rewrites the information text when it changed and has the preview
// drawn again.
void RefreshPreview(CDialogAccess& d, MoiretteSettings& s) {
  EncodeQrPreviewSet(s);
  char info[kQrInfoTextBytes];
  const bool japanese = d.GetDialog() == nullptr || d.GetDialog()->GetLocale() == UiLocale::kJapanese;
  if (RefreshQrInfoText(s, info, sizeof info, japanese)) d.SetTextControlData(Id(kMainInfoText), info);
  d.InvalidateWidget(Id(kMainPreview));
}

bool StoreIndex(int& field, int index) {
  if (index < 0 || index == field) return false;
  field = index;
  return true;
}

void Confirm(const CDialogAccess& d, MoiretteSettings& s) {
  IDialogWidget* font = d.FindWidget(Id(kMainFont));
  const int selected = d.GetSelectedListEntry(Id(kMainFont));
  const std::string name = font && font->ListData() && selected >= 0 ? font->ListData()->GetEntry(selected) : "";
  CopyTextField(s.barcode_font, name.c_str());
  RunQrGeneration();
  s.dialog_result = 1;
}

void RestoreFactorySettings(CDialogAccess& d, MoiretteSettings& s) {
  RestoreMoiretteFactoryFile();
  ResetQrDialogDefaults(s);
  LoadMoiretteSettings();
  FillMoiretteDialog(d, s);
}

// A change of one of the symbol's widgets; true when the symbol may have changed.
bool ReactToSymbolWidget(CDialogAccess& d, MoiretteSettings& s, int offset, const ClassID& change) {
  for (const IndexList& l : kIndexLists)
    if (l.offset == offset) return StoreIndex(s.*l.field, d.GetSelectedListEntry(Id(offset)));
  switch (offset) {
    case kMainShowText: {
      const int on = change == kTrueStateMessage ? 1 : 0;
      if (on == s.qr_showhrtext) return false;
      s.qr_showhrtext = on;
      return true;
    }
    case kMainDataText: return StoreQrDataText(s, d.GetTextControlData(Id(offset)).c_str());
    case kMainOptionText: return StoreQrOptionText(s, d.GetTextControlData(Id(offset)).c_str());
    case kMainCellSize: {
      // A box that holds no number changes nothing: OK says so.
      double points = 0;
      if (!ReadQrNumberBox(d.GetTextControlData(Id(offset)).c_str(), &points)) return false;
      bool changed = false;
      FillCorrection(d, s, OnQrCellSizeChanged(s, QrCellFromBoxPoints(points), &changed), false);
      return changed;
    }
    default: return false;
  }
}

// A change of a correction widget: the correction does not change the symbol's modules.
void ReactToCorrectionWidget(CDialogAccess& d, MoiretteSettings& s, int offset) {
  switch (offset) {
    case kMainCorrectionBox:
      FillCorrection(d, s, OnQrCorrectionTyped(s, d.GetTextControlData(Id(offset)).c_str()), false);
      break;
    case kMainCorrectionUnit: {
      const int unit = d.GetSelectedListEntry(Id(offset));
      if (unit >= 0) FillCorrection(d, s, OnQrCorrectionUnitChanged(s, unit), false);
      break;
    }
    case kMainCorrectionSlider:
      FillCorrection(d, s, OnQrCorrectionSliderMoved(s, d.GetIntegerControlData(Id(offset))), false);
      break;
    default: break;
  }
}

}  // namespace

void FillMoiretteDialog(CDialogAccess& d, MoiretteSettings& s) {
  PrepareQrCorrection(s);
  for (const IndexList& l : kIndexLists) d.SelectListEntry(Id(l.offset), s.*l.field);
  d.SelectListEntry(Id(kMainCorrectionUnit), s.qr_correct_unit);
  d.SetTextControlData(Id(kMainCellSize), FormatNumber(QrCellBoxPoints(s.qr_cellsize)));
  FillCorrection(d, s, {true, true, true}, true);
  FillFonts(d, s.barcode_font);
  FillShownText(d, kMainDataText, s.barcode_text, sizeof s.barcode_text);
  FillShownText(d, kMainOptionText, s.barcode_option_text, sizeof s.barcode_option_text);
  d.SetTriStateControlData(Id(kMainShowText), s.qr_showhrtext != 0);
  d.EnableWidget(Id(kMainDataText), s.serial_mode != 1);
  d.EnableWidget(Id(kMainOptionText), s.serial_mode != 1);
  RefreshPreview(d, s);
}

void MoiretteDialogController::InitializeDialogFields(IActiveContext* context) {
  CDialogController::InitializeDialogFields(context);
  if (gMoiretteSettings != nullptr) FillMoiretteDialog(*this, *gMoiretteSettings);
}

WidgetID MoiretteDialogController::ValidateDialogFields(IActiveContext* context) {
  if (const WidgetID refused = CDialogController::ValidateDialogFields(context); refused != kDefaultWidgetId)
    return refused;
  if (gMoiretteSettings == nullptr) return kDefaultWidgetId;
  const bool japanese = GetDialog() != nullptr && GetDialog()->GetLocale() == UiLocale::kJapanese;
  int refused_box = 0;
  const std::string why =
      QrMainDialogRefusal(*gMoiretteSettings, GetTextControlData(Id(kMainCellSize)).c_str(),
                          GetTextControlData(Id(kMainDataText)).c_str(),
                          GetTextControlData(Id(kMainOptionText)).c_str(), japanese, &refused_box);
  SetTextControlData(Id(kDialogMessage), pm::CodePage932FromUtf8(why));
  return why.empty() ? kDefaultWidgetId : Id(refused_box);
}

void MoiretteDialogObserver::AutoAttach() {
  CDialogObserver::AutoAttach();
  AttachToWidgets(kMoirettePrefix, kWatched);
}

void MoiretteDialogObserver::Update(const ClassID& change, ISubject* subject, const PMIID& protocol,
                                    void* changed_by) {
  CDialogObserver::Update(change, subject, protocol, changed_by);
  MoiretteSettings* s = gMoiretteSettings;
  if (s == nullptr) return;
  const WidgetID id = WidgetIDOf(subject);
  if (id == kOKButtonWidgetID || id == kCancelButton_WidgetID) {
    if (change != kTrueStateMessage) return;
    if (id == kOKButtonWidgetID) {
      Confirm(*this, *s);
    } else {
      s->dialog_result = 2;
    }
    return;
  }
  const int offset = int(id - kMoirettePrefix);
  if (offset == kMainFactory) {
    if (change == kTrueStateMessage) RestoreFactorySettings(*this, *s);
    return;
  }
  ReactToCorrectionWidget(*this, *s, offset);
  if (ReactToSymbolWidget(*this, *s, offset, change)) RefreshPreview(*this, *s);
}

}  // namespace qm
