/*
 * Turns a list of rows into symbols, either on a grid of document pages or as one file per row.
 * Arguments are parsed into a request, the list is loaded and its templates are compiled; rows are
 * then checked and the good ones go to the placing step, which draws through a callback. The
 * wizard path checks by really running the wizard inside a command sequence that is undone, and
 * then runs it again to place. Functions return an exit status and stop at the first status that
 * is not kExitOk. Refused rows travel alongside the good ones so that the manifest can show both.
 */
#include "pagehost/merge_command.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/os/shell_folder.h"
#include "host/sdk/commands.h"
#include "host/sdk/progress.h"
#include "host/sdk/render.h"
#include "host/sdk/session.h"
#include "host/sdk/symbol_reports.h"
#include "host/os/code_page.h"
#include "pagehost/plugin_action.h"
#include "pagehost/prefs_snapshot.h"
#include "pagehost/verify_loader.h"

namespace pagehost {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

// Splits at the first separator, so "4x10" gives 4 and 10; a second separator would stay in the
// text handed over for b. A missing separator returns false before a or b is touched.
bool ReadPair(const std::string& text, char separator, double* a, double* b) {
  const size_t at = text.find(separator);
  return at != std::string::npos && ParseNumber(text.substr(0, at), a) && ParseNumber(text.substr(at + 1), b);
}

// The serial wizard's grid settings (millimetres) from the plug-in's preferences file, or their
// defaults when the file does not hold them.
struct WizardGrid {
  double offset_h = 10, offset_v = 10, interval_h = 5, interval_v = 5;
};

// A missing file is no error: the first getline fails and the defaults come back. When a key
// occurs twice, the later line wins.
WizardGrid ReadWizardGrid(const std::string& product) {
  WizardGrid g;
  std::ifstream in(pm::GetDocumentsFolder() + "/Adobe/Indesign/Prefs/" + product + ".ini", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    // Spaces are dropped from the key alone, so "WIZ_QMK_OFFSET_H = 12" matches as well as the
    // form without spaces.
    key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
    // atof skips leading blanks and gives 0 for text that is no number, so a key present with an
    // empty value sets 0 and does not keep the default.
    const double value = std::atof(line.c_str() + eq + 1);
    if (key == "WIZ_QMK_OFFSET_H") g.offset_h = value;
    else if (key == "WIZ_QMK_OFFSET_V") g.offset_v = value;
    else if (key == "WIZ_QMK_INTERVAL_H") g.interval_h = value;
    else if (key == "WIZ_QMK_INTERVAL_V") g.interval_v = value;
  }
  return g;
}

std::string Millimetres(double points) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", points / kPointsPerMm);
  return buf;
}

}  // namespace

