// The dialog half of the session: the menu, a menu action's run on the host thread, and the modal
// loop of each dialog it opens, with the dialog's state and its panel views published after every
// change.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pagehost/serve/session.h"
#include "host/os/alerts.h"
#include "host/os/file_replace.h"
#include "host/sdk/dialogs.h"
#include "host/sdk/render.h"

namespace pagehost::serve {

using nlohmann::json;

namespace {

constexpr double kPanelDpi = 96;  // CSS pixels per inch

json Texts(const LocalText& text) { return json{{"ja", text.ja}, {"en", text.en}}; }

json MenuOf(const PlugInResources& resources) {
  json actions = json::array();
  for (const ActionResource& a : resources.actions)
    actions.push_back(json{{"offset", a.offset}, {"command", a.command}, {"label", Texts(a.label)},
                           {"dialogs", a.dialogs}, {"places", a.places}});
  // The dialogs the plug-in carries, with their widgets' names: what a page or a test can look up
  // before opening one.
  json dialogs = json::array();
  for (const DialogResource& d : resources.dialogs) {
    json names = json::array();
    for (const WidgetResource& w : d.widgets) names.push_back(w.name);
    dialogs.push_back(json{{"number", d.number}, {"widgets", names}});
  }
  return json{{"plugin", resources.plugin_name}, {"actions", actions}, {"dialog_resources", dialogs}};
}

const char* OutcomeName(DialogOutcome outcome) {
  switch (outcome) {
    case DialogOutcome::kOpen: return "open";
    case DialogOutcome::kConfirmed: return "confirmed";
    case DialogOutcome::kCancelled: return "cancelled";
  }
  return "open";
}

json WidgetJson(const WidgetState& w) {
  json j = {{"offset", w.offset}, {"name", w.name},   {"kind", WidgetKindName(w.kind)}, {"label", w.label},
            {"value", w.value},   {"enabled", w.enabled}, {"group", w.group},             {"row", w.row}};
  if (w.kind == WidgetKind::kDropDown) j["entries"] = w.entries;
  if (w.kind == WidgetKind::kRadioButton) {
    j["cluster"] = w.cluster;
    j["cluster_value"] = w.cluster_value;
  }
  if (w.kind == WidgetKind::kSlider) {
    j["slider_min"] = w.slider_min;
    j["slider_max"] = w.slider_max;
  }
  if (w.text_limit > 0) {
    j["text_limit"] = w.text_limit;
    j["text_left"] = w.text_left;
  }
  if (w.kind == WidgetKind::kPanelView) {
    j["width"] = w.width;
    j["height"] = w.height;
    j["invalidations"] = w.invalidations;
  }
  return j;
}

json DialogJson(const DialogState& s, uint64_t instance, const std::string& error) {
  json groups = json::array();
  for (const DialogGroupState& g : s.groups) groups.push_back(json{{"id", g.id}, {"title", g.title}});
  json widgets = json::array();
  for (const WidgetState& w : s.widgets) widgets.push_back(WidgetJson(w));
  return json{{"instance", instance},  {"plugin", s.plugin},         {"number", s.number},
              {"title", s.title},      {"locale", s.locale == UiLocale::kJapanese ? "ja" : "en"},
              {"outcome", OutcomeName(s.outcome)}, {"change_count", s.change_count},
              {"groups", groups},      {"widgets", widgets},         {"error", error}};
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return std::move(content).str();
}

}  // namespace

void Session::PublishMenu() {
  json menu = json::array();
  for (const PlugInResources* r : context_.plugins->Resources()) menu.push_back(MenuOf(*r));
  published_.Set("menu", std::move(menu));
}

Outcome Session::StartAction(const std::string& plugin, const std::string& command) {
  if (Busy()) return Outcome::Refused(409, "a dialog is open: close it first");
  const PlugInResources* resources = pm::FindPlugInResources(plugin.c_str());
  if (resources == nullptr) return Outcome::Refused(400, "no plug-in '" + plugin + "' with menu actions is loaded");
  const ActionResource* action = pm::FindAction(*resources, command.c_str());
  if (action == nullptr) return Outcome::Refused(400, plugin + " has no action '" + command + "'");
  // The run waits for its dialogs to close, so it is a job of its own and this answer goes now.
  if (!loop_.Post([this, resources, action] { RunAction(resources, action); }))
    return Outcome::Refused(503, "the server is stopping");
  action_pending_ = true;
  published_.Set("busy", true);
  return Outcome::Ok();
}

void Session::RunAction(const PlugInResources* resources, const ActionResource* action) {
  action_pending_ = false;
  action_running_ = true;
  published_.Set("message", "");
  std::unique_ptr<IPMUnknown> object = context_.plugins->CreateObject(resources->prefix + resources->action_component);
  auto* component = QueryInterfaceAs<CActionComponent>(object.get(), IID_IACTIONCOMPONENT);
  GetDialogMgr()->TakeCreationFailures();
  IDocument* document = pm::GetFrontDocument();
  const int32_t steps_before = document != nullptr ? document->GetDataBase()->UndoStepCount() : 0;
  if (component != nullptr)
    component->DoAction(GetExecutionContextSession()->GetActiveContext(), resources->prefix + action->offset,
                        PMPoint(), nullptr);
  std::string message = component ? "" : std::string(resources->plugin_name) + " has no action component";
  for (const std::string& failure : GetDialogMgr()->TakeCreationFailures()) message = failure;
  for (const std::string& failure : pm::TakeAlerts()) message = failure;
  const std::string cancelled = progress_.TakeCancelNote();
  if (message.empty()) message = cancelled;
  action_running_ = false;
  // The downloads are named after the action that placed what the document holds.
  if (document != nullptr && document == pm::GetFrontDocument() && document->GetDataBase()->UndoStepCount() > steps_before)
    document_name_ = std::string(resources->plugin_name) + "-" + action->command;
  published_.Set("message", message);
  published_.Set("busy", false);
  PublishDocument();
}

void Session::RunModal(IDialog& dialog) {
  dialog_ = &dialog;
  ++dialog_instance_;
  published_.ClearPanels();
  panel_invalidations_.clear();
  DrawPanels(true);
  PublishDialog("");
  loop_.RunWhile([&dialog] { return dialog.IsOpen(); });
  // Leaving with the dialog open (the server stops) cancels it: the host does so, and a
  // cancelled dialog saves nothing.
  dialog_ = nullptr;
  published_.Set("dialog", nullptr);
  published_.ClearPanels();
  PublishDocument();
}

Outcome Session::CheckInstance(uint64_t instance) const {
  if (dialog_ == nullptr || !dialog_->IsOpen()) return Outcome::Refused(409, "no dialog is open");
  if (instance != dialog_instance_)
    return Outcome::Refused(409, "that dialog has closed; dialog " + std::to_string(dialog_->GetResource().number) +
                                     " is open now");
  return Outcome::Ok();
}

Outcome Session::QueueDialogEvent(uint64_t instance, const DialogEvent& event) {
  if (Outcome checked = CheckInstance(instance); checked.status != 200) return checked;
  loop_.Post([this, instance, event] { ApplyDialogEvent(instance, event); });
  return Outcome::Ok();
}

Outcome Session::ApplyDialogEvent(uint64_t instance, const DialogEvent& event) {
  if (Outcome checked = CheckInstance(instance); checked.status != 200) return checked;
  DialogDriver driver(*dialog_);
  std::string error;
  const bool applied = driver.Apply(event, &error);
  if (!dialog_->IsOpen()) return Outcome::Ok();  // OK or Cancel closed it; RunModal publishes
  if (!applied && event.kind == DialogEvent::Kind::kSet) return Outcome::Refused(400, error);
  DrawPanels(false);
  PublishDialog(error);  // a refused OK stays open and shows why
  return applied ? Outcome::Ok() : Outcome::Refused(400, error);
}

void Session::PublishDialog(const std::string& error) {
  if (dialog_ == nullptr) return;
  published_.Set("dialog", DialogJson(DialogDriver(*dialog_).State(), dialog_instance_, error));
}

// Draws every panel view whose view was invalidated since it was last drawn (all of them when the
// dialog opens) with the plug-in's own Draw, as a PNG at the page's 96 pixels per inch, so that
// the browser shows it pixel for pixel as a window would: a version-40 QR preview is a few
// kilobytes that way, against megabytes of SVG (one path per module).
void Session::DrawPanels(bool all) {
  const std::vector<IDialogWidget*> widgets = dialog_->Widgets();
  panel_invalidations_.resize(widgets.size(), -1);
  for (size_t i = 0; i < widgets.size(); ++i) {
    IDialogWidget* w = widgets[i];
    if (w->GetKind() != WidgetKind::kPanelView || w->GetView() == nullptr) continue;
    if (!all && w->InvalidationCount() == panel_invalidations_[i]) continue;
    panel_invalidations_[i] = w->InvalidationCount();
    const std::filesystem::path file = std::filesystem::path(scratch_) / "panel.png";
    std::string error;
    published_.SetPanel(w->GetResource().name,
                        pm::WriteWidgetImage(w->GetView(), file.string(), kPanelDpi, &error) ? ReadWholeFile(file) : "");
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
}

}  // namespace pagehost::serve
