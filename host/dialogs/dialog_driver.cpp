// The driver: a person's changes, one at a time, each with the message its widget sends.
#include "host/sdk/dialog_driver.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "host/os/code_page.h"

namespace {

// A value as an error line shows it: control characters as escapes, so the line stays one line.
std::string Printable(const std::string& value) {
  std::string out;
  // The bytes are taken as unsigned: as a signed char, every byte of a multi-byte UTF-8 character
  // would be below 0x20 and come out as "?".
  for (unsigned char c : value) {
    if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c < 0x20 || c == 0x7F) out += "?";
    else out += char(c);
  }
  return out;
}

// Works on code page 932 bytes as well as on UTF-8: the second byte of a double-byte character
// starts at 0x40 and is never 0x7F, so no half of a character is taken for a control character.
bool HasControlCharacter(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// Takes the text only when all of it is one decimal number that fits an int; *value is left alone
// otherwise.
bool ReadInteger(const std::string& text, long* value) {
  if (text.empty() || text.size() > 20) return false;
  // strtol reports overflow only through errno and never clears it, so an old error must be wiped
  // first.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // Comparing the end with the full size refuses "12x" and also a text with a NUL inside, where
  // strtol stops early.
  if (errno != 0 || end != text.c_str() + text.size() || v < INT_MIN || v > INT_MAX) return false;
  *value = v;
  return true;
}

std::string Hex(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(c));
  return buffer;
}

// The code page 932 form of a UTF-8 text, or an error naming the first character without one.
bool ToCodePage932(const std::string& utf8, std::string* out, size_t* characters, std::string* error) {
  int invalid = 0;
  const std::u32string text = pm::DecodeUtf8(utf8, &invalid);
  if (invalid) {
    *error = "the value is not valid UTF-8";
    return false;
  }
  // One character is encoded at a time only to find which one to name in the error; the text is
  // encoded as a whole once all have passed.
  for (char32_t c : text) {
    int missing = 0;
    pm::EncodeCodePage932(std::u32string(1, c), &missing);
    if (missing) {
      *error = "the character " + Hex(c) + " has no code page 932 form";
      return false;
    }
  }
  *out = pm::EncodeCodePage932(text);
  *characters = text.size();
  return true;
}

std::string Utf8(const std::string& cp932) { return pm::Utf8FromCodePage932(cp932); }

// OK and Cancel belong to the host. Resolve does not hand them out and State does not list them,
// so they are pressed only through PressOK and PressCancel.
bool IsHostButton(const IDialogWidget& w) {
  return w.GetWidgetID() == kOKButtonWidgetID || w.GetWidgetID() == kCancelButton_WidgetID;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

bool ParseDialogEvent(const std::string& text, DialogEvent* event, std::string* error) {
  // The first "=" splits, so a value may hold more of them: "title=a=b" sets widget "title" to
  // "a=b". An empty value is accepted, an empty name is not.
  const size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) {
    *error = Quoted(text) + ": expected NAME=VALUE";
    return false;
  }
  *event = DialogEvent{DialogEvent::Kind::kSet, text.substr(0, eq), text.substr(eq + 1)};
  return true;
}

// Finds a widget by "+offset", then by name, then by cluster name. A cluster name gives the first
// button of the cluster, which merely stands for it; SetWidget picks the real one by value.
IDialogWidget* DialogDriver::Resolve(const std::string& widget) const {
  if (widget.size() > 1 && widget[0] == '+') {
    long offset = 0;
    // A malformed offset ends the search here: "+abc" is not tried as a name. Offsets count from
    // the plug-in's prefix, so with prefix 1000, "+12" is widget 1012.
    if (!ReadInteger(widget.substr(1), &offset) || offset < 0) return nullptr;
    IDialogWidget* w = dialog_.FindWidget(dialog_.GetPlugInResources().prefix + uint32_t(offset));
    return w && !IsHostButton(*w) ? w : nullptr;
  }
  if (IDialogWidget* w = dialog_.FindWidgetByName(widget); w && !IsHostButton(*w)) return w;
  for (IDialogWidget* w : dialog_.Widgets())
    if (w->GetResource().cluster && widget == w->GetResource().cluster) return w;
  return nullptr;
}

// Carries out one event. An event with dialog number 0 suits whichever dialog is open; another
// number must match, so an event meant for one dialog cannot change the next.
bool DialogDriver::Apply(const DialogEvent& event, std::string* error) {
  const int number = dialog_.GetResource().number;
  if (event.dialog != 0 && event.dialog != number) {
    *error = "the event is for dialog " + std::to_string(event.dialog) + ", but dialog " + std::to_string(number) +
             " is open";
    return false;
  }
  switch (event.kind) {
    case DialogEvent::Kind::kOK: return PressOK(error);
    case DialogEvent::Kind::kCancel: PressCancel(); return true;
    case DialogEvent::Kind::kSet: return Set(event.widget, event.value, error);
  }
  return false;
}