// Expects the command word in args[0] and the list file in args[1]. Options may come in any order,
// so rules about combinations wait until the loop is done. The request is filled along the way and
// is incomplete when the status is not kExitOk.
int ParseMergeRequest(const std::vector<std::string>& args, MergeRequest* r,
                      const std::function<bool(const std::string&)>& is_plugin_option,
                      const std::function<bool(const std::string&, const std::string&, std::string*)>& read_plugin_option) {
  if (args.size() < 2 || args[1].rfind("--", 0) == 0) return UsageError("merge needs a list file (.csv, .tsv or .xlsx)");
  r->file = args[1];
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--skip-bad") {
      r->skip_bad = true;
      continue;
    }
    // The first bare word without '=' becomes the wizard action; bare words after it must be
    // fields. A field in front of the action is refused, because the action is still empty then.
    if (name.rfind("--", 0) != 0) {
      if (r->action.empty() && name.find('=') == std::string::npos) {
        r->action = name;
        continue;
      }
      const size_t eq = name.find('=');
      if (r->action.empty() || eq == std::string::npos || eq == 0)
        return UsageError("merge: '" + name + "': expected an option, or after an action its NAME=TEMPLATE fields");
      // The split is at the first '=', so a template may itself contain '='. Repeated names are
      // kept as separate fields in the order given.
      r->fields.emplace_back(name.substr(0, eq), name.substr(eq + 1));
      continue;
    }
    // From here on an option takes the next argument as its value, whatever that looks like, even
    // when it begins with "--".
    if (i + 1 >= args.size()) return UsageError(name + " needs a value");
    const std::string& v = args[++i];
    if (name == "--column") {
      r->column = v;
      // The flag is kept apart from the text so that an empty value still counts as given in the
      // checks below.
      r->column_given = true;
    } else if (name == "--template") {
      r->data_template = v;
      r->data_template_given = true;
    } else if (name == "--option-template") {
      r->option_template = v;
      r->option_template_given = true;
    } else if (name == "--header") {
      if (v != "yes" && v != "no") return UsageError("--header '" + v + "': expected yes or no");
      r->header = v == "yes";
    } else if (name == "--encoding") {
      if (!ParseListEncoding(v, &r->encoding)) return UsageError("--encoding '" + v + "': expected auto, utf-8 or cp932");
    } else if (name == "--each") {
      if (v.empty() || pm::FormatForPath(v) == pm::OutputFormat::kUnknown)
        return UsageError("--each '" + v + "': the pattern must end in .pdf, .svg, .eps or .png");
      r->each = v;
    } else if (name == "--manifest") {
      if (v.empty()) return UsageError("--manifest needs a file name");
      r->manifest = v;
    } else if (name == "--grid") {
      double c = 0, rows = 0;
      // "3x8" means 3 columns and 8 rows. The floor comparison refuses fractions and also NaN,
      // which is unequal to itself. The limit of 1000 keeps the int casts in range and a page at
      // no more than 1,000,000 cells.
      if (!ReadPair(v, 'x', &c, &rows) || c < 1 || rows < 1 || c != std::floor(c) || rows != std::floor(rows) ||
          c > 1000 || rows > 1000)
        return UsageError("--grid '" + v + "': expected COLSxROWS, whole numbers from 1 to 1000");
      r->grid.cells_given = true;
      r->grid.columns = int(c);
      r->grid.rows = int(rows);
    } else if (name == "--pitch") {
      // Written as !(x > 0) so that NaN is refused too; x <= 0 would let it through.
      if (!ReadPair(v, 'x', &r->grid.pitch_w, &r->grid.pitch_h) || !(r->grid.pitch_w > 0) || !(r->grid.pitch_h > 0))
        return UsageError("--pitch '" + v + "': expected WxH in millimetres, each above 0");
      r->grid.pitch_given = true;
    } else if (name == "--origin") {
      // No range check here: a negative origin is accepted and starts the grid outside the page's
      // top-left corner.
      if (!ReadPair(v, ',', &r->grid.origin_x, &r->grid.origin_y))
        return UsageError("--origin '" + v + "': expected X,Y in millimetres from the page's top-left corner");
      r->grid.origin_given = true;
    } else if (is_plugin_option(name)) {
      // The plug-in's reader is asked after the names above, so a merge option wins over a plug-in
      // option of the same name.
      std::string error;
      if (!read_plugin_option(name, v, &error)) return UsageError(error);
    } else {
      return UsageError("merge: unknown option '" + name + "'");
    }
  }
  if (r->column_given && r->data_template_given) return UsageError("merge: give --column or --template, not both");
  if (!r->action.empty() && (r->column_given || r->data_template_given || r->option_template_given))
    return UsageError("merge: a wizard merge fills the wizard's fields (NAME=TEMPLATE), not --column or --template");
  // An action alone is not enough: without fields, each row would run the wizard with the same
  // input.
  if (!r->action.empty() && r->fields.empty())
    return UsageError("merge " + r->action + ": give the wizard's fields as NAME=TEMPLATE, e.g. WIZ_JAN_ISBN_PRICE={price}");
  if (!r->each.empty() && (r->grid.cells_given || r->grid.pitch_given || r->grid.origin_given))
    return UsageError("merge: --each writes one file per row; --grid, --pitch and --origin place on pages");
  if ((r->grid.pitch_given || r->grid.origin_given) && !r->grid.cells_given)
    return UsageError("merge: --pitch and --origin go with --grid COLSxROWS");
  return kExitOk;
}

