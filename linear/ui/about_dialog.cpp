#include "linear/ui/about_dialog.h"

#include <cstdio>

#include "linear/ui/quillmark_ids.h"
#include "linear/ui/quillmark_resources.h"

namespace qm {

namespace {

constexpr LayoutGroup kAboutGroups[] = {{"about", {}}};

constexpr WidgetResource kAboutWidgets[] = {
    {.offset = kAboutVersionText, .kind = WidgetKind::kStaticText, .name = "product_version", .row = 0},
    {.offset = kAboutSeparator,
     .kind = WidgetKind::kPanelView,
     .name = "separator",
     .view_impl = kHorzLineControlViewImpl,
     .width = 240,
     .height = 8,
     .row = 1},
    {.offset = 5,
     .kind = WidgetKind::kStaticText,
     .name = "description",
     .label = {"リニアバーコード作成プラグイン", "Linear barcode plug-in"},
     .row = 2},
};

}  // namespace

constexpr DialogResource kAboutDialogResource{
    .number = kAboutDialog,
    .title = {"Quillmarkについて", "About Quillmark"},
    .controller = kAboutDialogControllerImpl,
    .observer = kAboutDialogObserverImpl,
    .groups = kAboutGroups,
    .widgets = kAboutWidgets,
};

void QMKAboutDialogController::InitializeDialogFields(IActiveContext* context) {
  CDialogController::InitializeDialogFields(context);
  char line[64];
  std::snprintf(line, sizeof line, "%s Ver%s", kProductName, kProductVersion);
  SetTextControlData(kQuillmarkPrefix + kAboutVersionText, line);
}

bool RunAboutDialog() {
  std::unique_ptr<IDialog> dialog = GetDialogMgr()->CreateNewDialog(kQuillmarkPrefix, kAboutDialog);
  if (!dialog) return false;
  dialog->Open();
  return true;
}

}  // namespace qm
