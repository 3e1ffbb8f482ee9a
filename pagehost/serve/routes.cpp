#include "pagehost/serve/routes.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "pagehost/serve/guard.h"

namespace pagehost::serve {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;

// How long a request waits for the host thread (a batch of thousands may hold it a while).
constexpr milliseconds kHostWait{60000};
constexpr milliseconds kLongPoll{20000};
constexpr double kMinDpi = 18, kMaxDpi = 1200, kDefaultDpi = 150;
constexpr double kMaxPngPixels = 100e6;

const char* const kLanguagePlaceholder = "__PAGEHOST_LANG__";

void SendJson(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json; charset=utf-8");
}

void SendError(httplib::Response& res, int status, const std::string& message) {
  SendJson(res, status, json{{"error", message}});
}

// A document's SVG or PDF as it is. The server would compress a text body with brotli at its
// highest quality, which for the document of a batch of thousands holds a core for minutes (and
// the server's stop waits for it); a body given with its length is sent uncompressed.
void SendDocumentBytes(httplib::Response& res, std::string bytes, const char* content_type) {
  auto body = std::make_shared<const std::string>(std::move(bytes));
  res.set_content_provider(body->size(), content_type,
                           [body](size_t offset, size_t length, httplib::DataSink& sink) {
                             return sink.write(body->data() + offset, length);
                           });
}

void SendOutcome(httplib::Response& res, const std::optional<Outcome>& outcome, const Published& published) {
  if (!outcome) return SendError(res, 503, "the host is busy; try again when its work is done");
  if (outcome->status != 200) return SendError(res, outcome->status, outcome->message);
  SendJson(res, 200, json{{"state", published.Snapshot()}});
}

// Whether any string of the value (a member name too) holds a NUL character.
bool HoldsNul(const json& value) {
  if (value.is_string()) return value.get_ref<const std::string&>().find('\0') != std::string::npos;
  if (value.is_object())
    for (const auto& member : value.items())
      if (member.key().find('\0') != std::string::npos || HoldsNul(member.value())) return true;
  if (value.is_array())
    for (const json& item : value)
      if (HoldsNul(item)) return true;
  return false;
}

// The body as a JSON object with only the members in `allowed`; false (400 sent) otherwise.
// An empty body is an empty object.
bool ReadBody(const httplib::Request& req, httplib::Response& res, std::initializer_list<const char*> allowed,
              json* body) {
  if (req.body.empty()) {
    *body = json::object();
    return true;
  }
  *body = json::parse(req.body, nullptr, false);
  if (body->is_discarded()) {
    SendError(res, 400, "the request body is not well-formed JSON");
    return false;
  }
  if (!body->is_object()) {
    SendError(res, 400, "the request body must be a JSON object");
    return false;
  }
  // A NUL would end the text wherever the host takes it as a C string: refused, not cut.
  if (HoldsNul(*body)) {
    SendError(res, 400, "a text in the request body holds a NUL character (\\u0000)");
    return false;
  }
  for (const auto& member : body->items()) {
    bool known = false;
    for (const char* name : allowed) known = known || member.key() == name;
    if (!known) {
      SendError(res, 400, "unknown member '" + member.key() + "' in the request body");
      return false;
    }
  }
  return true;
}

// Every `placeholder` in `html` replaced by `value`.
std::string Fill(std::string html, const std::string& placeholder, const std::string& value) {
  for (size_t at = html.find(placeholder); at != std::string::npos; at = html.find(placeholder, at + value.size()))
    html.replace(at, placeholder.size(), value);
  return html;
}

// "ja" when the browser ranks Japanese above English in Accept-Language, else "en".
std::string LanguageOf(const std::string& accept_language) {
  double best_ja = -1, best_en = -1;
  std::stringstream list(accept_language);
  std::string item;
  while (std::getline(list, item, ',')) {
    const size_t semicolon = item.find(';');
    std::string tag = item.substr(0, semicolon);
    tag.erase(0, tag.find_first_not_of(' '));
    double q = 1;
    if (semicolon != std::string::npos) {
      const size_t at = item.find("q=", semicolon);
      if (at == std::string::npos || !ParseNumber(item.substr(at + 2), &q)) q = 0;
    }
    const std::string primary = tag.substr(0, tag.find('-'));
    if (primary == "ja") best_ja = std::max(best_ja, q);
    if (primary == "en") best_en = std::max(best_en, q);
  }
  return best_ja > 0 && best_ja > best_en ? "ja" : "en";
}

void SetCommonHeaders(httplib::Response& res) {
  res.set_header("Cache-Control", "no-store");
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("Referrer-Policy", "no-referrer");
  res.set_header("X-Frame-Options", "DENY");
  res.set_header("Content-Security-Policy",
                 "default-src 'self'; img-src 'self' data: blob:; style-src 'self'; script-src 'self'; "
                 "connect-src 'self'; frame-ancestors 'none'; form-action 'none'; base-uri 'none'");
}

struct DownloadFormat {
  const char* name;
  const char* content_type;
};
constexpr DownloadFormat kDownloadFormats[] = {
    {"pdf", "application/pdf"},
    {"svg", "image/svg+xml"},
    {"eps", "application/postscript"},
    {"png", "image/png"},
};

void InstallPage(httplib::Server& server, const Guard& guard, const PageFiles& page) {
  // The page itself holds no token: its requests carry the session cookie it is answered with.
  const std::string index = page.at("index.html");
  const std::string cookie = guard.SessionCookie();
  server.Get("/", [index, cookie](const httplib::Request& req, httplib::Response& res) {
    res.set_header("Set-Cookie", cookie);
    res.set_content(Fill(index, kLanguagePlaceholder, LanguageOf(req.get_header_value("Accept-Language"))),
                    "text/html; charset=utf-8");
  });
  for (const PageFile& f : kPageFiles) {
    if (std::string(f.name) == "index.html") continue;
    const std::string content = page.at(f.name);
    const std::string type = f.content_type;
    server.Get(std::string("/") + f.name, [content, type](const httplib::Request&, httplib::Response& res) {
      res.set_content(content, type.c_str());
    });
  }
}

void InstallDocument(httplib::Server& server, HostLoop& loop, Published& published, Session& session) {
  server.Get("/api/state", [&published](const httplib::Request& req, httplib::Response& res) {
    if (!req.has_param("since")) return SendJson(res, 200, published.Snapshot());
    const std::string since = req.get_param_value("since");
    if (since.empty() || since.size() > 19 || since.find_first_not_of("0123456789") != std::string::npos)
      return SendError(res, 400, "since must be a state version (a whole number)");
    SendJson(res, 200, published.WaitNewer(std::stoull(since), kLongPoll));
  });
  server.Get("/api/document.svg", [&published](const httplib::Request&, httplib::Response& res) {
    SendDocumentBytes(res, published.DocumentSvg(), "image/svg+xml");
  });
  server.Get("/api/download", [&](const httplib::Request& req, httplib::Response& res) {
    const std::string format = req.get_param_value("format");
    const DownloadFormat* chosen = nullptr;
    for (const DownloadFormat& f : kDownloadFormats)
      if (format == f.name) chosen = &f;
    if (chosen == nullptr) return SendError(res, 400, "format must be pdf, svg, eps or png");
    double dpi = kDefaultDpi;
    if (req.has_param("dpi") && (!ParseNumber(req.get_param_value("dpi"), &dpi) || dpi < kMinDpi || dpi > kMaxDpi))
      return SendError(res, 400, "dpi must be a number from 18 to 1200");
    auto bytes = std::make_shared<std::string>();
    auto name = std::make_shared<std::string>();
    const auto outcome = loop.Call<Outcome>(
        [&session, bytes, name, format, dpi] {
          IDocument* document = pm::GetFrontDocument();
          if (format == "png" && document != nullptr &&
              document->PageWidth() / 72 * dpi * (document->PageHeight() / 72 * dpi) > kMaxPngPixels)
            return Outcome::Refused(400, "the PNG page would be too large at that dpi");
          return session.Download(format, dpi, bytes.get(), name.get());
        },
        kHostWait * 5);
    if (!outcome || outcome->status != 200) return SendOutcome(res, outcome, published);
    const bool zip = name->size() > 4 && name->compare(name->size() - 4, 4, ".zip") == 0;
    res.set_header("Content-Disposition", "attachment; filename=\"" + *name + "\"");
    SendDocumentBytes(res, std::move(*bytes), zip ? "application/zip" : chosen->content_type);
  });
  server.Post("/api/page", [&](const httplib::Request& req, httplib::Response& res) {
    json body;
    if (!ReadBody(req, res, {"page"}, &body)) return;
    if (!body.contains("page") || !body["page"].is_number_integer())
      return SendError(res, 400, "page must be a page number");
    const int page = body["page"].get<int>() - 1;
    SendOutcome(res, loop.Call<Outcome>([&session, page] { return session.ShowPage(page); }, kHostWait), published);
  });
  server.Get("/api/tile.png", [&](const httplib::Request& req, httplib::Response& res) {
    double page = 0, ppp = 0, x = 0, y = 0;
    if (!ParseNumber(req.get_param_value("page"), &page) || !ParseNumber(req.get_param_value("ppp"), &ppp) ||
        !ParseNumber(req.get_param_value("x"), &x) || !ParseNumber(req.get_param_value("y"), &y) ||
        !(ppp >= 0.05 && ppp <= 32) || page != std::floor(page) || x != std::floor(x) || y != std::floor(y) ||
        page < 1 || page > 1e6 || x < 0 || x > 1e5 || y < 0 || y > 1e5)
      return SendError(res, 400, "a tile needs page (from 1), ppp (0.05 to 32 pixels a point), x and y (from 0)");
    auto png = std::make_shared<std::string>();
    const auto outcome = loop.Call<Outcome>(
        [&session, png, page, ppp, x, y] { return session.Tile(int(page) - 1, ppp, int(x), int(y), png.get()); },
        kHostWait);
    if (!outcome || outcome->status != 200) return SendOutcome(res, outcome, published);
    SendDocumentBytes(res, std::move(*png), "image/png");
  });
  auto post_session = [&](const char* path, Outcome (Session::*act)()) {
    server.Post(path, [&, act](const httplib::Request& req, httplib::Response& res) {
      json body;
      if (!ReadBody(req, res, {}, &body)) return;
      SendOutcome(res, loop.Call<Outcome>([&session, act] { return (session.*act)(); }, kHostWait), published);
    });
  };
  post_session("/api/undo", &Session::Undo);
  post_session("/api/redo", &Session::Redo);
  server.Post("/api/locale", [&](const httplib::Request& req, httplib::Response& res) {
    json body;
    if (!ReadBody(req, res, {"locale", "initial"}, &body)) return;
    if (!body.contains("locale") || !body["locale"].is_string())
      return SendError(res, 400, "locale must be \"ja\" or \"en\"");
    if (body.contains("initial") && !body["initial"].is_boolean()) return SendError(res, 400, "initial must be true or false");
    const std::string locale = body["locale"];
    const bool initial = body.value("initial", false);
    SendOutcome(res, loop.Call<Outcome>([&session, locale, initial] { return session.SetLocale(locale, initial); },
                                        kHostWait), published);
  });
  server.Post("/api/progress/cancel", [&](const httplib::Request& req, httplib::Response& res) {
    json body;
    if (!ReadBody(req, res, {}, &body)) return;
    // Straight from the HTTP thread: the host thread is inside the batch and polls the flag.
    session.Progress().RequestCancel();
    SendJson(res, 200, json{{"state", published.Snapshot()}});
  });
}

// A widget value is the text a person enters or picks, as the driver takes it: an edit box's text,
// a list entry's index or text, "0"/"1" for a check box, "click" for a button. A number or a
// boolean is the wrong kind: taken as text it would reach whatever widget it names ("true" as
// entry 1 of a list).
bool ValueText(const json& value, std::string* text) {
  if (!value.is_string()) return false;
  *text = value.get<std::string>();
  return true;
}

void InstallDialogs(httplib::Server& server, HostLoop& loop, Published& published, Session& session) {
  server.Post("/api/action", [&](const httplib::Request& req, httplib::Response& res) {
    json body;
    if (!ReadBody(req, res, {"plugin", "action"}, &body)) return;
    if (!body.contains("plugin") || !body["plugin"].is_string() || !body.contains("action") ||
        !body["action"].is_string())
      return SendError(res, 400, "plugin and action must be names (strings)");
    const std::string plugin = body["plugin"], action = body["action"];
    SendOutcome(res, loop.Call<Outcome>([&session, plugin, action] { return session.StartAction(plugin, action); },
                                        kHostWait), published);
  });
  server.Post("/api/dialog", [&](const httplib::Request& req, httplib::Response& res) {
    json body;
    if (!ReadBody(req, res, {"instance", "event", "widget", "value"}, &body)) return;
    if (!body.contains("instance") || !body["instance"].is_number_unsigned())
      return SendError(res, 400, "instance must be the open dialog's instance number");
    const std::string kind = body.value("event", "");
    DialogEvent event;
    if (kind == "set") {
      if (!body.contains("widget") || !body["widget"].is_string() || body["widget"].get<std::string>().empty())
        return SendError(res, 400, "a set event needs the widget's name");
      event.widget = body["widget"];
      if (!body.contains("value") || !ValueText(body["value"], &event.value))
        return SendError(res, 400, "value must be a string (the text a person enters or picks)");
    } else if (kind == "ok" || kind == "cancel") {
      if (body.contains("widget") || body.contains("value"))
        return SendError(res, 400, "ok and cancel take no widget or value");
      event.kind = kind == "ok" ? DialogEvent::Kind::kOK : DialogEvent::Kind::kCancel;
    } else {
      return SendError(res, 400, "event must be set, ok or cancel");
    }
    const uint64_t instance = body["instance"];
    // A change is answered with the state after it; OK and Cancel once they are queued (the
    // progress bar of a batch and the closed dialog arrive as published states).
    const bool closing = event.kind != DialogEvent::Kind::kSet;
    SendOutcome(res, loop.Call<Outcome>([&session, instance, event, closing] {
      return closing ? session.QueueDialogEvent(instance, event) : session.ApplyDialogEvent(instance, event);
    }, kHostWait), published);
  });
  server.Get("/api/panel.png", [&published](const httplib::Request& req, httplib::Response& res) {
    std::string png;
    if (!published.PanelPng(req.get_param_value("name"), &png))
      return SendError(res, 404, "the open dialog has no panel view of that name");
    res.set_content(png, "image/png");
  });
}

// "Merge from a list...": the list file as the request's body (its own size limit), then merges
// described as JSON.
void InstallMerge(httplib::Server& server, HostLoop& loop, Published& published, Session& session) {
  server.Post(kMergeListPath, [&](const httplib::Request& req, httplib::Response& res) {
    if (req.body.size() > kMaxListBytes) return SendError(res, 400, "the list file is larger than 4 MiB");
    const std::string name = req.get_param_value("name");
    const std::string encoding = req.has_param("encoding") ? req.get_param_value("encoding") : "auto";
    const std::string header = req.has_param("header") ? req.get_param_value("header") : "yes";
    if (name.empty() || name.size() > 255) return SendError(res, 400, "name must be the list file's name");
    if (header != "yes" && header != "no") return SendError(res, 400, "header must be yes or no");
    auto answer = std::make_shared<json>();
    const std::string body = req.body;
    const auto outcome = loop.Call<Outcome>(
        [&session, name, body, encoding, header, answer] {
          return session.ReadMergeList(name, body, encoding, header == "yes", answer.get());
        },
        kHostWait);
    if (!outcome || outcome->status != 200) return SendOutcome(res, outcome, published);
    SendJson(res, 200, *answer);
  });
  auto merge_route = [&](const char* path, Outcome (Session::*run)(const json&, json*)) {
    server.Post(path, [&, run](const httplib::Request& req, httplib::Response& res) {
      json body;
      if (!ReadBody(req, res, {"merge"}, &body)) return;
      const json merge = body.value("merge", json::object());
      auto answer = std::make_shared<json>();
      const auto outcome = loop.Call<Outcome>([&session, run, merge, answer] { return (session.*run)(merge, answer.get()); },
                                              kHostWait * 5);
      if (!outcome) return SendOutcome(res, outcome, published);
      if (outcome->status != 200) {
        json error = *answer;
        error["error"] = outcome->message;
        return SendJson(res, outcome->status, error);
      }
      (*answer)["state"] = published.Snapshot();
      SendJson(res, 200, *answer);
    });
  };
  merge_route("/api/merge/check", &Session::CheckMerge);
  merge_route("/api/merge/place", &Session::PlaceMerge);
  server.Post("/api/merge/zip", [&](const httplib::Request& req, httplib::Response& res) {
    json body;
    if (!ReadBody(req, res, {"merge"}, &body)) return;
    const json merge = body.value("merge", json::object());
    auto zip = std::make_shared<std::string>();
    const auto outcome =
        loop.Call<Outcome>([&session, merge, zip] { return session.ZipMerge(merge, zip.get()); }, kHostWait * 5);
    if (!outcome || outcome->status != 200) return SendOutcome(res, outcome, published);
    res.set_header("Content-Disposition", "attachment; filename=\"merge.zip\"");
    SendDocumentBytes(res, std::move(*zip), "application/zip");
  });
}

}  // namespace