int LoadMergeList(const MergeRequest& request, MergeList* list) {
  // Binary mode hands the bytes on unchanged, which the .xlsx container and the detection of the
  // text encoding depend on.
  std::ifstream in(request.file, std::ios::binary);
  if (!in) return Failure("merge: cannot read '" + request.file + "'");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::string error;
  if (!ReadMergeList(bytes.str(), request.file, request.encoding, request.header, list, &error))
    return Failure("merge: " + request.file + ": " + error);
  // A header of digits is most likely the first row of data: say what became of it.
  for (const std::string& name : list->header)
    if (name.size() >= 4 && name.find_first_not_of("0123456789") == std::string::npos) {
      // A warning only; the merge goes on. A header cell such as "4901234" triggers it, "123" is
      // too short, and the first match is enough.
      std::fprintf(stderr, "pagehost: merge: row 1 is read as the header ('%s', ...) and is not placed; give "
                           "--header no when it is data\n", name.c_str());
      break;
    }
  return kExitOk;
}

// Picks the source of the data text in this order: the template, the named column, then the sole
// column of a one-column list. With several columns and no choice it refuses, as a guess could
// encode the wrong column. `option` is written only when its template was given.
int CompileMergeTemplates(const MergeRequest& request, const MergeList& list, MergeTemplate* data,
                          MergeTemplate* option, bool* has_option) {
  std::string error;
  if (request.data_template_given) {
    if (!CompileTemplate(request.data_template, list, false, data, &error)) return UsageError("--template " + error);
  } else if (request.column_given) {
    const int column = FindColumn(list, request.column, &error);
    if (column < 0) return UsageError("--column: " + error);
    *data = ColumnTemplate(column);
  } else if (list.columns == 1) {
    *data = ColumnTemplate(0);
  } else {
    return UsageError("merge: the list has " + std::to_string(list.columns) +
                      " columns: name the data's column (--column NAME|N) or write a --template");
  }
  *has_option = request.option_template_given;
  if (*has_option && !CompileTemplate(request.option_template, list, false, option, &error))
    return UsageError("--option-template " + error);
  return kExitOk;
}

std::string RefusalLine(const MergeRefusal& r) {
  std::string value;
  // Line breaks in a cell are shown as \n and \r so that the message stays on one line.
  for (char c : r.value) value += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
  return "row " + std::to_string(r.row) + ", " + r.column + ", value '" + value + "': " + r.reason;
}

// With a `result` the caller shows the refusals itself and nothing is printed. Either way the
// status decides whether placing may start: with 3 of 10 rows refused it is kExitFailed, or
// kExitOk under --skip-bad, where the other 7 go on.
int ReportRefusals(const std::vector<MergeRefusal>& refusals, const MergeRequest& request, size_t total,
                   MergeResult* result) {
  if (result) {
    result->refusals = refusals;
    return refusals.empty() || request.skip_bad ? kExitOk : kExitFailed;
  }
  for (const MergeRefusal& r : refusals) std::fprintf(stderr, "pagehost: %s\n", RefusalLine(r).c_str());
  if (refusals.empty()) return kExitOk;
  if (!request.skip_bad) {
    std::fprintf(stderr, "pagehost: merge: %zu of %zu rows refused; nothing written (--skip-bad places the others)\n",
                 refusals.size(), total);
    return kExitFailed;
  }
  std::fprintf(stderr, "pagehost: merge: %zu of %zu rows refused and left out\n", refusals.size(), total);
  return kExitOk;
}

// Stops at the first such cell and fills column, value and reason; the row number is left to the
// caller. When it returns false the refusal is untouched, and callers rely on this because a
// non-empty reason is their mark of a refused row.
bool FindExponentCell(const MergeTemplate& t, const MergeList& list, const ListRow& row, MergeRefusal* refusal) {
  for (int column : t.columns) {
    const std::string& v = Cell(row, column);
    if (!IsExponentForm(v)) continue;
    refusal->column = "column " + ColumnLabel(list, column);
    refusal->value = v;
    refusal->reason = "a number in exponent form: the spreadsheet rounded it; format the column as text and save the "
                      "list again";
    return true;
  }
  return false;
}

