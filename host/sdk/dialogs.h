// The dialog framework: widgets and their data, subjects and observers, dialog controllers and
// observers, the dialog manager that builds a dialog from a plug-in's resource
// (host/sdk/dialog_resources.h) and runs it modally, and the action component that receives menu
// commands.
//
// How a dialog runs (IDialog::Open):
//   1. the controller's InitializeDialogFields fills the widgets,
//   2. the observer's AutoAttach attaches to the widgets it watches,
//   3. the dialog manager's modal runner (IModalRunner) drives the dialog on the host thread until
//      it is closed; a runner that returns with the dialog still open cancels it,
//   4. on close: the observer's AutoDetach, then the controller's ClosingDialog.
// OK (IDialog::PressOK): the controller's ValidateDialogFields (a widget ID other than
// kDefaultWidgetId refuses and the dialog stays open), then the OK button's true-state message to
// its observers, then ApplyDialogFields, then the dialog closes as confirmed. Cancel: the Cancel
// button's true-state message, then the dialog closes as cancelled.
//
// Notifications: a widget tells its observers about a change only when the setter is asked to
// (`notify`). The plug-in's own writes (filling, refilling, mirroring a value) do not notify; a
// person's changes, which reach widgets through the driver (host/sdk/dialog_driver.h), do.
//
// Texts inside a dialog are code page 932 byte strings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/sdk/dialog_resources.h"
#include "host/sdk/plugin.h"
#include "host/sdk/session.h"
#include "host/sdk/widgets.h"

using WidgetID = uint32_t;
using ClassID = uint32_t;
using ActionID = uint32_t;

// ValidateDialogFields' "no error", and the widget ID of nothing.
constexpr WidgetID kDefaultWidgetId = 0;
// The host's own buttons of every dialog; no plug-in prefix is this small.
constexpr WidgetID kOKButtonWidgetID = 0x101;
constexpr WidgetID kCancelButton_WidgetID = 0x102;

// Change messages (the ClassID of Update).
constexpr ClassID kTrueStateMessage = 0x201;        // check box or radio on, button clicked
constexpr ClassID kFalseStateMessage = 0x202;       // check box or radio off
constexpr ClassID kTextChangeStateMessage = 0x203;  // text of an edit box
constexpr ClassID kPopupChangeStateMessage = 0x204; // selection of a drop-down list
constexpr ClassID kValueChangeStateMessage = 0x205; // value of a slider

// Interface IDs, also the protocols observers attach with. Which messages a protocol carries:
//   IID_ITEXTCONTROLDATA        kTextChangeStateMessage (edit boxes)
//   IID_ITRISTATECONTROLDATA    kTrueStateMessage, kFalseStateMessage (check boxes, radios)
//   IID_ISTRINGLISTCONTROLDATA  kPopupChangeStateMessage (drop-down lists)
//   IID_IINTEGERCONTROLDATA     kValueChangeStateMessage (sliders)
//   IID_IBOOLEANCONTROLDATA     kTrueStateMessage (push buttons, OK, Cancel)
constexpr PMIID IID_ITEXTCONTROLDATA = 0x301;
constexpr PMIID IID_ITRISTATECONTROLDATA = 0x302;
constexpr PMIID IID_ISTRINGLISTCONTROLDATA = 0x303;
constexpr PMIID IID_IDROPDOWNLISTCONTROLLER = 0x304;
constexpr PMIID IID_IINTEGERCONTROLDATA = 0x305;
constexpr PMIID IID_IBOOLEANCONTROLDATA = 0x306;
constexpr PMIID IID_IDIALOGCONTROLLER = 0x310;
constexpr PMIID IID_IOBSERVER = 0x311;
constexpr PMIID IID_IACTIONCOMPONENT = 0x312;
// IID_ICONTROLVIEW: host/sdk/widgets.h

class ISubject;

class IObserver {
 public:
  virtual ~IObserver() = default;
  // `change` is the message, `subject` what changed, `protocol` the interface that changed,
  // `changed_by` the sender's extra data (nullptr from the host's widgets).
  virtual void Update(const ClassID& change, ISubject* subject, const PMIID& protocol, void* changed_by) = 0;
};

class ISubject {
 public:
  virtual ~ISubject() = default;
  // Attaching twice for one protocol counts once.
  virtual void AttachObserver(IObserver* observer, const PMIID& protocol) = 0;
  virtual void DetachObserver(IObserver* observer, const PMIID& protocol) = 0;
  virtual bool IsAttached(IObserver* observer, const PMIID& protocol) const = 0;
  // Sends `change` to every observer attached for `protocol`, in attaching order.
  virtual void Change(const ClassID& change, const PMIID& protocol, void* changed_by = nullptr) = 0;
};

// --- widget data ---

