/*
 * Carries out the page's requests on the front document and turns the results into published
 * values that the HTTP threads can read. A request that changes the page shown, or undoes or
 * redoes a step, ends in PublishDocument, which gives the document a new revision and sends either
 * its SVG or, for a crowded page, a note to fetch tiles. Tile and Download render through files in
 * the scratch folder and hand back bytes. The progress half publishes a running bar and keeps a
 * note about a cancelled one until the action that ran it collects it.
 */
#include "pagehost/serve/session.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "host/sdk/render.h"
#include "host/sdk/session.h"
#include "pagehost/merge_loader.h"

namespace pagehost::serve {

using nlohmann::json;

// --- progress bar ---

void ProgressView::Begin(const PMString& title, int32_t min, int32_t max, bool cancellable) {
  // A cancel request stays set after its bar ends, so it is cleared here; otherwise the next bar
  // would start out cancelled.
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
  // The last position is forced out: the time limit could drop it, and no later position would
  // come to correct the page.
  Publish(position >= max_);
}

void ProgressView::End() {
  published_.Set("progress", nullptr);
  // Only a bar that offered cancelling leaves a note. With min 0, max 400 and position 173 it
  // reads 173 of 400.
  if (!cancellable_ || !cancel_.load()) return;
  const std::string done = std::to_string(position_ - min_), all = std::to_string(max_ - min_);
  cancel_note_ = GetDialogMgr()->GetLocale() == UiLocale::kJapanese
                     ? "キャンセルしました: " + all + " 個中 " + done + " 個を配置しました"
                     : "Cancelled: " + done + " of " + all + " symbols placed";
}

std::string ProgressView::TakeCancelNote() { return std::exchange(cancel_note_, std::string()); }

// Unforced calls within 40 ms of the last published one are dropped, not queued. After one at 0
// ms, positions at 10 and 30 ms are skipped and one at 45 ms goes out. Nothing is lost by that,
// since the members already hold the newest values.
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
  // From here on modal dialogs run through this session's RunModal, until the destructor takes the
  // registration back.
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
  // A first `initial` call counts as a choice too: if one tab starts with "ja", a later tab's
  // initial "en" answers Ok and changes nothing.
  if (initial && locale_chosen_) return Outcome::Ok();
  locale_chosen_ = true;
  GetDialogMgr()->SetLocale(locale == "ja" ? UiLocale::kJapanese : UiLocale::kEnglish);
  published_.Set("locale", locale);
  published_.Set("locale_chosen", true);
  return Outcome::Ok();
}

namespace {

// A page drawn as SVG holds about one element per object: above this many it is drawn as tiles.
constexpr size_t kMaxSvgObjects = 20000;

// Counts the object itself and everything below it, so a group of two leaves gives 3. Counting
// breaks off once `enough` is passed, which keeps huge trees cheap; a result above `enough`
// therefore says only "more than that".
size_t ObjectsUnder(const IDataBase* db, UID uid, size_t enough) {
  size_t count = 1;
  if (const pm::ObjectData* d = db->Get(uid))
    for (UID c : d->children) {
      if (count > enough) break;
      count += ObjectsUnder(db, c, enough);
    }
  return count;
}

// Whether the page would be a large SVG (more objects than kMaxSvgObjects).
bool LargePage(const IDocument* document, int32_t page) {
  // `page` must be a valid index, as it picks from the per-page lists directly. Exactly 20000
  // objects still count as an SVG page; 20001 do not.
  const IDataBase* db = document->GetDataBase();
  size_t count = 0;
  const std::vector<UIDList> by_page = pm::RootsByPage(document);
  for (UID uid : by_page[size_t(page)].UIDs()) {
    count += ObjectsUnder(db, uid, kMaxSvgObjects);
    if (count > kMaxSvgObjects) return true;
  }
  return false;
}

}  // namespace

void Session::PublishDocument() {
  IDocument* document = pm::GetFrontDocument();
  if (document == nullptr) {
    published_.SetDocument("", nullptr);
    return;
  }
  const IDataBase* db = document->GetDataBase();
  // The document may have lost pages since the last call, for example through an undo. If page 3
  // was current and two pages remain, page 1 becomes current, counted from 0.
  if (document->GetCurrentPage() >= document->PageCount()) document->SetCurrentPage(document->PageCount() - 1);
  const int32_t page = document->GetCurrentPage();
  pm::RenderOptions options;
  options.page = page;
  const bool tiled = LargePage(document, page);
  json description = {{"name", document->GetName()},
                      {"revision", ++revision_},
                      {"width", document->PageWidth()},
                      {"height", document->PageHeight()},
                      {"page", page},
                      {"page_count", document->PageCount()},
                      {"tiled", tiled},
                      {"tile_pixels", kTilePixels},
                      {"download_name", document_name_},
                      {"page_items", pm::AllPageItems(document).Length()},
                      {"undo_steps", db->UndoStepCount()},
                      {"can_undo", db->CanUndo()},
                      {"can_redo", db->CanRedo()},
                      {"undo_name", db->UndoStepName()}};
  // A tiled page is published with an empty SVG; `tiled` and `tile_pixels` in the description tell
  // the reader to ask for tiles instead.
  published_.SetDocument(tiled ? std::string() : pm::SvgDocument(document, options), std::move(description));
}