// Works in points: the box comes in as points and the settings are converted. A cell is either the
// --pitch cell or the box itself, and the returned coordinates are centres, hence the insets.
bool LayOutGrid(Context& ctx, const MergeGrid& grid, const std::string& product, double box_w, double box_h,
                size_t count, std::vector<MergeCell>* cells, std::string* error) {
  const double page_w = ctx.document->PageWidth(), page_h = ctx.document->PageHeight();
  double origin_x, origin_y, step_x, step_y, inset_x, inset_y;
  int columns, rows;
  if (grid.cells_given) {
    // Settings not given on the command line are filled in one by one, so --origin can be combined
    // with the wizard's intervals.
    const WizardGrid wizard = ReadWizardGrid(product);
    origin_x = (grid.origin_given ? grid.origin_x : wizard.offset_h) * kPointsPerMm;
    origin_y = (grid.origin_given ? grid.origin_y : wizard.offset_v) * kPointsPerMm;
    step_x = grid.pitch_given ? grid.pitch_w * kPointsPerMm : box_w + wizard.interval_h * kPointsPerMm;
    step_y = grid.pitch_given ? grid.pitch_h * kPointsPerMm : box_h + wizard.interval_v * kPointsPerMm;
    // The small tolerance lets a box exactly as large as the pitch pass despite rounding in the
    // conversion.
    if (grid.pitch_given && (box_w > step_x + 1e-6 || box_h > step_y + 1e-6)) {
      *error = "a symbol's box (" + Millimetres(box_w) + " x " + Millimetres(box_h) + " mm) is larger than the --pitch cell";
      return false;
    }
    // With a pitch the symbol is centred in its cell: a 40 mm box in a 50 mm pitch has 5 mm free
    // on both sides. Without one the cell is the box, and the gap follows it.
    inset_x = grid.pitch_given ? step_x / 2 : box_w / 2;
    inset_y = grid.pitch_given ? step_y / 2 : box_h / 2;
    columns = grid.columns;
    rows = grid.rows;
  } else {
    // The serial batch's rule: boxes left to right while one ends inside the page, rows downwards
    // the same way, then the next page.
    const WizardGrid g = ReadWizardGrid(product);
    origin_x = g.offset_h * kPointsPerMm;
    origin_y = g.offset_v * kPointsPerMm;
    step_x = box_w + g.interval_h * kPointsPerMm;
    step_y = box_h + g.interval_v * kPointsPerMm;
    inset_x = box_w / 2;
    inset_y = box_h / 2;
    // On a 210 mm page with offset 10, box 40 and interval 5: (210 - 10 - 40) / 45 is 3.55,
    // rounded down to 3, plus the first box makes 4. The 1e-9 keeps an exact fit from losing a
    // column to rounding. The minimum of 1 keeps per_page above zero for the division below, so an
    // oversized box gets a page to itself.
    columns = std::max(1, int(std::floor((page_w - origin_x - box_w) / step_x + 1e-9)) + 1);
    rows = std::max(1, int(std::floor((page_h - origin_y - box_h) / step_y + 1e-9)) + 1);
  }
  const size_t per_page = size_t(columns) * size_t(rows);
  // Rounds up: 25 rows at 12 per page need (25 + 11) / 12 = 3 pages.
  const size_t pages = count == 0 ? 1 : (count + per_page - 1) / per_page;
  // Checked before a page is added, and it keeps the cast to int32_t below in range.
  if (pages > 100000) {
    *error = std::to_string(pages) + " pages needed; at most 100000";
    return false;
  }
  // From the current page on, with as many pages added (in the merge's undo step) as the rows need.
  const int32_t first = std::max<int32_t>(0, ctx.document->GetCurrentPage());
  IDataBase* db = ctx.document->GetDataBase();
  while (ctx.document->PageCount() < first + int32_t(pages)) {
    const ICommandPtr command = CmdUtils::CreateCommand(kNewPageCmdBoss);
    if (!command) break;
    command->SetParent(UIDRef(db, db->GetRootUID()));
    const int32_t before = ctx.document->PageCount();
    // The count is compared as well as the status: a command that reports success without adding a
    // page would otherwise keep this loop running for ever.
    if (CmdUtils::ProcessCommand(command) != kSuccess || ctx.document->PageCount() == before) {
      *error = "no page could be added to the document";
      return false;
    }
  }
  cells->clear();
  cells->reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // Cells fill row by row. With 3 columns and 2 rows, i = 7 falls on the second page used,
    // on_page 1, so column 1 and row 0, counted from zero.
    const int page = first + int(i / per_page);
    const size_t on_page = i % per_page;
    // Bounds are read per page because pages lie at different places on the pasteboard.
    const PMRect bounds = ctx.document->PageBoundsOnPasteboard(page);
    MergeCell cell;
    cell.page = page;
    cell.x = bounds.Left() + origin_x + double(on_page % size_t(columns)) * step_x + inset_x;
    cell.y = bounds.Top() + origin_y + double(on_page / size_t(columns)) * step_y + inset_y;
    cells->push_back(cell);
  }
  return true;
}

