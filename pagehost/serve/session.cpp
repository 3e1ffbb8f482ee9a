#include "pagehost/serve/session.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "host/sdk/render.h"
#include "host/sdk/session.h"

namespace pagehost::serve {

using nlohmann::json;

// --- progress bar ---

void ProgressView::Begin(const PMString& title, int32_t min, int32_t max, bool cancellable) {
  cancel_.store(false);
  title_ = title;
  min_ = min;
  max_ = max;
  position_ = min;
  cancellable_ = cancellable;
  Publish(true);
}

void ProgressView::Position(int32_t position) {
  position_ = position;
  Publish(position >= max_);
}

void ProgressView::End() {
  published_.Set("progress", nullptr);
  if (!cancellable_ || !cancel_.load()) return;
  const std::string done = std::to_string(position_ - min_), all = std::to_string(max_ - min_);
  cancel_note_ = GetDialogMgr()->GetLocale() == UiLocale::kJapanese
                     ? "キャンセルしました: " + all + " 個中 " + done + " 個を配置しました"
                     : "Cancelled: " + done + " of " + all + " symbols placed";
}

std::string ProgressView::TakeCancelNote() { return std::exchange(cancel_note_, std::string()); }

void ProgressView::Publish(bool force) {
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - last_ < std::chrono::milliseconds(40)) return;
  last_ = now;
  published_.Set("progress", json{{"title", title_},
                                  {"min", min_},
                                  {"max", max_},
                                  {"position", position_},
                                  {"cancellable", cancellable_},
                                  {"cancelling", cancel_.load()}});
}

// --- session ---

Session::Session(Context& context, HostLoop& loop, Published& published, std::string scratch_folder)
    : context_(context), loop_(loop), published_(published), scratch_(std::move(scratch_folder)), progress_(published) {
  GetDialogMgr()->SetModalRunner(this);
  published_.Set("progress", nullptr);
  published_.Set("dialog", nullptr);
  published_.Set("busy", false);
  published_.Set("message", "");
  published_.Set("locale", GetDialogMgr()->GetLocale() == UiLocale::kJapanese ? "ja" : "en");
  published_.Set("locale_chosen", false);
}

Session::~Session() { GetDialogMgr()->SetModalRunner(nullptr); }

Outcome Session::SetLocale(const std::string& locale, bool initial) {
  if (locale != "ja" && locale != "en") return Outcome::Refused(400, "locale must be \"ja\" or \"en\"");
  if (initial && locale_chosen_) return Outcome::Ok();
  locale_chosen_ = true;
  GetDialogMgr()->SetLocale(locale == "ja" ? UiLocale::kJapanese : UiLocale::kEnglish);
  published_.Set("locale", locale);
  published_.Set("locale_chosen", true);
  return Outcome::Ok();
}

void Session::PublishDocument() {
  IDocument* document = pm::GetFrontDocument();
  if (document == nullptr) {
    published_.SetDocument("", nullptr);
    return;
  }
  const IDataBase* db = document->GetDataBase();
  pm::RenderOptions options;
  options.page = 0;
  json description = {{"name", document->GetName()},
                      {"revision", ++revision_},
                      {"width", document->PageWidth()},
                      {"height", document->PageHeight()},
                      {"page_items", pm::AllPageItems(document).Length()},
                      {"undo_steps", db->UndoStepCount()},
                      {"can_undo", db->CanUndo()},
                      {"can_redo", db->CanRedo()},
                      {"undo_name", db->UndoStepName()}};
  published_.SetDocument(pm::SvgDocument(document, options), std::move(description));
}

Outcome Session::UndoOrRedo(bool undo) {
  if (Busy()) return Outcome::Refused(409, "a dialog is open: close it first");
  IDocument* document = pm::GetFrontDocument();
  if (document == nullptr) return Outcome::Refused(409, "there is no document");
  IDataBase* db = document->GetDataBase();
  if (!(undo ? db->Undo() : db->Redo()))
    return Outcome::Refused(409, undo ? "there is nothing to undo" : "there is nothing to redo");
  PublishDocument();
  return Outcome::Ok();
}

Outcome Session::Undo() { return UndoOrRedo(true); }
Outcome Session::Redo() { return UndoOrRedo(false); }

Outcome Session::Download(const std::string& format, double dpi, std::string* bytes) {
  IDocument* document = pm::GetFrontDocument();
  if (document == nullptr) return Outcome::Refused(409, "there is no document");
  // The name is the session's, never the request's: the request only picks one of four formats.
  const std::filesystem::path path = std::filesystem::path(scratch_) / ("download." + format);
  pm::RenderOptions options;
  options.dpi = dpi;
  std::string error;
  if (!pm::WriteDocument(document, path.string(), options, &error)) return Outcome::Refused(500, error);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  *bytes = std::move(content).str();
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return Outcome::Ok();
}

}  // namespace pagehost::serve
