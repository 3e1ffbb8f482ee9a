// The main dialog (dialog 250): the symbology, its texts and every drawing parameter of the
// selected type, with a live preview and the symbol's size. The observer writes each change
// straight into the settings record; OK places the symbol (or the serial batch).
#pragma once

#include <cstdint>

#include "common/plugin_skeleton.h"
#include "host/sdk/dialogs.h"

namespace qm {

// Widget offsets (added to the plug-in prefix).
enum MainDialogWidget : uint32_t {
  kMainFactory = 3,
  kMainPreview = 4,
  kMainSizeLabel = 5,
  kMainType = 7,
  kMainDataText = 9,
  kMainOptionText = 11,
  kMainFontA = 13,
  kMainFontATypeFirst = 14,
  kMainFontATypeSecond = 15,
  kMainFontB = 17,
  kMainOcrText = 18,
  kMainCheckDigit = 19,
  kMainTruncHeight = 20,
  kMainDrawOutline = 21,
  kMainSizeRatio = 23,
  kMainTruncHeightValue = 26,
  kMainWidthRatio1 = 29,
  kMainWidthRatio2 = 32,
  kMainWidthRatio3 = 35,
  kMainCharGap = 38,
  kMainSegments = 41,
  kMainTextPosition = 44,
  kMainTextHeight = 47,
  kMainBarWidth = 50,
  kMainBarWidthUnit = 51,
  kMainBarWidthSlider = 52,
  kMainBarWidthLower = 53,
  kMainBarWidthUpper = 54,
  kMainTextOutline = 55,
  kMainWarning = 56,  // why OK was refused
};

class QuillmarkDialogController : public CDialogController {
 public:
  void InitializeDialogFields(IActiveContext* context) override;
  // Accepts every input.
  WidgetID ValidateDialogFields(IActiveContext* context) override;
  // Confirming is the observer's (it runs the placement while the dialog is up).
  void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) override;
};

class QuillmarkDialogObserver : public WatchingDialogObserver {
 public:
  void AutoAttach() override;
  void AutoDetach() override;
  void Update(const ClassID& change, ISubject* subject, const PMIID& protocol, void* changed_by) override;
};

}  // namespace qm