// Checks what holds for every kind of widget, then leaves the value to SetWidget. On failure the
// dialog is unchanged and the error names the dialog, the widget and the value.
bool DialogDriver::Set(const std::string& widget, const std::string& value, std::string* error) {
  const std::string where = "dialog " + std::to_string(dialog_.GetResource().number) + ": ";
  if (!dialog_.IsOpen()) {
    *error = where + "is closed";
    return false;
  }
  IDialogWidget* w = Resolve(widget);
  if (!w) {
    *error = where + "no widget " + Quoted(widget);
    return false;
  }
  // For a cluster name, w is only the cluster's first button. Its being disabled says nothing
  // about the button the value chooses, so SetWidget checks that one instead.
  const bool by_cluster = w->GetResource().cluster && widget == w->GetResource().cluster;
  if (!by_cluster && !w->IsEnabled()) {
    *error = where + "widget " + Quoted(widget) + " (+" + std::to_string(w->GetResource().offset) + ") is disabled";
    return false;
  }
  // SetWidget writes only the bare reason; the place and the value are put in front of it here,
  // with the value escaped to keep the error on one line.
  if (!SetWidget(*w, widget, value, error)) {
    *error = where + widget + "=" + Printable(value) + ": " + *error;
    return false;
  }
  return true;
}

// Per kind: check the value completely, then change the widget once with its message.
bool DialogDriver::SetWidget(IDialogWidget& w, const std::string& name, const std::string& value, std::string* error) {
  const WidgetResource& r = w.GetResource();
  long n = 0;
  switch (r.kind) {
    case WidgetKind::kEditBox:
    case WidgetKind::kMultiLineEdit: {
      std::string text;
      size_t characters = 0;
      if (!ToCodePage932(value, &text, &characters, error)) return false;
      // A person cannot type a tab or a line break into a one-line box; taken as it is, the
      // control character would end up raw in a stored one-line text.
      if (r.kind == WidgetKind::kEditBox && HasControlCharacter(text)) {
        *error = "a one-line box takes no tab or line break";
        return false;
      }
      // The limit is what the field behind the box holds: code page 932 bytes, two for a
      // double-byte character. A longer text is refused whole, never kept cut.
      (void)characters;
      // A limit of 0 means none. With a limit of 10, five double-byte characters fit exactly, and
      // a sixth makes 12 bytes and is refused.
      if (r.text_limit > 0 && text.size() > size_t(r.text_limit)) {
        *error = "longer than the box's " + std::to_string(r.text_limit) + " bytes in code page 932 (" +
                 std::to_string(text.size()) + " bytes; a double-byte character takes two)";
        return false;
      }
      w.TextData()->SetString(text, true);
      return true;
    }
    case WidgetKind::kDropDown: {
      IStringListControlData* list = w.ListData();
      int index = -1;
      // A value that reads as an integer is always an index, even if an entry has the same text:
      // in a list of "10" and "20", the value "10" means index 10 and is refused.
      if (ReadInteger(value, &n)) {
        if (n >= 0 && n < list->EntryCount()) index = int(n);
      } else {
        std::string text;
        size_t characters = 0;
        std::string ignored;
        // Entries are held in code page 932, so the value is converted before comparing. One that
        // cannot be converted cannot match, and gets the general error below. Of equal entries the
        // first is chosen.
        if (ToCodePage932(value, &text, &characters, &ignored))
          for (int i = 0; i < list->EntryCount() && index < 0; ++i)
            if (list->GetEntry(i) == text) index = i;
      }
      if (index < 0) {
        *error = "not an entry of the list (an index 0 to " + std::to_string(list->EntryCount() - 1) +
                 " or an entry's text)";
        return false;
      }
      w.ListSelection()->Select(index, true);
      return true;
    }
    case WidgetKind::kCheckBox:
      if (value != "0" && value != "1") {
        *error = "a check box takes 0 or 1";
        return false;
      }
      w.TriStateData()->SetState(value == "1" ? ITriStateControlData::kSelected : ITriStateControlData::kUnselected,
                                 true);
      return true;
    // Two forms are taken: the cluster's name with a button's cluster value, or one button's own
    // name or offset with 1 or click.
    case WidgetKind::kRadioButton: {
      IDialogWidget* target = &w;
      if (r.cluster && name == r.cluster) {
        target = nullptr;
        for (IDialogWidget* other : dialog_.Widgets()) {
          const WidgetResource& o = other->GetResource();
          // Compares the number, not the text, so "02" chooses the button with cluster value 2.
          // The loop runs on after a match: if two buttons shared a value, the last would be
          // chosen.
          if (o.cluster && name == o.cluster && ReadInteger(value, &n) && o.cluster_value == n) target = other;
        }
        if (!target) {
          *error = "no button of the cluster has this value";
          return false;
        }
        // Set skipped its own check for a cluster name, so this is the only one for the chosen
        // button.
        if (!target->IsEnabled()) {
          *error = "that button is disabled";
          return false;
        }
      } else if (value != "1" && value != "click") {
        *error = "a radio button takes 1 or click (choose another button of its cluster to turn it off)";
        return false;
      }
      // As a real cluster: the others go off first, then the clicked one comes on.
      const WidgetResource& t = target->GetResource();
      for (IDialogWidget* other : dialog_.Widgets()) {
        const WidgetResource& o = other->GetResource();
        // Only a button that is on is turned off, so the others get no change. Each widget that
        // names a cluster must have tri-state data, since its kind is not looked at here.
        if (other != target && t.cluster && o.cluster && std::string(t.cluster) == o.cluster &&
            other->TriStateData()->IsSelected())
          other->TriStateData()->SetState(ITriStateControlData::kUnselected, true);
      }
      target->TriStateData()->SetState(ITriStateControlData::kSelected, true);
      return true;
    }
    case WidgetKind::kSlider:
      // Both ends of the range are allowed; a value outside is refused, not moved to the nearest
      // end.
      if (!ReadInteger(value, &n) || n < r.slider_min || n > r.slider_max) {
        *error = "a slider takes an integer from " + std::to_string(r.slider_min) + " to " + std::to_string(r.slider_max);
        return false;
      }
      w.IntegerData()->SetValue(int(n), true);
      return true;
    case WidgetKind::kPushButton:
      if (value != "click") {
        *error = "a push button takes click";
        return false;
      }
      // A click is down and up again: the button must not stay true after it. The second argument
      // is true only for the press.
      w.BooleanData()->Set(true, true);
      w.BooleanData()->Set(false, false);
      return true;
    case WidgetKind::kStaticText:
    case WidgetKind::kPanelView: *error = "not an input"; return false;
  }
  *error = "not an input";
  return false;
}

