// The main dialog's resource (dialog 250). Widget names are the settings fields the widgets show;
// widgets that show no field of their own carry the name of their role.
#include "linear/ui/main_dialog.h"
#include "linear/ui/quillmark_ids.h"
#include "linear/ui/quillmark_lists.h"
#include "linear/ui/quillmark_resources.h"

namespace qm {

namespace {

enum MainGroup : int { kGroupSymbol, kGroupFonts, kGroupOptions, kGroupGeometry, kGroupAdjust, kGroupPreview };

constexpr LayoutGroup kMainGroups[] = {
    {"symbol", {"バーコード", "Barcode"}},
    {"fonts", {"フォント", "Fonts"}},
    {"options", {"オプション", "Options"}},
    {"geometry", {"サイズと比率", "Size and ratios"}},
    {"adjust", {"バー太さ補正", "Bar width adjustment"}},
    {"preview", {"プレビュー", "Preview"}},
};

constexpr int kTextBytes = 255;
constexpr int kNumberChars = 31;

constexpr WidgetResource Number(uint32_t offset, const char* name, LocalText label, int row) {
  return {.offset = offset, .kind = WidgetKind::kEditBox, .name = name, .label = label, .text_limit = kNumberChars,
          .group = kGroupGeometry, .row = row};
}

constexpr WidgetResource Check(uint32_t offset, const char* name, LocalText label, int row) {
  return {.offset = offset, .kind = WidgetKind::kCheckBox, .name = name, .label = label, .group = kGroupOptions,
          .row = row};
}

constexpr WidgetResource kMainWidgets[] = {
    {.offset = kMainType, .kind = WidgetKind::kDropDown, .name = "barcode_type", .label = {"種類", "Symbology"},
     .entries = kSymbologyNames, .group = kGroupSymbol, .row = 0},
    {.offset = kMainDataText, .kind = WidgetKind::kEditBox, .name = "barcode_text", .label = {"データ", "Data text"},
     .text_limit = kTextBytes, .group = kGroupSymbol, .row = 1},
    {.offset = kMainOptionText, .kind = WidgetKind::kEditBox, .name = "option_text",
     .label = {"オプションテキスト", "Option text"}, .text_limit = kTextBytes, .group = kGroupSymbol, .row = 2},

    {.offset = kMainFontA, .kind = WidgetKind::kDropDown, .name = "barcode_fontA",
     .label = {"文字のフォント", "Human-readable font"}, .group = kGroupFonts, .row = 0},
    {.offset = kMainFontATypeFirst, .kind = WidgetKind::kRadioButton, .name = "barcode_fontA_first",
     .label = {"形式1", "Style 1"}, .cluster = "barcode_fontA_type", .cluster_value = 0, .group = kGroupFonts,
     .row = 1},
    {.offset = kMainFontATypeSecond, .kind = WidgetKind::kRadioButton, .name = "barcode_fontA_second",
     .label = {"形式2", "Style 2"}, .cluster = "barcode_fontA_type", .cluster_value = 1, .group = kGroupFonts,
     .row = 1},
    {.offset = kMainFontB, .kind = WidgetKind::kDropDown, .name = "barcode_fontB",
     .label = {"オプションテキストのフォント", "Option text font"}, .group = kGroupFonts, .row = 2},

    Check(kMainOcrText, "fuse_ocr_text", {"文字を付ける", "Human-readable text"}, 0),
    Check(kMainCheckDigit, "fuse_check_digit", {"チェックデジットを計算する", "Compute the check digit"}, 0),
    Check(kMainTruncHeight, "fuse_trunc_height", {"バーの高さを指定する", "Fixed bar height"}, 1),
    Check(kMainDrawOutline, "fuse_draw_outline", {"バーを塗りで描く", "Bars as filled shapes"}, 1),
    Check(kMainTextOutline, "fuse_text_outline", {"文字をアウトライン化する", "Text as outlines"}, 2),

    Number(kMainSizeRatio, "el_size_ratio", {"倍率", "Magnification"}, 0),
    Number(kMainTruncHeightValue, "el_trunc_height", {"バーの高さ (mm)", "Bar height (mm)"}, 0),
    Number(kMainWidthRatio1, "el_width_ratio1", {"太エレメント比1", "Wide element ratio 1"}, 1),
    Number(kMainWidthRatio2, "el_width_ratio2", {"太エレメント比2", "Wide element ratio 2"}, 1),
    Number(kMainWidthRatio3, "el_width_ratio3", {"太エレメント比3", "Wide element ratio 3"}, 1),
    Number(kMainCharGap, "char_gap_ratio", {"キャラクタ間隔", "Character gap"}, 2),
    {.offset = kMainSegments, .kind = WidgetKind::kDropDown, .name = "segment_width",
     .label = {"1段のセグメント数", "Segments per row"}, .entries = kSegmentCounts, .group = kGroupGeometry,
     .row = 2},
    Number(kMainTextPosition, "ocrtext_position", {"文字の位置", "Text distance"}, 3),
    Number(kMainTextHeight, "ocrtext_height", {"文字の高さ", "Text height"}, 3),

    {.offset = kMainBarWidth, .kind = WidgetKind::kEditBox, .name = "bar_width_adjust",
     .label = {"補正値", "Adjustment"}, .text_limit = kNumberChars, .group = kGroupAdjust, .row = 0},
    {.offset = kMainBarWidthUnit, .kind = WidgetKind::kDropDown, .name = "bar_width_adjust_percent",
     .label = {"単位", "Unit"}, .entries = kBarWidthUnits, .group = kGroupAdjust, .row = 0},
    {.offset = kMainBarWidthLower, .kind = WidgetKind::kStaticText, .name = "bar_width_adjust_lower",
     .group = kGroupAdjust, .row = 1},
    {.offset = kMainBarWidthSlider, .kind = WidgetKind::kSlider, .name = "bar_width_adjust_slider",
     .slider_min = -100, .slider_max = 100, .group = kGroupAdjust, .row = 1},
    {.offset = kMainBarWidthUpper, .kind = WidgetKind::kStaticText, .name = "bar_width_adjust_upper",
     .group = kGroupAdjust, .row = 1},

    {.offset = kMainPreview, .kind = WidgetKind::kPanelView, .name = "preview", .view_impl = kPrevPanelControlViewImpl,
     .width = 280, .height = 140, .group = kGroupPreview, .row = 0},
    {.offset = kMainSizeLabel, .kind = WidgetKind::kStaticText, .name = "size_label", .group = kGroupPreview,
     .row = 1},
    {.offset = kMainFactory, .kind = WidgetKind::kPushButton, .name = "factory",
     .label = {"初期設定に戻す", "Factory settings"}, .group = kGroupPreview, .row = 2},
    {.offset = kMainWarning, .kind = WidgetKind::kStaticText, .name = "warning_text", .group = kGroupPreview,
     .row = 3},
};

}  // namespace

constexpr DialogResource kMainDialogResource{
    .number = kMainDialog,
    .title = {"Quillmark バーコード", "Quillmark barcode"},
    .controller = kMainDialogControllerImpl,
    .observer = kMainDialogObserverImpl,
    .groups = kMainGroups,
    .widgets = kMainWidgets,
};

}  // namespace qm
