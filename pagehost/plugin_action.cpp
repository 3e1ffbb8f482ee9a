#include "pagehost/plugin_action.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "host/sdk/dialog_driver.h"
#include "host/sdk/render.h"
#include "pagehost/prefs_snapshot.h"
#include "pagehost/symbol_command.h"

namespace pagehost {

namespace {

namespace fs = std::filesystem;

// The inputs of each dialog in the order the dialogs open, and how the run ends.
struct ActionScript {
  std::vector<std::vector<DialogEvent>> dialogs{{}};
  bool cancel = false;
  bool list = false;
  std::string preview;
};

bool HasInputs(const ActionScript& script) { return script.dialogs.size() > 1 || !script.dialogs[0].empty(); }

int ParseScript(const std::vector<std::string>& args, ActionScript* script) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--then") {
      script->dialogs.emplace_back();
    } else if (a == "--cancel") {
      script->cancel = true;
    } else if (a == "--list") {
      script->list = true;
    } else if (a == "--preview") {
      if (i + 1 >= args.size()) return UsageError("--preview needs a file name (.png or .svg)");
      script->preview = args[++i];
      if (!EndsWith(script->preview, ".png") && !EndsWith(script->preview, ".svg"))
        return UsageError("--preview '" + script->preview + "': use a .png or .svg file");
    } else if (a.rfind("--", 0) == 0) {
      return UsageError("unknown option '" + a + "'");
    } else {
      DialogEvent event;
      std::string error;
      if (!ParseDialogEvent(a, &event, &error)) return UsageError(error);
      script->dialogs.back().push_back(event);
    }
  }
  return kExitOk;
}

// The action's offset: a command name of the table, or a decimal offset ("3" or "+3").
bool ReadActionOffset(const PlugInResources& resources, const std::string& name, uint32_t* offset,
                      const ActionResource** row) {
  *row = pm::FindAction(resources, name.c_str());
  if (*row) {
    *offset = (*row)->offset;
    return true;
  }
  const std::string digits = !name.empty() && name[0] == '+' ? name.substr(1) : name;
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  *offset = uint32_t(std::stoul(digits));
  for (const ActionResource& a : resources.actions)
    if (a.offset == *offset) *row = &a;
  return true;
}

std::string KnownActions(const PlugInResources& resources) {
  std::string names;
  for (const ActionResource& a : resources.actions) names += std::string(names.empty() ? "" : ", ") + a.command;
  return names;
}

IDialogWidget* PreviewPanel(IDialog& dialog) {
  IDialogWidget* w = dialog.FindWidgetByName("preview");
  return w && w->GetKind() == WidgetKind::kPanelView && w->GetView() ? w : nullptr;
}

// A preview's pixels are held in memory three times over while it is written (the panel's
// raster, its PNG rows, the compressor's window): 100 million pixels are some 400 MB.
constexpr double kMaxPreviewPixels = 100e6;

// Plays the script: the n-th dialog that opens gets the n-th inputs, then OK (or Cancel after
// the last inputs with --cancel). After a refused input every further dialog is cancelled.
class ScriptedRunner : public IModalRunner {
 public:
  ScriptedRunner(const ActionScript& script, double dpi, std::string preview_file)
      : script_(script), dpi_(dpi), preview_file_(std::move(preview_file)) {}

  void RunModal(IDialog& dialog) override {
    const size_t index = opened++;
    DialogDriver driver(dialog);
    last_number = dialog.GetResource().number;
    if (!input_error.empty() || !failure.empty() || index >= script_.dialogs.size()) {
      if (index >= script_.dialogs.size()) unscripted.push_back(last_number);
      return Close(driver, false);
    }
    if (script_.list) std::fputs(FormatDialogListing(driver.State(), "before").c_str(), stdout);
    for (const DialogEvent& event : script_.dialogs[index])
      if (std::string error; !driver.Apply(event, &error)) {
        input_error = error;
        return Close(driver, false);
      }
    if (script_.list) std::fputs(FormatDialogListing(driver.State(), "after").c_str(), stdout);
    const bool last = index + 1 == script_.dialogs.size();
    if (last && !script_.preview.empty()) WritePreview(dialog);
    if (!input_error.empty()) return Close(driver, false);  // a preview larger than can be drawn
    Close(driver, !(last && script_.cancel));
  }