Outcome Session::ShowPage(int page) {
  IDocument* document = pm::GetFrontDocument();
  if (document == nullptr) return Outcome::Refused(409, "there is no document");
  // Pages count from 0 here but from 1 in the message: with three pages, 0 to 2 are accepted and
  // the text says 1 to 3.
  if (page < 0 || page >= document->PageCount())
    return Outcome::Refused(400, "page must be from 1 to " + std::to_string(document->PageCount()));
  document->SetCurrentPage(page);
  PublishDocument();
  return Outcome::Ok();
}

Outcome Session::Tile(int page, double pixels_per_point, int x, int y, std::string* png) {
  IDocument* document = pm::GetFrontDocument();
  if (document == nullptr) return Outcome::Refused(409, "there is no document");
  if (page < 0 || page >= document->PageCount()) return Outcome::Refused(404, "no such page");
  const PMRect bounds = document->PageBoundsOnPasteboard(page);
  // At 2 pixels per point a tile covers 256 points. On a page 595 points wide, columns 0 and 1 are
  // full, column 2 is cut to 83 points, and column 3 would start beyond the edge and is refused
  // below.
  const double side = kTilePixels / pixels_per_point;  // points
  const PMRect tile(bounds.left + x * side, bounds.top + y * side, std::min(bounds.right, bounds.left + (x + 1) * side),
                    std::min(bounds.bottom, bounds.top + (y + 1) * side));
  // Written as !(... > 0) so that a size that is not a number is refused as well.
  if (x < 0 || y < 0 || !(tile.Width() > 0) || !(tile.Height() > 0)) return Outcome::Refused(404, "no such tile");
  pm::RenderOptions options;
  options.page = page;
  options.area = tile;
  // A point is 1/72 inch: 2 pixels per point is 144 dpi, which makes 256 points come out as 512
  // pixels.
  options.dpi = pixels_per_point * 72;
  // One fixed name is enough because tiles are drawn one at a time on the host thread, each
  // overwriting the last.
  const std::filesystem::path path = std::filesystem::path(scratch_) / "tile.png";
  std::string error;
  if (!pm::WriteDocument(document, path.string(), options, &error)) return Outcome::Refused(500, error);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  *png = std::move(content).str();
  return Outcome::Ok();
}

Outcome Session::UndoOrRedo(bool undo) {
  // A running action is still adding to the document, so its undo steps must not move underneath
  // it.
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

Outcome Session::Download(const std::string& format, double dpi, std::string* bytes, std::string* file_name) {
  IDocument* document = pm::GetFrontDocument();
  if (document == nullptr) return Outcome::Refused(409, "there is no document");
  // The name is the session's, never the request's: the request only picks one of four formats.
  const std::filesystem::path path = std::filesystem::path(scratch_) / ("download." + format);
  pm::RenderOptions options;
  options.dpi = dpi;
  std::string error;
  if (!pm::WriteDocument(document, path.string(), options, &error)) return Outcome::Refused(500, error);
  // A PDF holds all pages in one file; the other formats give one file per page, found again
  // through the same PagePath numbering.
  const int32_t files = format == "pdf" ? 1 : document->PageCount();
  std::vector<ZipEntry> entries;
  for (int32_t i = 0; i < files; ++i) {
    const std::filesystem::path one = pm::PagePath(path.string(), i);
    std::ifstream in(one, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    entries.push_back(ZipEntry{pm::PagePath(document_name_ + "." + format, i), std::move(content).str()});
    // The error code overload keeps a failed removal from throwing away a finished download.
    std::error_code ec;
    std::filesystem::remove(one, ec);
  }
  if (entries.size() == 1) {
    *bytes = std::move(entries.front().bytes);
    *file_name = entries.front().name;
    return Outcome::Ok();
  }
  // The merge module is loaded only when several files need an archive. Three SVG pages of
  // "document" become document-svg.zip.
  const MergeApi* api = LoadMergeApi(&error);
  if (!api || !api->write_zip(entries, bytes, &error)) return Outcome::Refused(500, error);
  *file_name = document_name_ + "-" + format + ".zip";
  return Outcome::Ok();
}

}  // namespace pagehost::serve