class ITextControlData {
 public:
  virtual ~ITextControlData() = default;
  virtual std::string GetString() const = 0;
  virtual void SetString(const std::string& text, bool notify = false) = 0;
};

class ITriStateControlData {
 public:
  enum TriState { kUnselected, kSelected, kUnknown };
  virtual ~ITriStateControlData() = default;
  virtual TriState GetState() const = 0;
  virtual void SetState(TriState state, bool notify = false) = 0;
  bool IsSelected() const { return GetState() == kSelected; }
};

// A drop-down list's entries.
class IStringListControlData {
 public:
  virtual ~IStringListControlData() = default;
  virtual void ClearEntries() = 0;  // also clears the selection
  virtual void AddEntry(const std::string& text) = 0;
  virtual int EntryCount() const = 0;
  virtual std::string GetEntry(int index) const = 0;  // "" outside the list
};

// A drop-down list's selection: an index into its entries, or -1 for none.
class IDropDownListController {
 public:
  virtual ~IDropDownListController() = default;
  virtual void Select(int index, bool notify = false) = 0;  // an index outside the list selects none
  virtual int GetSelected() const = 0;
};

class IIntegerControlData {
 public:
  virtual ~IIntegerControlData() = default;
  virtual int GetValue() const = 0;
  virtual void SetValue(int value, bool notify = false) = 0;  // clamped to the slider's range
};

class IBooleanControlData {
 public:
  virtual ~IBooleanControlData() = default;
  virtual bool IsTrue() const = 0;
  virtual void Set(bool value, bool notify = false) = 0;  // notifies kTrueStateMessage when set true
};

// One widget of an open dialog. The data accessors give nullptr for data the kind has not:
//   text: edit boxes, multi-line edits, static texts   tri-state: check boxes, radio buttons
//   list and list selection: drop-downs                  integer: sliders
//   boolean: push buttons, OK, Cancel                    view: panel views
class IDialogWidget : public ISubject {
 public:
  virtual WidgetID GetWidgetID() const = 0;
  virtual const WidgetResource& GetResource() const = 0;
  WidgetKind GetKind() const { return GetResource().kind; }
  virtual ITextControlData* TextData() = 0;
  virtual ITriStateControlData* TriStateData() = 0;
  virtual IStringListControlData* ListData() = 0;
  virtual IDropDownListController* ListSelection() = 0;
  virtual IIntegerControlData* IntegerData() = 0;
  virtual IBooleanControlData* BooleanData() = 0;
  virtual CControlView* GetView() = 0;
  virtual void Enable(bool enable = true) = 0;
  void Disable() { Enable(false); }
  virtual bool IsEnabled() const = 0;
  // Asks for the widget to be drawn again (a panel view's Draw runs on the next update).
  virtual void Invalidate() = 0;
  virtual int InvalidationCount() const = 0;
};

// The widget behind an observer's subject, or nullptr when the subject is no dialog widget.
IDialogWidget* WidgetOfSubject(ISubject* subject);

class CDialogController;
class CDialogObserver;

enum class DialogOutcome : uint8_t { kOpen, kConfirmed, kCancelled };

class IDialog {
 public:
  virtual ~IDialog() = default;
  virtual const PlugInResources& GetPlugInResources() const = 0;
  virtual const DialogResource& GetResource() const = 0;
  virtual UiLocale GetLocale() const = 0;
  // By widget ID (prefix + offset, or the host's OK and Cancel); nullptr when the dialog has none.
  virtual IDialogWidget* FindWidget(WidgetID id) = 0;
  virtual IDialogWidget* FindWidgetByName(const std::string& name) = 0;
  // Every widget in resource order, then OK and Cancel.
  virtual std::vector<IDialogWidget*> Widgets() = 0;
  virtual CDialogController* GetController() = 0;
  virtual CDialogObserver* GetObserver() = 0;

  // Runs the dialog modally (see the top of this file); returns when it is closed.
  virtual DialogOutcome Open() = 0;
  virtual bool IsOpen() const = 0;
  virtual DialogOutcome GetOutcome() const = 0;
  // OK as the host's button does it. kDefaultWidgetId when the dialog closed; otherwise the widget
  // ValidateDialogFields named, and the dialog stays open.
  virtual WidgetID PressOK() = 0;
  virtual void PressCancel() = 0;
  // Counts every change applied to any widget (inputs and the plug-in's own writes), so that a
  // window knows when to redraw.
  virtual uint64_t ChangeCount() const = 0;
};

// What controllers and observers share: the dialog they serve and short ways to its widgets.
// A widget that is not there is not written and reads as empty, off, 0 or -1; the setters and
// EnableWidget return false then.
class CDialogAccess {
 public:
  IDialog* GetDialog() const { return dialog_; }
  void SetDialog(IDialog* dialog) { dialog_ = dialog; }  // by the dialog manager
  IDialogWidget* FindWidget(WidgetID id) const { return dialog_ ? dialog_->FindWidget(id) : nullptr; }

