// pagehost [--documents DIR] [--page WxH|fit] [--out FILE]... [--dpi N] [--no-antialias]
//          [--verify] [--plugins DIR] COMMAND ...
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/os/alerts.h"
#include "pagehost/app.h"
#include "pagehost/grade_placed.h"
#include "pagehost/verify_loader.h"
#include "pagehost/verify_placed.h"
#include "host/os/beep.h"
#include "host/os/shell_folder.h"
#include "host/plugin/host_module.h"
#include "host/sdk/render.h"

namespace {

using namespace pagehost;

// Limits that keep a mistyped option from asking for an absurd page or raster.
constexpr double kMaxPageMillimetres = 5000;
constexpr double kMaxDpi = 4800;
constexpr double kMaxRasterPixels = 400e6;

struct Options {
  std::string documents;
  double page_w_mm = 210, page_h_mm = 297;
  bool page_fit = false;  // --page fit: every output's page is the box of what was placed
  std::vector<std::string> outs;
  double dpi = 72;
  bool antialias = true;
  bool svg_text_outlines = false;
  bool pdfx = false;
  bool verify = false;
  bool grade = false;
  std::string plugin_dir = QM_DEFAULT_PLUGIN_DIR;
  std::string data_dir = QM_DEFAULT_DATA_DIR;
  std::string command;
  std::vector<std::string> args;
};

void PrintUsage(FILE* f) {
  std::fprintf(f,
               "usage: pagehost [--documents DIR] [--page WxH|fit] [--out FILE]... [--dpi N] [--no-antialias]\n"
               "                [--svg-text text|outlines] [--pdfx] [--verify] [--grade] [--plugins DIR] COMMAND ...\n"
               "  --page WxH|fit  page size in millimetres (default 210x297); fit: the page of every output is the\n"
               "                  box of what the command placed (a symbol with its quiet zones)\n"
               "  --out FILE      write the document when the command is done: .pdf .svg .eps .png\n"
               "  --dpi N         resolution of PNG output (default 72)\n"
               "  --no-antialias  PNG without anti-aliasing\n"
               "  --svg-text text|outlines  SVG text as text (default) or as the outlines of its glyphs\n"
               "  --pdfx          PDF output as PDF/X-4 (output intent, metadata, trim and bleed boxes)\n"
               "  --verify        read every symbol placed back with zxing-cpp and zbar (exit status 3 when one\n"
               "                  does not read as its data)\n"
               "  --grade         after the command, grade every symbol of the document on a simulated print\n"
               "                  (600 dpi, no ink spread, reflectances 0.85/0.05; as the grade command)\n"
               "commands:\n");
  for (const CommandInfo& c : Commands()) std::fprintf(f, "  %-10s %s\n", c.name, c.synopsis);
}

bool ParsePageSize(const std::string& text, double* w, double* h) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h);
}

bool WritesPng(const Options& o) {
  return std::any_of(o.outs.begin(), o.outs.end(),
                     [](const std::string& out) { return pm::FormatForPath(out) == pm::OutputFormat::kPng; });
}

// Why a PNG page of this size in points cannot be drawn at `dpi` (more pixels than the memory
// budget, or a side longer than the renderer draws); empty when it can.
std::string PngPageTooLarge(double width_pt, double height_pt, double dpi) {
  const double w = std::ceil(width_pt / 72 * dpi - 1e-9), h = std::ceil(height_pt / 72 * dpi - 1e-9);
  const std::string size = std::to_string(int64_t(w)) + " x " + std::to_string(int64_t(h)) + " pixels";
  if (w * h > kMaxRasterPixels)
    return "--dpi " + std::to_string(int(dpi)) + " makes the PNG page too large (" + size + ", more than " +
           std::to_string(int64_t(kMaxRasterPixels / 1e6)) + " million)";
  if (w > pm::kMaxRasterSide || h > pm::kMaxRasterSide)
    return "--dpi " + std::to_string(int(dpi)) + " makes the PNG page " + size + ": at most " +
           std::to_string(pm::kMaxRasterSide) + " pixels a side are drawn";
  return "";
}

