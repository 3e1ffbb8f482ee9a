// Dialog and menu resources: plain constexpr data that a plug-in carries and hands to the host
// (IPlugIn::GetResources). The host builds a dialog from them for the current user-interface
// locale; a window, the command line and a web page all follow the same description.
//
// Texts in resources are UTF-8 in both languages. Inside an open dialog every text a plug-in sees
// through the widget data interfaces is code page 932 (the host converts labels and list entries
// when it creates the dialog).
//
// A dialog resource, written with designated initialisers:
//
//   constexpr LocalText kUnits[] = {{"ミリ", "mm"}, {"％", "%"}};
//   constexpr LayoutGroup kGroups[] = {{"adjust", {"太さ補正", "Bar width adjustment"}}};
//   constexpr WidgetResource kWidgets[] = {
//       {.offset = 50, .kind = WidgetKind::kEditBox, .name = "bar_width_adjust",
//        .label = {"補正値", "Adjustment"}, .text_limit = 15, .group = 0, .row = 0},
//       {.offset = 51, .kind = WidgetKind::kDropDown, .name = "bar_width_adjust_percent",
//        .label = {"単位", "Unit"}, .entries = kUnits, .group = 0, .row = 0},
//   };
//   constexpr DialogResource kDialogs[] = {{.number = 250, .title = {"...", "..."},
//       .controller = 1, .observer = 2, .groups = kGroups, .widgets = kWidgets}};
#pragma once

#include <cstdint>
#include <span>

#include "host/sdk/plugin.h"

enum class UiLocale : uint8_t { kJapanese, kEnglish };

// One text in both languages (UTF-8).
struct LocalText {
  const char* ja = "";
  const char* en = "";
  constexpr const char* In(UiLocale locale) const { return locale == UiLocale::kJapanese ? ja : en; }
};

enum class WidgetKind : uint8_t {
  kEditBox,        // one line of text (ITextControlData)
  kMultiLineEdit,  // text with line breaks (ITextControlData)
  kDropDown,       // list of entries, one selected (IStringListControlData, IDropDownListController)
  kCheckBox,       // on or off (ITriStateControlData)
  kRadioButton,    // on or off, one on per cluster (ITriStateControlData)
  kSlider,         // integer from slider_min to slider_max (IIntegerControlData)
  kStaticText,     // a label or read-only result (ITextControlData); not an input
  kPushButton,     // a click (IBooleanControlData)
  kPanelView,      // a view drawn by a registered CControlView class (view_impl); not an input
};

// Stable lower-case names of the kinds, for listings ("edit", "multiline", "dropdown", "checkbox",
// "radio", "slider", "static", "button", "panel").
const char* WidgetKindName(WidgetKind kind);

struct WidgetResource {
  uint32_t offset = 0;  // widget ID = plug-in prefix + offset
  WidgetKind kind = WidgetKind::kStaticText;
  const char* name = "";  // unique within the dialog; what the driver and listings call it
  LocalText label{};       // caption shown with the widget (a static text's initial text)
  std::span<const LocalText> entries{};  // a drop-down list's initial entries
  int text_limit = 0;                  // edit boxes: at most this many code page 932 bytes; 0 no limit
  bool enabled = true;                 // state when the dialog opens
  // Radio buttons: the cluster name (unique in the dialog like a widget name) and the value this
  // button stands for; setting CLUSTER=VALUE clicks the button of that value.
  const char* cluster = nullptr;
  int cluster_value = 0;
  int slider_min = 0, slider_max = 100;
  ImplementationID view_impl = 0;  // panel views: implementation offset of the view class
  double width = 0, height = 0;    // panel views: size in points (other widgets: 0, layout's choice)
  int group = 0;                   // index into DialogResource::groups
  int row = 0;                     // widgets of one group and row stand on one line, in table order
};

struct LayoutGroup {
  const char* id = "";  // a stable name for style sheets and tests
  LocalText title{};      // empty texts: an untitled group
};

struct DialogResource {
  int number = 0;  // 250 main dialog, 251.. wizards, 263 About
  LocalText title{};
  ImplementationID controller = 0;  // implementation offsets (plug-in prefix added by the host)
  ImplementationID observer = 0;
  std::span<const LayoutGroup> groups{};  // at least one group when there are widgets
  std::span<const WidgetResource> widgets{};
};

// One menu action: DoAction receives prefix + offset.
struct ActionResource {
  uint32_t offset = 0;
  const char* command = "";  // the name scripts use: "about", "main", "serial", "book", ...
  LocalText label{};          // the menu text
  int dialogs = 1;            // dialogs it opens one after the other when each is confirmed
  bool places = false;        // confirming its last dialog places page items
};

struct PlugInResources {
  const char* plugin_name = "";
  uint32_t prefix = 0;                   // widget, action and implementation IDs = prefix + offset
  ImplementationID action_component = 0;  // implementation offset of the CActionComponent
  std::span<const ActionResource> actions{};
  std::span<const DialogResource> dialogs{};
};

namespace pm {

// The locale of the environment: Japanese when LANG starts with "ja", English otherwise.
UiLocale LocaleFromEnvironment();

// Resources of a loaded plug-in by its name, or by its ID prefix; nullptr when none.
const PlugInResources* FindPlugInResources(const char* plugin_name);
const PlugInResources* FindPlugInResourcesByPrefix(uint32_t prefix);
const DialogResource* FindDialogResource(const PlugInResources& resources, int number);
// The action of that command name, or nullptr.
const ActionResource* FindAction(const PlugInResources& resources, const char* command);

}  // namespace pm