  size_t opened = 0;
  int last_number = 0;
  bool last_confirmed = false;
  std::string input_error;  // a refused input: exit 2
  std::string failure;      // OK refused, preview not written: exit 1
  std::vector<int> unscripted;

 private:
  void Close(DialogDriver& driver, bool ok) {
    last_confirmed = false;
    if (ok && failure.empty()) {
      std::string error;
      if (driver.PressOK(&error)) {
        last_confirmed = true;
        return;
      }
      failure = error;
    }
    driver.PressCancel();
  }

  void WritePreview(IDialog& dialog) {
    IDialogWidget* panel = PreviewPanel(dialog);
    std::string error;
    if (!panel)
      failure = "--preview: dialog " + std::to_string(dialog.GetResource().number) + " has no preview panel";
    else if (const std::string why = PreviewTooLarge(panel->GetView()->GetBBox()); !why.empty())
      input_error = why;
    else if (!pm::WriteWidgetImage(panel->GetView(), preview_file_, dpi_, &error))
      failure = "--preview: " + error;
  }

  // Why the PNG preview of a panel of this box cannot be drawn at the run's resolution (a side
  // longer than the renderer draws, or more pixels than a preview may take); empty when it can.
  std::string PreviewTooLarge(const PMRect& box) const {
    if (!EndsWith(preview_file_, ".png")) return "";
    const double w = std::ceil(box.Width() / 72 * dpi_ - 1e-9), h = std::ceil(box.Height() / 72 * dpi_ - 1e-9);
    if (w <= pm::kMaxRasterSide && h <= pm::kMaxRasterSide && w * h <= kMaxPreviewPixels) return "";
    return "--preview: at --dpi " + std::to_string(int(dpi_)) + " the preview would be " + std::to_string(int64_t(w)) +
           " x " + std::to_string(int64_t(h)) + " pixels (at most " + std::to_string(pm::kMaxRasterSide) +
           " a side and " + std::to_string(int64_t(kMaxPreviewPixels / 1e6)) + " million in all)";
  }

  const ActionScript& script_;
  double dpi_;
  std::string preview_file_;
};

// A name beside the preview file for writing it first; it replaces the file only when the whole
// command succeeds.
std::string PreviewTemporary(const std::string& preview) {
  if (preview.empty()) return "";
  const fs::path p(preview);
  return (p.parent_path() / ("." + p.stem().string() + ".pagehost-" + std::to_string(::getpid()) +
                             p.extension().string()))
      .string();
}

size_t PageItemCount() { return size_t(pm::AllPageItems(pm::GetFrontDocument()).Length()); }

struct RunOutcome {
  int status = kExitOk;
  std::string message;
};

// What the run's end means for the exit status (the runner has closed every dialog).
RunOutcome Judge(const std::string& what, const ScriptedRunner& runner, const ActionScript& script,
                 const ActionResource* row, bool placed) {
  if (!runner.input_error.empty()) return {kExitUsage, runner.input_error};
  if (!runner.failure.empty()) return {kExitFailed, what + ": " + runner.failure};
  const std::vector<std::string> missing = GetDialogMgr()->TakeCreationFailures();
  if (!missing.empty()) return {kExitFailed, what + ": " + missing.front()};
  if (runner.opened == 0)
    return row && row->dialogs > 0 ? RunOutcome{kExitFailed, what + ": no dialog opened"} : RunOutcome{};
  // A confirmed wizard that leads to no main dialog (it gave no data text, or a record too long to
  // hold) placed nothing, whether or not --then asked for the main dialog.
  const bool wizard_went_nowhere = row && runner.last_confirmed && runner.opened < size_t(row->dialogs);
  if (runner.opened < script.dialogs.size() || wizard_went_nowhere)
    return {kExitFailed, what + ": nothing placed: dialog " + std::to_string(runner.last_number) +
                             " was confirmed, but no dialog followed it"};
  const bool finished = row && runner.opened == size_t(row->dialogs) && runner.last_confirmed;
  if (finished && row->places && !placed) return {kExitFailed, what + ": nothing placed"};
  return {};
}

}  // namespace