// Reads the global options; returns kExitOk or the usage error's status (message printed).
int ParseOptions(int argc, char** argv, Options* o) {
  int i = 1;
  auto value = [&](const char* option, std::string* out) {
    if (i + 1 >= argc) return false;
    (void)option;
    *out = argv[++i];
    return true;
  };
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    std::string v;
    if (a == "--help" || a == "-h") {
      PrintUsage(stdout);
      std::exit(0);
    } else if (a == "--documents") {
      if (!value("--documents", &v) || v.empty()) return UsageError("--documents needs a folder");
      o->documents = v;
    } else if (a == "--page") {
      if (!value("--page", &v)) return UsageError("--page needs a size WxH in millimetres or fit");
      o->page_fit = v == "fit";
      if (o->page_fit) {
        // The command works on a page as wide as A4 and as tall as a page may be: a batch's grid
        // keeps the columns it has on A4 and stays on one page, to be fitted whole; the outputs'
        // page is then the box of what it placed.
        o->page_w_mm = 210;
        o->page_h_mm = kMaxPageMillimetres;
        continue;
      }
      if (!ParsePageSize(v, &o->page_w_mm, &o->page_h_mm) || !(o->page_w_mm > 0) || !(o->page_h_mm > 0) ||
          o->page_w_mm > kMaxPageMillimetres || o->page_h_mm > kMaxPageMillimetres)
        return UsageError("--page '" + v + "': expected WxH in millimetres, each above 0 and at most 5000, or fit");
    } else if (a == "--out") {
      if (!value("--out", &v) || v.empty()) return UsageError("--out needs a file name");
      if (pm::FormatForPath(v) == pm::OutputFormat::kUnknown)
        return UsageError("--out '" + v + "': unknown format (use .pdf, .svg, .eps or .png)");
      o->outs.push_back(v);
    } else if (a == "--dpi") {
      if (!value("--dpi", &v) || !ParseNumber(v, &o->dpi) || !(o->dpi > 0) || o->dpi > kMaxDpi)
        return UsageError("--dpi '" + v + "': expected a resolution above 0 and at most 4800");
    } else if (a == "--no-antialias") {
      o->antialias = false;
    } else if (a == "--pdfx") {
      o->pdfx = true;
    } else if (a == "--svg-text") {
      if (!value("--svg-text", &v) || (v != "text" && v != "outlines"))
        return UsageError("--svg-text '" + v + "': expected text or outlines");
      o->svg_text_outlines = v == "outlines";
    } else if (a == "--verify") {
      o->verify = true;
    } else if (a == "--grade") {
      o->grade = true;
    } else if (a == "--plugins") {
      if (!value("--plugins", &v) || v.empty()) return UsageError("--plugins needs a folder");
      o->plugin_dir = v;
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError("unknown option '" + a + "'");
    } else {
      break;
    }
  }
  if (i >= argc) return UsageError("no command given (try pagehost --help)");
  o->command = argv[i++];
  for (; i < argc; ++i) o->args.push_back(argv[i]);
  if (!FindCommand(o->command)) return UsageError("unknown command '" + o->command + "'");
  if (!o->page_fit && WritesPng(*o)) {
    if (const std::string why = PngPageTooLarge(o->page_w_mm / 25.4 * 72, o->page_h_mm / 25.4 * 72, o->dpi); !why.empty())
      return UsageError(why);
  }
  return kExitOk;
}

// Ctrl-C while a cancellable bar is open (a batch placing) is that bar's cancel button: the batch
// stops before its next symbol, what it placed stays and is written. Anywhere else, and a second
// Ctrl-C, it stops pagehost as it always does.
volatile sig_atomic_t g_cancellable_open = 0;
volatile sig_atomic_t g_cancel_requested = 0;