std::string ManifestText(const std::vector<ManifestLine>& lines) {
  std::string text = "row,file,data,verification\r\n";
  for (const ManifestLine& l : lines)
    text += std::to_string(l.row) + "," + CsvField(l.file) + "," + CsvField(l.data) + "," + CsvField(l.result) + "\r\n";
  return text;
}

bool WriteManifest(const std::string& path, const std::vector<ManifestLine>& lines, std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << ManifestText(lines);
  out.close();
  // One test covers opening, writing and closing: a failed open leaves the stream in a failed
  // state, and the close before it flushes, so a full disk shows up here.
  if (!out) {
    *error = "--manifest '" + path + "': cannot be written";
    return false;
  }
  return true;
}

// `taken` remembers the names handed out, so one set has to serve the whole merge.
std::string EachFileName(const MergeTemplate& pattern, const ListRow& row, std::unordered_set<std::string>* taken) {
  return UniqueFileName(ExpandTemplate(pattern, row, SafeFileNamePart), taken);
}

namespace {

std::string VerdictText(const SymbolCheck& check) {
  switch (check.verdict) {
    case Verdict::kVerified: return "verified";
    case Verdict::kNotVerifiable: return "not verifiable";
    // An empty reading is reported as "nothing", without quotes, to set it apart from text that
    // was read.
    case Verdict::kMismatch: return "MISMATCH: read " + (check.read.empty() ? std::string("nothing") : "'" + check.read + "'");
    case Verdict::kInvalid: return "INVALID: " + check.problem;
  }
  return "";
}

}  // namespace