// Presses the host's OK. The dialog answers with the ID of the widget that refused, or
// kDefaultWidgetId when it accepted.
bool DialogDriver::PressOK(std::string* error) {
  const std::string where = "dialog " + std::to_string(dialog_.GetResource().number) + ": ";
  if (!dialog_.IsOpen()) {
    *error = where + "is closed";
    return false;
  }
  const WidgetID refused = dialog_.PressOK();
  if (refused == kDefaultWidgetId) return true;
  // The ID may match no widget; the error then shows its number and no further reason.
  IDialogWidget* w = dialog_.FindWidget(refused);
  *error = where + "OK refused at widget " + (w ? Quoted(w->GetResource().name) : std::to_string(refused));
  // A text the refusing widget shows (a warning) says why; a refused input's reason stands in the
  // dialog's static text named "message" (or "warning_text").
  IDialogWidget* why = w;
  // A refusing static text is its own explanation. For another kind of widget, "message" is tried
  // first, and "warning_text" when "message" is absent or is not a static text.
  if (w && w->GetKind() != WidgetKind::kStaticText) {
    IDialogWidget* message = dialog_.FindWidgetByName("message");
    if (!message || message->GetKind() != WidgetKind::kStaticText) message = dialog_.FindWidgetByName("warning_text");
    why = message && message->GetKind() == WidgetKind::kStaticText ? message : nullptr;
  }
  if (why && why->TextData()) {
    const std::string shown = Printable(Utf8(why->TextData()->GetString()));
    if (!shown.empty()) *error += ": " + shown;
  }
  return false;
}

void DialogDriver::PressCancel() { dialog_.PressCancel(); }