void OnInterrupt(int signal_number) {
  if (g_cancellable_open && !g_cancel_requested) {
    g_cancel_requested = 1;
    return;
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// Progress bars on standard error, drawn only when that is a terminal; Ctrl-C cancels a
// cancellable one, and a cancelled bar is told of when it ends: how far it had come.
class TerminalProgress : public pm::ProgressObserver {
 public:
  explicit TerminalProgress(bool draw) : draw_(draw) {}
  void Begin(const PMString& title, int32_t min, int32_t max, bool cancellable) override {
    title_ = title;
    min_ = min;
    max_ = max;
    g_cancel_requested = 0;
    g_cancellable_open = cancellable ? 1 : 0;
    Draw(min);
  }
  void Position(int32_t position) override {
    position_ = position;
    Draw(position);
  }
  void End() override {
    const bool cancelled = g_cancellable_open && g_cancel_requested;
    g_cancellable_open = 0;
    g_cancel_requested = 0;
    if (draw_) std::fputs("\r\033[K", stderr);
    if (cancelled)
      std::fprintf(stderr, "pagehost: cancelled: %d of %d symbols placed\n", int(position_ - min_), int(max_ - min_));
  }
  bool CancelRequested() override { return g_cancellable_open && g_cancel_requested; }

 private:
  void Draw(int32_t position) {
    if (!draw_) return;
    const double span = max_ > min_ ? double(max_ - min_) : 1.0;
    const double f = std::clamp((position - min_) / span, 0.0, 1.0);
    const int filled = int(f * 30);
    std::fprintf(stderr, "\r%s%s[%.*s%*s] %3d%%", title_.c_str(), title_.empty() ? "" : " ", filled,
                 "##############################", 30 - filled, "", int(f * 100));
    std::fflush(stderr);
  }
  bool draw_;
  PMString title_;
  int32_t min_ = 0, max_ = 0, position_ = 0;
};

void ShowBeep(unsigned) { std::fputs("beep\n", stderr); }

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (int status = ParseOptions(argc, argv, &o); status != kExitOk) return status;
  // The host library may be inside this program; its modules are beside the other libraries.
  pm::SetHostModuleFolder(LibraryFolder);

  if (!o.documents.empty()) pm::SetDocumentsFolder(o.documents);
  InstallMissingDataFiles(o.data_dir, o.command);
  pm::SetBeepListener(ShowBeep);
  TerminalProgress progress(isatty(STDERR_FILENO) != 0);
  pm::SetProgressObserver(&progress);
  std::signal(SIGINT, OnInterrupt);

  std::vector<std::string> errors;
  // A command of one plug-in loads that plug-in alone (they never call each other); every other
  // command loads the whole folder.
  const std::string own = o.plugin_dir + "/" + o.command + ".so";
  struct stat own_file {};
  if ((o.command == "Quillmark" || o.command == "Moirette-LT") && ::stat(own.c_str(), &own_file) == 0 &&
      S_ISREG(own_file.st_mode)) {
    std::string error;
    if (!pm::GetPlugInRegistry().LoadPlugIn(own, &error)) errors.push_back(error);
  } else {
    pm::GetPlugInRegistry().LoadPlugInFolder(o.plugin_dir, &errors);
  }
  for (const std::string& e : errors) std::fprintf(stderr, "pagehost: plug-in not loaded: %s\n", e.c_str());

  Context ctx;
  ctx.document = pm::NewDocument("Untitled", o.page_w_mm * pm::kPointsPerMillimetre,
                                 o.page_h_mm * pm::kPointsPerMillimetre);
  ctx.plugins = &pm::GetPlugInRegistry();
  ctx.plugin_dir = o.plugin_dir;
  ctx.data_dir = o.data_dir;
  ctx.verify = o.verify;
  ctx.dpi = o.dpi;
  ctx.out_files = o.outs.size();

  // Under --verify every symbol group the plug-ins place is reported into ctx.placed.
  PlacedSymbolLog placed_log(&ctx.placed);
  if (o.verify) {
    placed_log.Listen();
    ctx.placed_log = &placed_log;
  }
  int status = FindCommand(o.command)->run(ctx, o.args);
  placed_log.Stop();
  // The plug-ins' alerts (a save of the preferences that failed, a table file that cannot be
  // used) are one line; the command's output is still written, and the exit status is 1.
  const std::vector<std::string> alerts = pm::TakeAlerts();
  if (!alerts.empty()) {
    Failure(alerts.front() + (alerts.size() > 1 ? " (and " + std::to_string(alerts.size() - 1) + " more)" : ""));
  }
  if (status == kExitOk && o.verify) status = VerifyPlaced(ctx.document, ctx.placed);
  if (status == kExitOk && o.grade) status = GradeDocument(pm::GetFrontDocument());
  std::fflush(stdout);
  if (status != kExitOk) return status;

  pm::RenderOptions render;
  render.dpi = o.dpi;
  render.antialias = o.antialias;
  render.svg_text_outlines = o.svg_text_outlines;
  render.pdfx = o.pdfx;
  if (o.page_fit && !o.outs.empty()) {
    render = pm::FitToItems(pm::GetFrontDocument(), UIDRef::gNull, render);
    if (!(render.area.Width() > 0 && render.area.Height() > 0))
      return Failure("--page fit: the command placed nothing to fit the page to");
    if (const std::string why = PngPageTooLarge(render.area.Width(), render.area.Height(), o.dpi);
        !why.empty() && WritesPng(o))
      return UsageError(why);
  }
  for (const std::string& out : o.outs) {
    std::string error;
    if (!pm::WriteDocument(pm::GetFrontDocument(), out, render, &error)) return Failure(error);
  }
  pm::SetProgressObserver(nullptr);
  pm::CloseAllDocuments();
  std::fflush(stdout);
  return alerts.empty() ? kExitOk : kExitFailed;
}