// The manifest begins with the refused rows, gains a line per row handled, and is sorted at the
// end. `place` must return the drawn group, and a null group ends the merge with a failure.
// `result` may be null and is filled only on the way out through the end of the function.
int PlaceMergeRows(Context& ctx, const MergeRequest& request, const MergeList& list, const MergePlugIn& plugin,
                   const std::vector<MergeRow>& rows, const std::vector<ManifestLine>& refused,
                   const std::function<UIDRef(const MergeRow&, double, double)>& place, MergeResult* result) {
  std::vector<ManifestLine> manifest = refused;
  size_t placed = 0;
  bool cancelled = false;
  std::string error;
  if (!request.each.empty()) {
    if (ctx.out_files != 0)
      return UsageError("merge: --each writes one file per row; --out writes the pages a merge without --each "
                        "places onto: give one or the other");
    MergeTemplate pattern;
    if (!CompileTemplate(request.each, list, true, &pattern, &error)) return UsageError("--each " + error);
    // Stays null without --verify, and the pass loop below uses that to skip the checking pass.
    const VerifyApi* api = nullptr;
    if (ctx.verify && !(api = LoadVerifyApi(&error))) return Failure(error);
    const PMRect page = ctx.document->PageBoundsOnPasteboard(0);
    std::unordered_set<std::string> taken;
    pm::RenderOptions render;
    render.dpi = request.each_dpi > 0 ? request.each_dpi : ctx.dpi;
    // A bad verdict sets this but does not stop the pass, so one run prints the verdict of each
    // bad symbol. "Not verifiable" does not count as bad.
    int status = kExitOk;
    // Under --verify every symbol is read back before any file is written.
    for (int pass = api ? 0 : 1; pass < 2; ++pass) {
      for (size_t i = 0; i < rows.size(); ++i) {
        const MergeRow& r = rows[i];
        const size_t placed_before = ctx.placed.size();
        // The row's symbol lives only until its file is written: its sequence is then undone,
        // which leaves no undo step behind.
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        // The destructor undoes the row at the end of each turn and on the early returns as well.
        // Checking and writing must therefore happen inside this scope, while the symbol still
        // exists.
        struct Undo {
          ICommandSequence* sequence;
          ~Undo() { CmdUtils::AbortCommandSequence(sequence); }
        } undo{sequence};
        const UIDRef group = place(r, page.GetCenter().x, page.GetCenter().y);
        if (group.IsNull()) return Failure("merge: row " + std::to_string(r.row->number) + ": nothing drawn");
        if (pass == 0) {
          std::string result = "not verifiable";
          // back() belongs to this row only if the drawing added an entry; otherwise it would be
          // an earlier symbol or an empty list.
          if (ctx.placed.size() > placed_before) {
            const SymbolCheck check = api->check_symbol(ctx.document, ctx.placed.back());
            result = VerdictText(check);
            std::printf("row %d: %s\n", r.row->number, result.c_str());
            if (check.verdict == Verdict::kMismatch || check.verdict == Verdict::kInvalid) status = kExitUnverified;
          }
          // The file name is still unknown and is filled in by the second pass. Names are not
          // built in this pass, as that would use them up in `taken`.
          manifest.push_back({r.row->number, "", r.data_utf8, result});
        } else {
          const std::string path = EachFileName(pattern, *r.row, &taken);
          render.item = group;
          if (!pm::WriteDocument(ctx.document, path, render, &error)) return Failure(error);
          // The checking pass added exactly one line per row, in order, behind the refused ones:
          // with 2 refused rows, row index 0 is manifest[2]. Sorting before this point would break
          // the match.
          if (api) manifest[refused.size() + i].file = path;
          else manifest.push_back({r.row->number, path, r.data_utf8, ""});
          ++placed;
        }
        // Drops the record of a symbol that is about to be undone.
        ctx.placed.resize(placed_before);
      }
      if (status != kExitOk) {
        std::fprintf(stderr, "pagehost: --verify: a symbol did not read back as its data or breaks its standard; nothing written\n");
        return status;
      }
    }
  } else {
    double box_w = 0, box_h = 0;
    // One grid serves all rows, so the largest width and the largest height set the cell, even if
    // they come from different symbols.
    for (const MergeRow& r : rows) {
      box_w = std::max(box_w, r.width);
      box_h = std::max(box_h, r.height);
    }
    std::vector<MergeCell> cells;
    // Opened before the layout so that added pages and symbols form one undo step; if the layout
    // fails, the abort takes the added pages back too.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    sequence->SetName(plugin.product);
    if (!LayOutGrid(ctx, request.grid, plugin.product, box_w, box_h, rows.size(), &cells, &error)) {
      CmdUtils::AbortCommandSequence(sequence);
      return UsageError("merge: " + error);
    }
    {
      RangeProgressBar bar(PMString(), 0, int32_t(rows.size()));
      for (size_t i = 0; i < rows.size(); ++i) {
        bar.SetPosition(int32_t(i));
        // Cancelling keeps what is placed so far: the sequence is closed as usual, the manifest
        // covers the rows done, and the status is still kExitOk with `cancelled` set.
        if (bar.WasCancelled()) {
          cancelled = true;
          break;
        }
        const UIDRef group = place(rows[i], cells[i].x, cells[i].y);
        if (group.IsNull()) {
          // Ended, not aborted: the symbols placed before this row stay in the document as one
          // undo step.
          CmdUtils::EndCommandSequence(sequence);
          return Failure("merge: row " + std::to_string(rows[i].row->number) + ": nothing drawn");
        }
        // Pages are counted from 0 inside and from 1 in the manifest.
        manifest.push_back({rows[i].row->number, "page " + std::to_string(cells[i].page + 1), rows[i].data_utf8, ""});
        ++placed;
      }
    }
    CmdUtils::EndCommandSequence(sequence);
  }
  // Puts refused rows back among the others: refused row 3 lands between placed rows 2 and 4.
  std::stable_sort(manifest.begin(), manifest.end(), [](const ManifestLine& a, const ManifestLine& b) { return a.row < b.row; });
  // The manifest comes after the placing, so a failure here leaves the symbols or files in place.
  if (!request.manifest.empty() && !WriteManifest(request.manifest, manifest, &error)) return Failure(error);
  if (result) {
    result->manifest = std::move(manifest);
    result->placed = placed;
    result->cancelled = cancelled;
  }
  return kExitOk;
}

