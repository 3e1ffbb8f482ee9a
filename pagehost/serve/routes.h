// The server's addresses. Every request passes the Guard first; then
//   GET  /                     the page (index.html with the session's token)
//   GET  /app.js, /dialog.js, /merge.js, /style.css   the page's scripts and style sheet
//   GET  /api/state[?since=V]  the published state; with `since`, waits up to 20 s for a newer one
//   GET  /api/document.svg     the document's page as the host's renderer draws it
//   GET  /api/download?format=pdf|svg|eps|png[&dpi=N]   the document, generated
//   POST /api/undo, /api/redo  the host's undo steps
//   POST /api/progress/cancel  the progress bar's cancel button
//   POST /api/locale           {"locale": "ja"|"en"[, "initial": true]} the dialogs' language
//   POST /api/action           {"plugin": NAME, "action": COMMAND} runs a menu action
//   POST /api/dialog           {"instance": N, "event": "set", "widget": NAME, "value": V}, or
//                              {"instance": N, "event": "ok"|"cancel"}: one change to the open dialog
//   GET  /api/panel.png?name=W what the open dialog's panel view W draws
//   POST /api/merge/list?name=F[&encoding=auto|utf-8|cp932][&header=yes|no]   the list file itself
//                              (application/octet-stream, at most kMaxListBytes): its columns
//   POST /api/merge/check      {"merge": {...}} the first rows checked, each with its status
//   POST /api/merge/place      {"merge": {...}} every row checked, then placed on the pages
//   POST /api/merge/zip        {"merge": {..., "pattern": P}} one file a row and manifest.csv, as a ZIP
// Other POST bodies are JSON objects of at most kMaxBodyBytes; anything else is a 400 with a message,
// and changes nothing.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "pagehost/serve/host_loop.h"
#include "pagehost/serve/published.h"
#include "pagehost/serve/session.h"

namespace httplib {
class Server;
}

namespace pagehost::serve {

class Guard;

struct PageFile {
  const char* name;          // file of the page folder, and its address below "/"
  const char* content_type;
};
constexpr PageFile kPageFiles[] = {
    {"index.html", "text/html; charset=utf-8"},
    {"app.js", "text/javascript; charset=utf-8"},
    {"dialog.js", "text/javascript; charset=utf-8"},
    {"merge.js", "text/javascript; charset=utf-8"},
    {"style.css", "text/css; charset=utf-8"},
};
using PageFiles = std::map<std::string, std::string>;

constexpr size_t kMaxBodyBytes = 64 * 1024;
// "Merge from a list...": the list file is the body of its own route, up to this size.
constexpr size_t kMaxListBytes = 4 * 1024 * 1024;
constexpr const char* kMergeListPath = "/api/merge/list";

void InstallRoutes(httplib::Server& server, const Guard& guard, const PageFiles& page, HostLoop& loop,
                   Published& published, Session& session);

}  // namespace pagehost::serve
