// Moirette-LT's resources as the host reads them: the menu actions and the dialogs, the main
// dialog and the wizards built from the widget tables of dialog_widgets.h.
#pragma once

#include "host/sdk/dialog_resources.h"
#include "qr/ui/dialog_widgets.h"

namespace qm {

extern const PlugInResources kMoiretteResources;

// The host's kind of widget for a table widget.
constexpr ::WidgetKind ResourceKindOf(FieldKind kind) {
  switch (kind) {
    case FieldKind::kText:
    case FieldKind::kInteger:
    case FieldKind::kNumber:
    case FieldKind::kPoints: return ::WidgetKind::kEditBox;
    case FieldKind::kLongText: return ::WidgetKind::kMultiLineEdit;
    case FieldKind::kDropDown: return ::WidgetKind::kDropDown;
    case FieldKind::kRadio: return ::WidgetKind::kRadioButton;
    case FieldKind::kSlider: return ::WidgetKind::kSlider;
    case FieldKind::kCheckBox: return ::WidgetKind::kCheckBox;
    case FieldKind::kButton: return ::WidgetKind::kPushButton;
    case FieldKind::kLabel: return ::WidgetKind::kStaticText;
    case FieldKind::kPreview: return ::WidgetKind::kPanelView;
  }
  return ::WidgetKind::kStaticText;
}

}  // namespace qm
