// What both plug-ins are built on, written once: running one dialog of the plug-in against its
// settings record, the menu command (common/plugin_record.h has the record's lifecycle), the
// utility object with its pending values and the host object that hands it out, and the plug-in
// object that registers a table of implementations.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>

#include "common/host_ops.h"
#include "common/plugin_record.h"
#include "common/text_field.h"
#include "host/sdk/dialogs.h"
#include "host/sdk/plugin.h"

namespace qm {

// Dialog `number` of the plug-in with that prefix, run to its end: the current record's
// dialog_result (0 before it opens), or -1 when the dialog cannot be made or no record exists.
template <class P>
int RunPlugInDialog(uint32_t prefix, int number) {
  if (P::Current() == nullptr) return -1;
  std::unique_ptr<IDialog> dialog = GetDialogMgr()->CreateNewDialog(prefix, number);
  if (!dialog) return -1;
  P::Current()->dialog_result = 0;
  dialog->Open();
  return P::Current()->dialog_result;
}

// The offset of a menu action from the plug-in's prefix, or -1 for an action outside 0..last.
constexpr int MenuActionOffset(ActionID action, uint32_t prefix, int last) {
  if (action < prefix || action - prefix > uint32_t(last)) return -1;
  return int(action - prefix);
}

// A plug-in's menu: the action offsets of its about box, its main dialog, its serial-number
// wizard and its last wizard (every offset but about and main opens a wizard), and what each runs.
struct PlugInMenu {
  uint32_t prefix;
  int about, main, serial, last;
  void (*run_about)();
  int (*run_main)();
  // The wizard of the action offset: 1 when it was confirmed and the main dialog follows.
  int (*run_wizard)(int offset);
};

// One menu command: the record created with its defaults and the preferences file over them,
// one dialog (or a wizard and then the main dialog) and the record released on every way out. An
// action outside the menu only loads and releases the record.
template <class P>
void RunMenuCommand(const PlugInMenu& menu, ActionID action) {
  CommandRecordScope<P> command;
  if (command.get() == nullptr) return;
  command.get()->serial_mode = 0;
  const int offset = MenuActionOffset(action, menu.prefix, menu.last);
  if (offset < 0) return;
  if (offset == menu.about) {
    menu.run_about();
  } else if (offset == menu.main) {
    menu.run_main();
  } else {
    if (offset == menu.serial) command.get()->serial_mode = 1;
    if (menu.run_wizard(offset) == 1) menu.run_main();
  }
}

// A plug-in's action component: every action ID goes to its menu command.
class MenuActionComponent : public CActionComponent {
 public:
  explicit MenuActionComponent(void (*run)(ActionID action)) : run_(run) {}
  // Only the action ID is used; an ID outside the menu only loads and releases the settings.
  void DoAction(IActiveContext* context, ActionID action, PMPoint mouse_point, IPMUnknown* widget) override {
    (void)context;
    (void)mouse_point;
    (void)widget;
    run_(action);
  }

 private:
  void (*run_)(ActionID action);
};

// A widget a dialog observer attaches to (offset from the plug-in prefix) and the protocol its
// data changes through.
struct WatchedWidget {
  uint32_t offset;
  PMIID protocol;
};

// A dialog observer that attaches to a table of its plug-in's widgets.
class WatchingDialogObserver : public CDialogObserver {
 protected:
  void AttachToWidgets(uint32_t prefix, std::span<const WatchedWidget> widgets) {
    for (const WatchedWidget& w : widgets) AttachToWidget(prefix + w.offset, w.protocol);
  }
};

// An add-on interface whose queries go to the object that owns it.
template <class Interface>
class OwnedInterface : public Interface {
 public:
  explicit OwnedInterface(IPMUnknown* owner) : owner_(owner) {}
  IPMUnknown* QueryInterface(PMIID iid) override { return owner_ ? owner_->QueryInterface(iid) : nullptr; }

 private:
  IPMUnknown* owner_;
};

// A text the caller of a utility interface has set, cut to the field (never inside a character).
template <size_t N>
void SetPendingText(std::optional<std::array<char, N>>& field, const char* text) {
  CopyTextField(field.emplace().data(), N, text);
}

// What both utility interfaces share over their pending record (`data_text` and `option_text`
// as optional text arrays, `data_text_too_long`): the two text setters and the font lookup.
template <class Interface, class Params>
class PendingUtils : public OwnedInterface<Interface> {
 public:
  explicit PendingUtils(IPMUnknown* owner) : OwnedInterface<Interface>(owner) {}
  void SetOptionText(const char* text) override { SetPendingText(pending_.option_text, text); }
  // A data text longer than its field is remembered: the symbol of the cut text would carry
  // other data, so none is made.
  void SetDataText(const char* text) override {
    SetPendingText(pending_.data_text, text);
    pending_.data_text_too_long = text != nullptr && std::strlen(pending_.data_text->data()) < std::strlen(text);
  }
  int FindFontName(const char* family, const char* style, char* buffer, size_t buffer_size) override {
    return HostFontNameOf(family, style, buffer, buffer_size);
  }
  const Params& Pending() const { return pending_; }

 protected:
  Params pending_;
};

// The host object of a utility interface: it owns the add-on and hands it out under its
// interface ID; the owner ID gives the object itself.
template <class AddOn, PMIID kInterface, PMIID kOwner>
class UtilsHostObject : public IPMUnknown {
 public:
  UtilsHostObject() : add_on_(this) {}
  IPMUnknown* QueryInterface(PMIID iid) override {
    if (iid == kInterface) return &add_on_;
    if (iid == kOwner) return this;
    return nullptr;
  }

 private:
  AddOn add_on_;
};

// A new object of class T, or nullptr without memory.
template <class T>
std::unique_ptr<IPMUnknown> MakeImplementation() {
  return std::unique_ptr<IPMUnknown>(new (std::nothrow) T());
}

// One class the plug-in lets the host create.
struct PlugInImplementation {
  ImplementationID id;  // prefix + offset
  const char* class_name;
  std::unique_ptr<IPMUnknown> (*make)();
};

// A plug-in object that registers every row of its table and hands out its resources.
class TablePlugIn : public IPlugIn {
 public:
  TablePlugIn(const char* name, std::span<const PlugInImplementation> implementations,
              const PlugInResources* resources)
      : name_(name), implementations_(implementations), resources_(resources) {}
  const char* GetPlugInName() const override { return name_; }
  void RegisterImplementations(IImplementationRegistry* registry) override {
    if (registry == nullptr) return;
    for (const PlugInImplementation& i : implementations_) registry->RegisterImplementation(i.id, i.class_name, i.make);
  }
  const PlugInResources* GetResources() const override { return resources_; }

 private:
  const char* name_;
  std::span<const PlugInImplementation> implementations_;
  const PlugInResources* resources_;
};

}  // namespace qm
