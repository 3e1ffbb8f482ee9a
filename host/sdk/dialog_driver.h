// The one way a person's input reaches a dialog: DialogDriver applies changes one at a time, as a
// person would make them, and each change sends the message the real widget sends, so the
// plug-in's observer runs exactly as in a live dialog. A modal runner (host/sdk/dialogs.h) owns a
// driver for the open dialog: the command line's runner plays a script, QueuedModalRunner plays
// events that other threads post (a web server's connections).
//
// Addressing: a widget by its resource name, by "+N" (its offset from the plug-in prefix), or a
// radio cluster by its cluster name. Values are UTF-8 text:
//   edit box, multi-line edit  the text (converted to code page 932; every character must have a
//                              code page 932 form, at most the box's text limit in code page 932
//                              bytes: a double-byte character counts two)
//   drop-down list             a decimal index, else the text of an entry
//   check box                  0 or 1
//   radio button               1 or "click" (a radio cannot be turned off by a click)
//   radio cluster              the cluster_value of one of its buttons
//   slider                     a decimal integer within its range
//   push button                "click"
// Refused, with a one-line error and nothing changed: an unknown widget, a value the kind does not
// take, any input to a disabled widget, any input to a static text or a panel view, any input
// once the dialog is closed.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "host/sdk/dialogs.h"

struct DialogEvent {
  enum class Kind : uint8_t { kSet, kOK, kCancel };
  Kind kind = Kind::kSet;
  std::string widget;  // kSet: name, cluster name or "+N"
  std::string value;   // kSet: UTF-8
  int dialog = 0;      // when not 0: refused unless the open dialog has this resource number
};

// "NAME=VALUE" as a kSet event; false (error set) without a '=' or with an empty name.
bool ParseDialogEvent(const std::string& text, DialogEvent* event, std::string* error);

// A snapshot of one widget, texts in UTF-8, values as the driver takes them.
struct WidgetState {
  uint32_t offset = 0;
  std::string name;
  WidgetKind kind = WidgetKind::kStaticText;
  std::string label;
  // edit/static: the text; drop-down: the selected index (-1 none); check box and radio: 0 or 1;
  // slider: the integer; button and panel: empty.
  std::string value;
  bool enabled = true;
  std::vector<std::string> entries;  // drop-downs
  std::string cluster;               // radios
  int cluster_value = 0;
  int slider_min = 0, slider_max = 0;
  int text_limit = 0;  // edit boxes: code page 932 bytes the box takes (0 no limit)
  int text_left = 0;   // of those, what the box's text leaves
  int group = 0, row = 0;
  double width = 0, height = 0;
  int invalidations = 0;  // panels: how often the view was asked to redraw
};

struct DialogGroupState {
  std::string id;
  std::string title;
};

struct DialogState {
  std::string plugin;
  int number = 0;
  std::string title;
  UiLocale locale = UiLocale::kEnglish;
  DialogOutcome outcome = DialogOutcome::kOpen;
  uint64_t change_count = 0;
  std::vector<DialogGroupState> groups;
  std::vector<WidgetState> widgets;  // resource order; OK and Cancel are not listed
};

class DialogDriver {
 public:
  explicit DialogDriver(IDialog& dialog) : dialog_(dialog) {}
  IDialog& Dialog() const { return dialog_; }

  // One event. false with `error` (one line naming the widget or value) when refused; an OK that
  // ValidateDialogFields refuses is false too (the dialog stays open): "OK refused at widget
  // 'NAME'", then the reason: the text of that widget when it is a static text (a warning), else
  // the text of the dialog's static text named "message".
  bool Apply(const DialogEvent& event, std::string* error);
  bool Set(const std::string& widget, const std::string& value, std::string* error);
  bool PressOK(std::string* error);
  void PressCancel();

  // The widget a name, cluster name (its first button) or "+N" stands for; nullptr when none.
  IDialogWidget* Resolve(const std::string& widget) const;
  DialogState State() const;

 private:
  bool SetWidget(IDialogWidget& w, const std::string& name, const std::string& value, std::string* error);
  IDialog& dialog_;
};

// The widgets of a state as lines a script reads: first
//   "dialog<TAB>NUMBER<TAB>WHEN<TAB>TITLE"
// then one line per widget
//   "+OFFSET<TAB>NAME<TAB>KIND<TAB>ENABLED<TAB>LABEL<TAB>VALUE<TAB>EXTRA"
// ENABLED is 1 or 0; EXTRA is the selected entry's text (drop-down), "CLUSTER=VALUE" (radio),
// "MIN..MAX" (slider), "N bytes left" (an edit box with a limit), else empty. Tabs, line breaks and backslashes inside texts are written as
// \t, \r, \n and \\.
std::string FormatDialogListing(const DialogState& state, const std::string& when);

// A runner for a dialog driven from other threads: Post() from any thread; RunModal (on the host
// thread) publishes the state when the dialog opens and after every event, with the refusal
// message of a refused event ("" otherwise), until the dialog closes. Events posted while no
// dialog is open wait for the next one.
class QueuedModalRunner : public IModalRunner {
 public:
  using Publish = std::function<void(const DialogState& state, const std::string& error)>;
  explicit QueuedModalRunner(Publish publish) : publish_(std::move(publish)) {}
  void Post(DialogEvent event);
  void RunModal(IDialog& dialog) override;

 private:
  DialogEvent Next();
  Publish publish_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<DialogEvent> events_;
};