namespace {

// Catches the symbol a wizard run places; under --verify passes it on to the log when asked.
class WizardReports : public pm::SymbolReportListener {
 public:
  // A later report replaces an earlier one, so after a run the fields describe the last symbol
  // placed. The text is copied by its length and stays available after the call.
  void SymbolPlaced(const pm::SymbolReport& report) override {
    group = report.group;
    data.assign(report.data, report.data_length);
    if (forward) forward->SymbolPlaced(report);
  }
  UIDRef group;
  std::string data;  // code page 932
  pm::SymbolReportListener* forward = nullptr;
};

// The row's wizard run: the action with its fields, then the main dialog confirmed.
int RunWizardRow(Context& ctx, const MergeRequest& request, const std::string& product,
                 const std::vector<std::pair<std::string, MergeTemplate>>& fields, const ListRow& row,
                 std::string* message) {
  std::vector<std::string> args = {request.action};
  // The template is expanded per row: WIZ_JAN_ISBN_PRICE={price} with a price cell of 1200 becomes
  // WIZ_JAN_ISBN_PRICE=1200.
  for (const auto& [name, field] : fields) args.push_back(name + "=" + ExpandTemplate(field, row));
  args.push_back("--then");
  return RunPlugInActionQuietly(ctx, product, args, message);
}

}  // namespace

