// The session a browser looks at: the front document and (later) the open dialog, owned by the
// host thread. Every function here runs on the host thread, inside a job of the HostLoop; what
// the HTTP threads may see is published through Published.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include "pagehost/app.h"
#include "pagehost/serve/host_loop.h"
#include "pagehost/serve/published.h"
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

 private:
  void Publish(bool force);
  Published& published_;
  std::atomic<bool> cancel_{false};
  std::string title_;
  int32_t min_ = 0, max_ = 0, position_ = 0;
  bool cancellable_ = false;
  std::chrono::steady_clock::time_point last_;
};

class Session {
 public:
  Session(Context& context, Published& published, std::string scratch_folder);
  ProgressView& Progress() { return progress_; }

  // Publishes the document's SVG and its description (after anything that may have changed it).
  void PublishDocument();
  Outcome Undo();
  Outcome Redo();
  // The document in `format` ("pdf", "svg", "eps", "png"; PNG at `dpi`), written by the host's
  // renderer into the session's own scratch folder and read back.
  Outcome Download(const std::string& format, double dpi, std::string* bytes);
  // "ja" or "en" for the dialogs opened from now on. `initial`: only when no one chose yet (the
  // first tab's browser language), so that a tab joining later keeps the session's choice.
  Outcome SetLocale(const std::string& locale, bool initial);
  // True while a dialog is open: the document is not the person's to change then.
  bool Busy() const { return busy_depth_ > 0; }

 private:
  Outcome UndoOrRedo(bool undo);
  Context& context_;
  Published& published_;
  std::string scratch_;
  ProgressView progress_;
  int busy_depth_ = 0;
  uint64_t revision_ = 0;
  bool locale_chosen_ = false;
};

}  // namespace pagehost::serve