void InstallRoutes(httplib::Server& server, const Guard& guard, const PageFiles& page, HostLoop& loop,
                   Published& published, Session& session) {
  // The largest body of any route: the list file of a merge. Every other route keeps to kMaxBodyBytes
  // (checked by its length before the body is read).
  server.set_payload_max_length(kMaxListBytes);
  server.set_keep_alive_timeout(2);
  // A connection that sends its request a byte at a time holds a thread: a short read timeout
  // lets such connections go, and more threads keep the page answered meanwhile. Long polls hold
  // a thread each; two tabs with a browser's six connections each fit easily.
  server.set_read_timeout(2, 0);
  server.new_task_queue = [] { return new httplib::ThreadPool(64); };
  server.set_pre_routing_handler([&guard](const httplib::Request& req, httplib::Response& res) {
    SetCommonHeaders(res);
    const std::string refusal = guard.Refusal(req);
    if (!refusal.empty()) {
      SendError(res, 403, refusal);
      return httplib::Server::HandlerResponse::Handled;
    }
    // The library limits only bodies that come with a length; a chunked body would grow without
    // bound before any handler sees it, so none is read (a browser's fetch always sends a length).
    if (req.has_header("Transfer-Encoding")) {
      SendError(res, 400, "a request body needs a Content-Length (no Transfer-Encoding)");
      return httplib::Server::HandlerResponse::Handled;
    }
    const bool list_upload = req.method == "POST" && req.path == kMergeListPath;
    const std::string length = req.get_header_value("Content-Length");
    if (!list_upload && !length.empty() &&
        (length.size() > 12 || length.find_first_not_of("0123456789") != std::string::npos ||
         std::stoull(length) > kMaxBodyBytes)) {
      // The body is left unread: the connection cannot carry another request.
      res.set_header("Connection", "close");
      SendError(res, 400, "the request body is larger than 65536 bytes");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (list_upload && req.get_header_value("Content-Type").rfind("application/octet-stream", 0) != 0) {
      SendError(res, 400, "the list file goes as the body itself (Content-Type: application/octet-stream)");
      return httplib::Server::HandlerResponse::Handled;
    }
    // Bodies are JSON only: the library reads a form-encoded body into parameters under limits of
    // its own before any handler could refuse it.
    if (req.method == "POST" && !list_upload && req.get_header_value("Content-Type").rfind("application/json", 0) != 0) {
      SendError(res, 400, "a request body must be JSON (Content-Type: application/json)");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.status == 413) return SendError(res, 400, "the request body is larger than 4 MiB");
    if (res.body.empty()) SendError(res, res.status, "no such address or method");
  });
  InstallPage(server, guard, page);
  InstallDocument(server, loop, published, session);
  InstallDialogs(server, loop, published, session);
  InstallMerge(server, loop, published, session);
}

}  // namespace pagehost::serve
