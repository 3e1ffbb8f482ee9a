#include "linear/ui/serial_wizard.h"

#include <array>
#include <string>

#include "common/serial_wizard_dialog.h"
#include "common/text_items.h"
#include "linear/layout/quillmark_utils.h"
#include "linear/settings/quillmark_settings.h"
#include "linear/ui/quillmark_ids.h"
#include "linear/ui/quillmark_lists.h"
#include "linear/ui/quillmark_resources.h"

namespace qm {

namespace {

constexpr size_t kStartBytes = sizeof(QuillmarkSettings::WIZ_QMK_START) - 1;
constexpr size_t kOptionBytes = sizeof(QuillmarkSettings::WIZ_QMK_OPTION) - 1;
constexpr int kSerialWizardNumber = 1;  // QMKWiz01

// The shared widgets and the warning that says why OK was refused.
constexpr auto kSerialWizardWidgets = [] {
  const auto shared = SerialWizardWidgets(kSymbologyNames, int(kStartBytes), int(kOptionBytes));
  std::array<WidgetResource, shared.size() + 1> all{};
  for (size_t i = 0; i < shared.size(); ++i) all[i] = shared[i];
  all[shared.size()] = SerialWizardWarningWidget();
  return all;
}();

}  // namespace

constexpr DialogResource kSerialWizardResource{
    .number = kFirstWizardDialog,
    .title = {"シリアル番号", "Serial numbers"},
    .controller = WizardControllerImpl(kSerialWizardNumber),
    .observer = WizardObserverImpl(kSerialWizardNumber),
    .groups = kSerialWizardGroups,
    .widgets = kSerialWizardWidgets,
};

void QMKWiz01DialogController::InitializeDialogFields(IActiveContext* context) {
  CDialogController::InitializeDialogFields(context);
  if (gSettings != nullptr) FillSerialWizard(*this, kQuillmarkPrefix, *gSettings);
}

// The boxes as typed, then the start text by the chosen symbology's own rule (the one the utility
// interface's check applies), as the first symbol's data text.
WidgetID QMKWiz01DialogController::ValidateDialogFields(IActiveContext* context) {
  if (const WidgetID refused = CDialogController::ValidateDialogFields(context); refused != kDefaultWidgetId)
    return refused;
  SerialWizardRefusal r = CheckSerialWizardBoxes(*this, kQuillmarkPrefix);
  const int type = GetSelectedListEntry(kQuillmarkPrefix + kSerialWizCodeType);
  const bool counter_in_data = GetTriStateControlData(kQuillmarkPrefix + kSerialWizCounterInData);
  if (r.offset == 0 && counter_in_data && type >= 0) {
    const std::string start = AsciiFromFullWidth(GetTextControlData(kQuillmarkPrefix + kSerialWizStart).c_str());
    const bool compute = gSettings == nullptr || type >= kSymbologyCount || gSettings->params[type].fuse_check_digit != 0;
    const DataTextFinding finding = CheckDataTextFinding(type, start.c_str(), compute);
    const int code = finding.code;
    const LocalText name = type < kSymbologyCount ? kSymbologyNames[type] : LocalText{};
    if (finding.check_digit_missing)
      r = {kSerialWizStart, std::string("チェックデジットがありません（正しくは") + finding.right_check_digit + "です）",
           std::string("lacks its check digit (the right one is ") + finding.right_check_digit + ")"};
    else if (finding.right_check_digit != 0)
      r = {kSerialWizStart, std::string("チェックデジットが違います（正しくは") + finding.right_check_digit + "です）",
           std::string("has a wrong check digit (the right one is ") + finding.right_check_digit + ")"};
    else if (code == kQuillmarkBadCharacter)
      r = {kSerialWizStart, std::string(name.ja) + "では表せない文字があります",
           std::string(name.en) + " cannot carry a character of it"};
    else if (code == kQuillmarkBadLength)
      r = {kSerialWizStart, std::string(name.ja) + "の桁数に合いません",
           std::string("has a length ") + name.en + " does not take"};
  }
  if (r.offset == 0) {
    SetTextControlData(kQuillmarkPrefix + kSerialWizWarning, "");
    return kDefaultWidgetId;
  }
  return ShowSerialWizardRefusal(*this, kQuillmarkPrefix, r);
}

void QMKWiz01DialogObserver::Update(const ClassID& change, ISubject* subject, const PMIID& protocol,
                                    void* changed_by) {
  CDialogObserver::Update(change, subject, protocol, changed_by);
  if (gSettings == nullptr) return;
  UpdateSerialWizard(*this, kQuillmarkPrefix, *gSettings, change, WidgetIDOf(subject), kStartBytes, kOptionBytes);
  // A linear symbol's data is ASCII: full-width digits and letters typed are the same characters.
  if (change == kTrueStateMessage && WidgetIDOf(subject) == kOKButtonWidgetID)
    CopyTextField(gSettings->WIZ_QMK_START, AsciiFromFullWidth(gSettings->WIZ_QMK_START).c_str());
}

}  // namespace qm