// Runs the wizard twice per good row: once in a trial to learn refusals and box sizes, which the
// grid needs before the first symbol can be placed, and once to place. `check_limit` caps the rows
// tried, and `place` false stops after the trial.
int RunWizardMerge(Context& ctx, const MergeRequest& request, const MergeList& list, const MergePlugIn& plugin,
                   MergeResult* result, size_t check_limit, bool place) {
  std::vector<std::pair<std::string, MergeTemplate>> fields;
  for (const auto& [name, text] : request.fields) {
    MergeTemplate t;
    std::string error;
    if (!CompileTemplate(text, list, false, &t, &error)) return UsageError(name + "=" + error);
    fields.emplace_back(name, std::move(t));
  }
  // Each row's run starts from the preferences as they were, and the merge leaves them so.
  PrefsSnapshot prefs;
  prefs.Take();
  std::string prefs_error;
  WizardReports reports;
  pm::SetSymbolReportListener(&reports);
  // The listener is a local object, so it must be unregistered on each way out. Being declared
  // after `reports`, this guard is destroyed first and puts the former log back while `reports`
  // still exists.
  struct Restore {
    Context& ctx;
    ~Restore() { pm::SetSymbolReportListener(ctx.placed_log); }
  } restore_listener{ctx};

  // Every row through the wizard and the main dialog first, in a sequence that is then undone: its
  // refusals and each symbol's box.
  std::vector<MergeRow> rows;
  std::vector<MergeRefusal> refusals;
  std::vector<ManifestLine> refused;
  ICommandSequence* trial = CmdUtils::BeginCommandSequence();
  for (size_t i = 0; i < std::min(check_limit, list.rows.size()); ++i) {
    const ListRow& row = list.rows[i];
    MergeRefusal refusal;
    refusal.row = row.number;
    for (const auto& [name, field] : fields)
      if (FindExponentCell(field, list, row, &refusal)) break;
    std::string message;
    if (refusal.reason.empty()) {
      // Cleared before the run; otherwise a wizard that places nothing would seem to have placed
      // the previous row's symbol.
      reports.group = UIDRef::gNull;
      if (!prefs.Restore(&prefs_error)) return Failure(prefs_error);
      if (RunWizardRow(ctx, request, plugin.product, fields, row, &message) != kExitOk || reports.group.IsNull()) {
        refusal.column = "wizard " + request.action;
        std::string values;
        for (const auto& [name, field] : fields) values += (values.empty() ? "" : " ") + name + "=" + ExpandTemplate(field, row);
        refusal.value = values;
        refusal.reason = message.empty() ? "nothing placed" : message;
      }
    }
    if (!refusal.reason.empty()) {
      refused.push_back({row.number, "", refusal.value, "refused: " + refusal.reason});
      refusals.push_back(std::move(refusal));
      continue;
    }
    MergeRow r;
    // Points into the list, so the list must outlive `rows` and its row vector must not change.
    r.row = &row;
    r.data = reports.data;
    r.data_utf8 = pm::Utf8FromCodePage932(reports.data);
    // Measured while the trial is still open, since the abort below removes the symbol.
    const PMRect box = pm::BoundsOnPasteboard(reports.group);
    r.width = box.Width();
    r.height = box.Height();
    rows.push_back(std::move(r));
  }
  CmdUtils::AbortCommandSequence(trial);
  if (!prefs.Restore(&prefs_error)) return Failure(prefs_error);
  if (!place) {
    // A check-only call reports refusals and accepted rows through `result` and returns kExitOk
    // even when rows were refused.
    if (result) {
      result->refusals = refusals;
      for (const MergeRow& r : rows) result->manifest.push_back({r.row->number, "", r.data_utf8, ""});
    }
    return kExitOk;
  }
  if (const int status = ReportRefusals(refusals, request, list.rows.size(), result); status != kExitOk) return status;

  // Each symbol centred in a stand-in item of its box at its place: the wizard's symbol goes to the
  // middle of the selection.
  reports.forward = ctx.placed_log;
  std::string failure;
  const int status = PlaceMergeRows(ctx, request, list, plugin, rows, refused, [&](const MergeRow& r, double x, double y) {
    const UIDRef layer = ctx.document->GetActiveLayer();
    // Built around the centre: a 40 x 20 box at (100, 100) spans 80 to 120 across and 90 to 110
    // down.
    const UIDRef frame = pm::NewRectangle(layer, PMRect(x - r.width / 2, y - r.height / 2, x + r.width / 2, y + r.height / 2));
    ctx.document->SetSelection(UIDList(frame));
    reports.group = UIDRef::gNull;
    std::string message;
    // The preferences are restored first, and the wizard is not run if that fails. The group is
    // cleared on failure because a symbol may have been reported before the run went wrong;
    // PlaceMergeRows then sees null and stops.
    if (!prefs.Restore(&prefs_error) || RunWizardRow(ctx, request, plugin.product, fields, *r.row, &message) != kExitOk)
      reports.group = UIDRef::gNull;
    ctx.document->ClearSelection();
    pm::DeleteItems(UIDList(frame));
    return reports.group;
  }, result);
  // The last row's run may have changed the preferences again, so they are put back once more,
  // whatever the placing status was.
  if (!prefs.Restore(&prefs_error)) return Failure(prefs_error);
  return status;
}

}  // namespace pagehost
