// The session a browser looks at: the front document and (later) the open dialog, owned by the
// host thread. Every function here runs on the host thread, inside a job of the HostLoop; what
// the HTTP threads may see is published through Published.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include "pagehost/app.h"
#include "pagehost/merge_command.h"
#include "pagehost/serve/host_loop.h"
#include "pagehost/serve/published.h"
#include "host/sdk/dialog_driver.h"
#include "host/sdk/progress.h"

namespace pagehost::serve {

// The answer to one request that the host thread carried out: an HTTP status and, unless it is
// 200, the one-line reason.
struct Outcome {
  int status = 200;
  std::string message;
  static Outcome Ok() { return {}; }
  static Outcome Refused(int status, std::string message) { return {status, std::move(message)}; }
};

// The host's progress bar as the page shows it: begin, position and end are published (positions
// at most every 40 ms), and the page's cancel button sets a flag the bar polls.
class ProgressView : public pm::ProgressObserver {
 public:
  explicit ProgressView(Published& published) : published_(published) {}
  void Begin(const PMString& title, int32_t min, int32_t max, bool cancellable) override;
  void Position(int32_t position) override;
  void End() override;
  bool CancelRequested() override { return cancel_.load(); }
  // Any thread.
  void RequestCancel() { cancel_.store(true); }
  // What the last cancelled bar had done ("Cancelled: 173 of 400 symbols placed"), once; empty
  // when no bar was cancelled since the last call.
  std::string TakeCancelNote();

 private:
  void Publish(bool force);
  Published& published_;
  std::atomic<bool> cancel_{false};
  std::string title_;
  int32_t min_ = 0, max_ = 0, position_ = 0;
  bool cancellable_ = false;
  std::string cancel_note_;
  std::chrono::steady_clock::time_point last_;
};

// The session is also the modal runner of every dialog it opens: while a dialog is open, its
// RunModal keeps running the host loop, so the dialog's changes arrive as jobs like any other.
class Session : public IModalRunner {
 public:
  Session(Context& context, HostLoop& loop, Published& published, std::string scratch_folder);
  ~Session() override;
  ProgressView& Progress() { return progress_; }

  // Publishes the document's SVG and its description (after anything that may have changed it).
  void PublishDocument();
  Outcome Undo();
  Outcome Redo();
  // The document in `format` ("pdf", "svg", "eps", "png"; PNG at `dpi`), written by the host's
  // renderer into the session's own scratch folder and read back.
  // Every page: a PDF of them all, else the page alone for a one-page document and a ZIP archive
  // of one file a page (name.svg, name-2.svg, ...) for more; `file_name` is the name to save it
  // under, after the action that made the document.
  Outcome Download(const std::string& format, double dpi, std::string* bytes, std::string* file_name);
  // Shows page `page` (from 0): the page the view draws and the next placement goes on.
  Outcome ShowPage(int page);
  // One square tile of the shown page drawn at `pixels_per_point`: column `x`, row `y` from the
  // page's top-left corner, kTilePixels a side (less at the right and bottom edges), as PNG.
  Outcome Tile(int page, double pixels_per_point, int x, int y, std::string* png);
  static constexpr int kTilePixels = 512;
  // "ja" or "en" for the dialogs opened from now on. `initial`: only when no one chose yet (the
  // first tab's browser language), so that a tab joining later keeps the session's choice.
  Outcome SetLocale(const std::string& locale, bool initial);
  // True while a menu action runs (its dialogs are open): the document is not the person's to
  // change then, and no second action starts.
  bool Busy() const { return action_pending_ || action_running_; }

  // The menu of every loaded plug-in with resources, in both languages.
  void PublishMenu();
  // Checks the action and queues its run (which opens its dialogs); answers at once.
  Outcome StartAction(const std::string& plugin, const std::string& command);
  // One change, OK or Cancel for the open dialog `instance` (the number the published dialog
  // carries, so that an event meant for a dialog that has closed meanwhile is refused).
  Outcome ApplyDialogEvent(uint64_t instance, const DialogEvent& event);
  // OK or Cancel: checked now, applied by a job of its own (OK may place a batch of thousands,
  // and the answer does not wait for that).
  Outcome QueueDialogEvent(uint64_t instance, const DialogEvent& event);
  // The dialogs' modal loop.
  void RunModal(IDialog& dialog) override;

  // "Merge from a list...": the uploaded list file (kept until the next upload), its first rows
  // checked, the rows placed on the document's pages, or one file a row in a ZIP archive with the
  // manifest. A merge is described by a JSON object: plugin, column or template (or action and
  // fields, an object of NAME: TEMPLATE), option_template, type (Quillmark), skip_bad, pattern (ZIP).
  Outcome ReadMergeList(const std::string& name, const std::string& bytes, const std::string& encoding,
                        bool header, nlohmann::json* answer);
  Outcome CheckMerge(const nlohmann::json& merge, nlohmann::json* answer);
  Outcome PlaceMerge(const nlohmann::json& merge, nlohmann::json* answer);
  Outcome ZipMerge(const nlohmann::json& merge, std::string* zip);

 private:
  Outcome UndoOrRedo(bool undo);
  // Runs one merge: check only (the first `check_limit` rows), place, or write files.
  enum class MergeMode { kCheck, kPlace, kFiles };
  Outcome RunMerge(const nlohmann::json& merge, MergeMode mode, const std::string& each, nlohmann::json* answer,
                   pagehost::MergeResult* result);
  void RunAction(const PlugInResources* resources, const ActionResource* action);
  Outcome CheckInstance(uint64_t instance) const;
  void PublishDialog(const std::string& error);
  void DrawPanels(bool all);
  Context& context_;
  HostLoop& loop_;
  Published& published_;
  std::string scratch_;
  ProgressView progress_;
  bool action_pending_ = false, action_running_ = false;
  std::string action_message_;  // why the last action opened nothing
  IDialog* dialog_ = nullptr;   // the open dialog
  uint64_t dialog_instance_ = 0;
  std::vector<int> panel_invalidations_;
  MergeList merge_list_;
  std::string merge_list_name_;
  bool merge_list_read_ = false;
  uint64_t revision_ = 0;
  std::string document_name_ = "document";  // after the action that made the document
  bool locale_chosen_ = false;
};

}  // namespace pagehost::serve