namespace {

// `message` null: failures and warnings printed, the preferences put back after a refused input;
// otherwise the failure's message goes there and the preferences are the caller's.
int RunAction(Context& ctx, const std::string& plugin, const std::vector<std::string>& args, std::string* message) {
  auto usage = [&](const std::string& text) {
    if (!message) return UsageError(text);
    *message = text;
    return kExitUsage;
  };
  auto failure = [&](const std::string& text) {
    if (!message) return Failure(text);
    *message = text;
    return kExitFailed;
  };
  const PlugInResources* resources = pm::FindPlugInResources(plugin.c_str());
  if (!resources)
    return usage(plugin + ": unknown action '" + args[0] +
                      "' (use create or check; the plug-in has no menu actions here, is it loaded? see --plugins)");
  uint32_t offset = 0;
  const ActionResource* row = nullptr;
  if (!ReadActionOffset(*resources, args[0], &offset, &row))
    return usage(plugin + ": unknown action '" + args[0] + "' (use create or check, an action offset or one of " +
                      KnownActions(*resources) + ")");
  ActionScript script;
  if (const int status = ParseScript(args, &script); status != kExitOk) {
    if (message) *message = "the wizard's inputs were not accepted";
    return status;
  }
  const std::string what = plugin + " " + args[0];
  if (!row && HasInputs(script))
    return usage(what + ": the action is not in the menu and opens no dialog to give inputs to");
  if (row && script.dialogs.size() > size_t(row->dialogs))
    return usage(what + ": --then gives inputs for dialog " + std::to_string(row->dialogs + 1) +
                      ", but the action opens " + std::to_string(row->dialogs));

  std::unique_ptr<IPMUnknown> object = ctx.plugins->CreateObject(resources->prefix + resources->action_component);
  auto* component = QueryInterfaceAs<CActionComponent>(object.get(), IID_IACTIONCOMPONENT);
  if (!component) return failure(plugin + ": no action component registered");

  // The whole run's loads and saves, and the put-back of a refused run, follow other processes'.
  PrefsLocks locks;
  locks.Take();
  PrefsSnapshot prefs;
  if (!message) prefs.Take();
  const size_t items_before = PageItemCount();
  const std::string preview_temporary = PreviewTemporary(script.preview);
  ScriptedRunner runner(script, ctx.dpi, preview_temporary);
  IDialogMgr* dialogs = GetDialogMgr();
  dialogs->TakeCreationFailures();
  IModalRunner* previous_runner = dialogs->GetModalRunner();
  dialogs->SetModalRunner(&runner);
  component->DoAction(GetExecutionContextSession()->GetActiveContext(), resources->prefix + offset, PMPoint(), nullptr);
  dialogs->SetModalRunner(previous_runner);

  const RunOutcome outcome = Judge(what, runner, script, row, PageItemCount() > items_before);
  std::error_code ec;
  if (outcome.status != kExitOk) {
    if (!preview_temporary.empty()) fs::remove(preview_temporary, ec);
    if (message) {
      *message = outcome.message;
      return outcome.status;
    }
    if (outcome.status == kExitUsage) {
      std::string error;
      if (!prefs.Restore(&error)) std::fprintf(stderr, "pagehost: %s\n", error.c_str());
    }
    std::fprintf(stderr, "pagehost: %s\n", outcome.message.c_str());
    return outcome.status;
  }
  for (int number : runner.unscripted)
    if (!message) std::fprintf(stderr, "pagehost: %s: dialog %d opened after the last inputs and was cancelled (--then confirms the one before it)\n",
                 what.c_str(), number);
  if (!preview_temporary.empty()) {
    fs::rename(preview_temporary, script.preview, ec);
    if (ec) return failure("--preview '" + script.preview + "': " + ec.message());
  }
  return kExitOk;
}

}  // namespace

int RunPlugInAction(Context& ctx, const std::string& plugin, const std::vector<std::string>& args) {
  return RunAction(ctx, plugin, args, nullptr);
}

int RunPlugInActionQuietly(Context& ctx, const std::string& plugin, const std::vector<std::string>& args,
                           std::string* message) {
  return RunAction(ctx, plugin, args, message);
}

}  // namespace pagehost