namespace {

// The current value as text: UTF-8 for texts, the index for a drop-down, 1 or 0 for check boxes
// and radio buttons, and nothing for kinds without a value.
std::string ValueOf(IDialogWidget& w) {
  switch (w.GetKind()) {
    case WidgetKind::kEditBox:
    case WidgetKind::kMultiLineEdit:
    case WidgetKind::kStaticText: return Utf8(w.TextData()->GetString());
    case WidgetKind::kDropDown: return std::to_string(w.ListSelection()->GetSelected());
    case WidgetKind::kCheckBox:
    case WidgetKind::kRadioButton: return w.TriStateData()->IsSelected() ? "1" : "0";
    case WidgetKind::kSlider: return std::to_string(w.IntegerData()->GetValue());
    case WidgetKind::kPushButton:
    case WidgetKind::kPanelView: return "";
  }
  return "";
}

// Copies a widget's resource data and present state into a plain record, with its label in the
// given locale and its list entries converted to UTF-8.
WidgetState StateOf(IDialogWidget& w, UiLocale locale) {
  const WidgetResource& r = w.GetResource();
  WidgetState s;
  s.offset = r.offset;
  s.name = r.name;
  s.kind = r.kind;
  s.label = r.label.In(locale);
  s.value = ValueOf(w);
  s.enabled = w.IsEnabled();
  if (IStringListControlData* list = w.ListData())
    for (int i = 0; i < list->EntryCount(); ++i) s.entries.push_back(Utf8(list->GetEntry(i)));
  s.cluster = r.cluster ? r.cluster : "";
  s.cluster_value = r.cluster_value;
  if (r.kind == WidgetKind::kSlider) {
    s.slider_min = r.slider_min;
    s.slider_max = r.slider_max;
  }
  s.text_limit = r.text_limit;
  // Counted in code page 932 bytes, like the limit in SetWidget: a limit of 10 with three
  // double-byte characters leaves 4. The result is negative if the box holds more than its limit.
  if (r.text_limit > 0 && w.TextData())
    s.text_left = r.text_limit - int(w.TextData()->GetString().size());
  s.group = r.group;
  s.row = r.row;
  s.width = r.width;
  s.height = r.height;
  s.invalidations = w.InvalidationCount();
  return s;
}

// Keeps a field inside its column of the listing. The backslash is doubled so that a typed
// backslash and "t" can be told from a real tab.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

std::string ExtraOf(const WidgetState& w) {
  switch (w.kind) {
    case WidgetKind::kDropDown: {
      // ValueOf wrote the index as text. An index outside the list, such as -1, gives an empty
      // field.
      const int i = std::atoi(w.value.c_str());
      return i >= 0 && size_t(i) < w.entries.size() ? w.entries[size_t(i)] : "";
    }
    // The same NAME=VALUE form that chooses this button when sent as an event.
    case WidgetKind::kRadioButton: return w.cluster.empty() ? "" : w.cluster + "=" + std::to_string(w.cluster_value);
    case WidgetKind::kSlider: return std::to_string(w.slider_min) + ".." + std::to_string(w.slider_max);
    case WidgetKind::kEditBox:
    case WidgetKind::kMultiLineEdit: return w.text_limit > 0 ? std::to_string(w.text_left) + " bytes left" : "";
    default: return "";
  }
}

}  // namespace

DialogState DialogDriver::State() const {
  DialogState s;
  const UiLocale locale = dialog_.GetLocale();
  s.plugin = dialog_.GetPlugInResources().plugin_name;
  s.number = dialog_.GetResource().number;
  s.title = dialog_.GetResource().title.In(locale);
  s.locale = locale;
  s.outcome = dialog_.GetOutcome();
  s.change_count = dialog_.ChangeCount();
  for (const LayoutGroup& g : dialog_.GetResource().groups) s.groups.push_back({g.id, g.title.In(locale)});
  for (IDialogWidget* w : dialog_.Widgets())
    if (!IsHostButton(*w)) s.widgets.push_back(StateOf(*w, locale));
  return s;
}

// One line for the dialog, then one per widget with seven tab-separated fields. Only title, label,
// value and extra are escaped, so `when` and the widget names must hold no tab or line break.
std::string FormatDialogListing(const DialogState& state, const std::string& when) {
  std::string out = "dialog\t" + std::to_string(state.number) + "\t" + when + "\t" + Escaped(state.title) + "\n";
  for (const WidgetState& w : state.widgets) {
    out += "+" + std::to_string(w.offset) + "\t" + w.name + "\t" + WidgetKindName(w.kind) + "\t" +
           (w.enabled ? "1" : "0") + "\t" + Escaped(w.label) + "\t" + Escaped(w.value) + "\t" + Escaped(ExtraOf(w)) +
           "\n";
  }
  return out;
}

// --- QueuedModalRunner ---

void QueuedModalRunner::Post(DialogEvent event) {
  {
    // The inner block releases the lock before the notification, so the woken thread need not wait
    // for it.
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(event));
  }
  ready_.notify_one();
}

DialogEvent QueuedModalRunner::Next() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The condition is tested before waiting and after each wake-up, so an event posted earlier is
  // not missed and a spurious wake-up does not reach an empty queue.
  ready_.wait(lock, [&] { return !events_.empty(); });
  DialogEvent event = std::move(events_.front());
  events_.pop_front();
  return event;
}

// Publishes the state once before the first event, then after each one, refused or not, with an
// empty error on success. The event that closes the dialog is published too, so its outcome is
// seen. Events still queued then stay for the next dialog.
void QueuedModalRunner::RunModal(IDialog& dialog) {
  DialogDriver driver(dialog);
  publish_(driver.State(), "");
  while (dialog.IsOpen()) {
    const DialogEvent event = Next();
    std::string error;
    driver.Apply(event, &error);
    publish_(driver.State(), error);
  }
}
