// Dialogs built from plug-in resources, the dialog manager, and the controller and observer base
// classes.
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "host/dialogs/dialog_widget.h"
#include "host/os/code_page.h"
#include "host/sdk/dialogs.h"

namespace pm {

namespace {

constexpr WidgetResource kOKResource{.kind = WidgetKind::kPushButton, .name = "ok", .label = {"OK", "OK"}};
constexpr WidgetResource kCancelResource{
    .kind = WidgetKind::kPushButton, .name = "cancel", .label = {"キャンセル", "Cancel"}};

class Dialog final : public IDialog {
 public:
  Dialog(const PlugInResources& plugin, const DialogResource& resource, UiLocale locale)
      : plugin_(plugin), resource_(resource), locale_(locale) {}

  // Made by the manager; false with `why` when a part is missing.
  bool Build(PlugInRegistry& registry, std::string* why);

  const PlugInResources& GetPlugInResources() const override { return plugin_; }
  const DialogResource& GetResource() const override { return resource_; }
  UiLocale GetLocale() const override { return locale_; }
  IDialogWidget* FindWidget(WidgetID id) override {
    auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : it->second;
  }
  IDialogWidget* FindWidgetByName(const std::string& name) override {
    for (auto& w : widgets_)
      if (name == w->GetResource().name) return w.get();
    return nullptr;
  }
  std::vector<IDialogWidget*> Widgets() override {
    std::vector<IDialogWidget*> all;
    for (auto& w : widgets_) all.push_back(w.get());
    return all;
  }
  CDialogController* GetController() override { return controller_; }
  CDialogObserver* GetObserver() override { return observer_; }
  DialogOutcome Open() override;
  bool IsOpen() const override { return open_; }
  DialogOutcome GetOutcome() const override { return outcome_; }
  WidgetID PressOK() override;
  void PressCancel() override;
  uint64_t ChangeCount() const override { return changes_; }

 private:
  void Add(WidgetID id, const WidgetResource& r, std::unique_ptr<IPMUnknown> view);
  void Fill(DialogWidget& w, const WidgetResource& r);
  void Close(DialogOutcome outcome);
  static IActiveContext* Context() { return GetExecutionContextSession()->GetActiveContext(); }