  bool SetTextControlData(WidgetID id, const std::string& text);
  std::string GetTextControlData(WidgetID id) const;
  bool SetTriStateControlData(WidgetID id, bool selected);
  bool GetTriStateControlData(WidgetID id) const;
  bool SelectListEntry(WidgetID id, int index);
  int GetSelectedListEntry(WidgetID id) const;
  bool SetIntegerControlData(WidgetID id, int value);
  int GetIntegerControlData(WidgetID id) const;
  bool EnableWidget(WidgetID id, bool enable);
  bool InvalidateWidget(WidgetID id);

 private:
  IDialog* dialog_ = nullptr;
};

class CDialogController : public IPMUnknown, public CDialogAccess {
 public:
  IPMUnknown* QueryInterface(PMIID iid) override { return iid == IID_IDIALOGCONTROLLER ? this : nullptr; }
  virtual void InitializeDialogFields(IActiveContext* context) { (void)context; }
  // kDefaultWidgetId accepts; any other widget ID refuses OK (the dialog stays open).
  virtual WidgetID ValidateDialogFields(IActiveContext* context) {
    (void)context;
    return kDefaultWidgetId;
  }
  virtual void ApplyDialogFields(IActiveContext* context, const WidgetID& widget) {
    (void)context;
    (void)widget;
  }
  // The host's default refills the dialog as when it opened.
  virtual void ResetDialogFields(IActiveContext* context) { InitializeDialogFields(context); }
  virtual void ClosingDialog(IActiveContext* context) { (void)context; }
};

class CDialogObserver : public IPMUnknown, public IObserver, public CDialogAccess {
 public:
  IPMUnknown* QueryInterface(PMIID iid) override { return iid == IID_IOBSERVER ? this : nullptr; }
  // The host's attachments: OK and Cancel through their boolean data. Overrides call these first.
  virtual void AutoAttach();
  // Detaches everything this observer attached.
  virtual void AutoDetach();
  // The base class has nothing to do; overrides call it first, then dispatch on the widget.
  void Update(const ClassID& change, ISubject* subject, const PMIID& protocol, void* changed_by) override;

 protected:
  bool AttachToWidget(WidgetID id, PMIID protocol);
  bool DetachFromWidget(WidgetID id, PMIID protocol);
  // The widget ID of an Update's subject, kDefaultWidgetId when it is no widget.
  static WidgetID WidgetIDOf(ISubject* subject);

 private:
  struct Attachment {
    WidgetID id;
    PMIID protocol;
  };
  std::vector<Attachment> attached_;
};

// Runs an open dialog on the host thread: applies a person's changes (through DialogDriver) and
// ends with OK or Cancel. The command line supplies a scripted runner; a web server one that waits
// for events from its connections (QueuedModalRunner in host/sdk/dialog_driver.h).
class IModalRunner {
 public:
  virtual ~IModalRunner() = default;
  virtual void RunModal(IDialog& dialog) = 0;
};

class IDialogMgr {
 public:
  virtual ~IDialogMgr() = default;
  // The dialog of resource `number` of the plug-in with ID prefix `plugin_prefix`, in the
  // manager's locale, with its controller and observer created by implementation ID (prefix +
  // the resource's offsets) and its panel views by theirs. nullptr when the resource, the
  // controller or the observer is not there; the reason is kept for TakeCreationFailures.
  virtual std::unique_ptr<IDialog> CreateNewDialog(uint32_t plugin_prefix, int number) = 0;
  // Default: LocaleFromEnvironment() when the manager is first used.
  virtual UiLocale GetLocale() const = 0;
  virtual void SetLocale(UiLocale locale) = 0;
  // The runner of every modal dialog; nullptr (the default) cancels each dialog as it opens.
  virtual IModalRunner* GetModalRunner() const = 0;
  virtual void SetModalRunner(IModalRunner* runner) = 0;
  // One line per dialog that could not be created since the last call ("dialog 252 of
  // Quillmark is not there").
  virtual std::vector<std::string> TakeCreationFailures() = 0;
};

// The host's dialog manager.
IDialogMgr* GetDialogMgr();

// The component that receives a plug-in's menu commands.
class CActionComponent : public IPMUnknown {
 public:
  IPMUnknown* QueryInterface(PMIID iid) override { return iid == IID_IACTIONCOMPONENT ? this : nullptr; }
  // `action` is prefix + the action's offset; the point and widget are where the menu was used.
  virtual void DoAction(IActiveContext* context, ActionID action, PMPoint mouse_point, IPMUnknown* widget) = 0;
};