  const PlugInResources& plugin_;
  const DialogResource& resource_;
  UiLocale locale_;
  std::unique_ptr<IPMUnknown> controller_object_, observer_object_;
  CDialogController* controller_ = nullptr;
  CDialogObserver* observer_ = nullptr;
  std::vector<std::unique_ptr<DialogWidget>> widgets_;
  std::map<WidgetID, DialogWidget*> by_id_;
  uint64_t changes_ = 0;
  bool open_ = false;
  bool opened_once_ = false;
  DialogOutcome outcome_ = DialogOutcome::kOpen;
};

void Dialog::Add(WidgetID id, const WidgetResource& r, std::unique_ptr<IPMUnknown> view) {
  widgets_.push_back(std::make_unique<DialogWidget>(id, r, &changes_, std::move(view)));
  by_id_[id] = widgets_.back().get();
  Fill(*widgets_.back(), r);
}

// The state a widget has when the dialog is made: labels and entries in the dialog's language.
void Dialog::Fill(DialogWidget& w, const WidgetResource& r) {
  if (r.kind == WidgetKind::kStaticText) w.SetString(CodePage932FromUtf8(r.label.In(locale_)), false);
  for (const LocalText& e : r.entries) w.AddEntry(CodePage932FromUtf8(e.In(locale_)));
  if (w.EntryCount() > 0) w.Select(0, false);
  if (CControlView* view = w.GetView()) view->SetBBox(PMRect(0, 0, r.width, r.height));
}

bool Dialog::Build(PlugInRegistry& registry, std::string* why) {
  const uint32_t prefix = plugin_.prefix;
  controller_object_ = registry.CreateObject(prefix + resource_.controller);
  controller_ = QueryInterfaceAs<CDialogController>(controller_object_.get(), IID_IDIALOGCONTROLLER);
  observer_object_ = registry.CreateObject(prefix + resource_.observer);
  observer_ = QueryInterfaceAs<CDialogObserver>(observer_object_.get(), IID_IOBSERVER);
  if (!controller_ || !observer_) {
    *why = std::string(controller_ ? "observer" : "controller") + " not registered";
    return false;
  }
  // Names, cluster names and numbers each address one thing.
  std::set<std::string> names;
  for (const WidgetResource& r : resource_.widgets) names.insert(r.name);
  std::set<std::string> clusters;
  for (const WidgetResource& r : resource_.widgets)
    if (r.cluster) clusters.insert(r.cluster);
  bool clash = names.size() != resource_.widgets.size();
  for (const std::string& c : clusters) clash = clash || names.count(c);
  if (clash) {
    *why = "widget or cluster names are not unique";
    return false;
  }
  for (const WidgetResource& r : resource_.widgets) {
    if (by_id_.count(prefix + r.offset)) {
      *why = "two widgets have the offset +" + std::to_string(r.offset);
      return false;
    }
    std::unique_ptr<IPMUnknown> view;
    if (r.kind == WidgetKind::kPanelView && r.view_impl) view = registry.CreateObject(prefix + r.view_impl);
    Add(prefix + r.offset, r, std::move(view));
  }
  Add(kOKButtonWidgetID, kOKResource, nullptr);
  Add(kCancelButton_WidgetID, kCancelResource, nullptr);
  controller_->SetDialog(this);
  observer_->SetDialog(this);
  return true;
}

DialogOutcome Dialog::Open() {
  if (opened_once_) return outcome_;  // a dialog runs once
  opened_once_ = open_ = true;
  controller_->InitializeDialogFields(Context());
  observer_->AutoAttach();
  if (IModalRunner* runner = GetDialogMgr()->GetModalRunner()) runner->RunModal(*this);
  if (open_) PressCancel();
  return outcome_;
}

WidgetID Dialog::PressOK() {
  if (!open_) return kDefaultWidgetId;
  const WidgetID refused = controller_->ValidateDialogFields(Context());
  if (refused != kDefaultWidgetId) return refused;
  DialogWidget* ok = by_id_[kOKButtonWidgetID];
  ok->Set(true, true);
  ok->Set(false, false);
  controller_->ApplyDialogFields(Context(), kOKButtonWidgetID);
  Close(DialogOutcome::kConfirmed);
  return kDefaultWidgetId;
}

void Dialog::PressCancel() {
  if (!open_) return;
  DialogWidget* cancel = by_id_[kCancelButton_WidgetID];
  cancel->Set(true, true);
  cancel->Set(false, false);
  Close(DialogOutcome::kCancelled);
}

void Dialog::Close(DialogOutcome outcome) {
  if (!open_) return;
  open_ = false;
  outcome_ = outcome;
  ++changes_;
  observer_->AutoDetach();
  controller_->ClosingDialog(Context());
}

class DialogMgr final : public IDialogMgr {
 public:
  std::unique_ptr<IDialog> CreateNewDialog(uint32_t plugin_prefix, int number) override;
  UiLocale GetLocale() const override {
    if (!locale_set_) {
      locale_ = LocaleFromEnvironment();
      locale_set_ = true;
    }
    return locale_;
  }
  void SetLocale(UiLocale locale) override {
    locale_ = locale;
    locale_set_ = true;
  }
  IModalRunner* GetModalRunner() const override { return runner_; }
  void SetModalRunner(IModalRunner* runner) override { runner_ = runner; }
  std::vector<std::string> TakeCreationFailures() override { return std::exchange(failures_, {}); }

 private:
  mutable UiLocale locale_ = UiLocale::kEnglish;
  mutable bool locale_set_ = false;
  IModalRunner* runner_ = nullptr;
  std::vector<std::string> failures_;
};

std::unique_ptr<IDialog> DialogMgr::CreateNewDialog(uint32_t plugin_prefix, int number) {
  const PlugInResources* plugin = FindPlugInResourcesByPrefix(plugin_prefix);
  const std::string what = "dialog " + std::to_string(number) + " of " + (plugin ? plugin->plugin_name : "an unknown plug-in");
  const DialogResource* resource = plugin ? FindDialogResource(*plugin, number) : nullptr;
  if (!resource) {
    failures_.push_back(what + " is not there");
    return nullptr;
  }
  auto dialog = std::make_unique<Dialog>(*plugin, *resource, GetLocale());
  std::string why;
  if (!dialog->Build(GetPlugInRegistry(), &why)) {
    failures_.push_back(what + " cannot be made: " + why);
    return nullptr;
  }
  return dialog;
}

}  // namespace

UiLocale LocaleFromEnvironment() {
  const char* lang = std::getenv("LANG");
  return lang && std::strncmp(lang, "ja", 2) == 0 ? UiLocale::kJapanese : UiLocale::kEnglish;
}

const PlugInResources* FindPlugInResources(const char* plugin_name) {
  for (const PlugInResources* r : GetPlugInRegistry().Resources())
    if (plugin_name && std::strcmp(r->plugin_name, plugin_name) == 0) return r;
  return nullptr;
}

const PlugInResources* FindPlugInResourcesByPrefix(uint32_t prefix) {
  for (const PlugInResources* r : GetPlugInRegistry().Resources())
    if (r->prefix == prefix) return r;
  return nullptr;
}

const DialogResource* FindDialogResource(const PlugInResources& resources, int number) {
  for (const DialogResource& d : resources.dialogs)
    if (d.number == number) return &d;
  return nullptr;
}

const ActionResource* FindAction(const PlugInResources& resources, const char* command) {
  for (const ActionResource& a : resources.actions)
    if (command && std::strcmp(a.command, command) == 0) return &a;
  return nullptr;
}

}  // namespace pm

IDialogMgr* GetDialogMgr() {
  static pm::DialogMgr* manager = new pm::DialogMgr;  // outlives every plug-in object
  return manager;
}

const char* WidgetKindName(WidgetKind kind) {
  switch (kind) {
    case WidgetKind::kEditBox: return "edit";
    case WidgetKind::kMultiLineEdit: return "multiline";
    case WidgetKind::kDropDown: return "dropdown";
    case WidgetKind::kCheckBox: return "checkbox";
    case WidgetKind::kRadioButton: return "radio";
    case WidgetKind::kSlider: return "slider";
    case WidgetKind::kStaticText: return "static";
    case WidgetKind::kPushButton: return "button";
    case WidgetKind::kPanelView: return "panel";
  }
  return "unknown";
}

// --- CDialogAccess ---

bool CDialogAccess::SetTextControlData(WidgetID id, const std::string& text) {
  IDialogWidget* w = FindWidget(id);
  if (!w || !w->TextData()) return false;
  w->TextData()->SetString(text);
  return true;
}

std::string CDialogAccess::GetTextControlData(WidgetID id) const {
  IDialogWidget* w = FindWidget(id);
  return w && w->TextData() ? w->TextData()->GetString() : std::string();
}

bool CDialogAccess::SetTriStateControlData(WidgetID id, bool selected) {
  IDialogWidget* w = FindWidget(id);
  if (!w || !w->TriStateData()) return false;
  w->TriStateData()->SetState(selected ? ITriStateControlData::kSelected : ITriStateControlData::kUnselected);
  return true;
}

bool CDialogAccess::GetTriStateControlData(WidgetID id) const {
  IDialogWidget* w = FindWidget(id);
  return w && w->TriStateData() && w->TriStateData()->IsSelected();
}

bool CDialogAccess::SelectListEntry(WidgetID id, int index) {
  IDialogWidget* w = FindWidget(id);
  if (!w || !w->ListSelection()) return false;
  w->ListSelection()->Select(index);
  return true;
}

int CDialogAccess::GetSelectedListEntry(WidgetID id) const {
  IDialogWidget* w = FindWidget(id);
  return w && w->ListSelection() ? w->ListSelection()->GetSelected() : -1;
}

bool CDialogAccess::SetIntegerControlData(WidgetID id, int value) {
  IDialogWidget* w = FindWidget(id);
  if (!w || !w->IntegerData()) return false;
  w->IntegerData()->SetValue(value);
  return true;
}

int CDialogAccess::GetIntegerControlData(WidgetID id) const {
  IDialogWidget* w = FindWidget(id);
  return w && w->IntegerData() ? w->IntegerData()->GetValue() : 0;
}

bool CDialogAccess::EnableWidget(WidgetID id, bool enable) {
  IDialogWidget* w = FindWidget(id);
  if (!w) return false;
  w->Enable(enable);
  return true;
}

bool CDialogAccess::InvalidateWidget(WidgetID id) {
  IDialogWidget* w = FindWidget(id);
  if (!w) return false;
  w->Invalidate();
  return true;
}

// --- CDialogObserver ---

void CDialogObserver::AutoAttach() {
  AttachToWidget(kOKButtonWidgetID, IID_IBOOLEANCONTROLDATA);
  AttachToWidget(kCancelButton_WidgetID, IID_IBOOLEANCONTROLDATA);
}

void CDialogObserver::AutoDetach() {
  const std::vector<Attachment> all = std::exchange(attached_, {});
  for (const Attachment& a : all)
    if (IDialogWidget* w = FindWidget(a.id)) w->DetachObserver(this, a.protocol);
}

void CDialogObserver::Update(const ClassID& change, ISubject* subject, const PMIID& protocol, void* changed_by) {
  (void)change;
  (void)subject;
  (void)protocol;
  (void)changed_by;
}

bool CDialogObserver::AttachToWidget(WidgetID id, PMIID protocol) {
  IDialogWidget* w = FindWidget(id);
  if (!w) return false;
  if (!w->IsAttached(this, protocol)) {
    w->AttachObserver(this, protocol);
    attached_.push_back({id, protocol});
  }
  return true;
}

bool CDialogObserver::DetachFromWidget(WidgetID id, PMIID protocol) {
  IDialogWidget* w = FindWidget(id);
  if (!w) return false;
  w->DetachObserver(this, protocol);
  std::erase_if(attached_, [&](const Attachment& a) { return a.id == id && a.protocol == protocol; });
  return true;
}

WidgetID CDialogObserver::WidgetIDOf(ISubject* subject) {
  IDialogWidget* w = WidgetOfSubject(subject);
  return w ? w->GetWidgetID() : kDefaultWidgetId;
}
