// pagehost Quillmark|Moirette-LT merge FILE ...: one symbol per row of a list, through the
// plug-in's utility object (a column or template as the data text) or one of its wizards (an
// ACTION with NAME=TEMPLATE fields), placed on a grid of the document's pages or written one file
// per row. Every row is checked before anything is placed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/sdk/page_model.h"
#include "pagehost/app.h"
#include "pagehost/merge_list.h"
#include "pagehost/symbol_command.h"

namespace pagehost {

// The grid the symbols are placed on, in millimetres; what is not given comes from the serial
// wizard's grid settings (offsets from the page's top-left corner and gaps between boxes).
struct MergeGrid {
  bool cells_given = false;
  int columns = 0, rows = 0;  // --grid COLSxROWS per page
  bool pitch_given = false;
  double pitch_w = 0, pitch_h = 0;  // --pitch WxH: from one cell's corner to the next
  bool origin_given = false;
  double origin_x = 0, origin_y = 0;  // --origin X,Y: the first cell's top-left corner
};

struct MergeRequest {
  std::string file;
  std::string column;
  bool column_given = false;
  std::string data_template, option_template;
  bool data_template_given = false, option_template_given = false;
  bool header = true;
  ListEncoding encoding = ListEncoding::kAuto;
  std::string each, manifest;
  double each_dpi = 0;  // PNG files of --each: 0 for the global --dpi
  bool skip_bad = false;
  MergeGrid grid;
  std::string action;                                        // a wizard of the plug-in
  std::vector<std::pair<std::string, std::string>> fields;   // its NAME=TEMPLATE inputs
};

// One row ready to place: its texts in code page 932 and its measured box (points).
struct MergeRow {
  const ListRow* row = nullptr;
  std::string data, option;  // code page 932
  std::string data_utf8;
  double width = 0, height = 0;
};

// What the plug-in's half of the command tells the shared half.
struct MergePlugIn {
  std::string product;
  size_t max_data_bytes = 255;
  size_t max_option_bytes = 255;
  std::vector<CheckRefusal> refusals;
};

// Reads "merge FILE [options]"; a plug-in option (`is_plugin_option(name)`) is handed to
// `read_plugin_option(name, value, error)`. kExitOk or the usage error's status.
int ParseMergeRequest(const std::vector<std::string>& args, MergeRequest* request,
                      const std::function<bool(const std::string&)>& is_plugin_option,
                      const std::function<bool(const std::string&, const std::string&, std::string*)>& read_plugin_option);

// Reads the list file; kExitOk or the failure's status (message printed).
int LoadMergeList(const MergeRequest& request, MergeList* list);

// The data and option templates of the request, against the list's columns.
int CompileMergeTemplates(const MergeRequest& request, const MergeList& list, MergeTemplate* data,
                          MergeTemplate* option, bool* has_option);

// A refused row's message: row, column, value, reason.
struct MergeRefusal {
  int row = 0;
  std::string column, value, reason;
};
std::string RefusalLine(const MergeRefusal& r);

// The cell of the row the template reads that a spreadsheet wrote in exponent form, if any.
bool FindExponentCell(const MergeTemplate& t, const MergeList& list, const ListRow& row, MergeRefusal* refusal);

// Where each placed symbol's centre goes: pages of the front document from its current page on, and
// points on the pasteboard. The pages the rows need are added to the document (inside the open
// command sequence). false with `error` when the grid cannot hold a symbol of that box.
struct MergeCell {
  int page = 0;
  double x = 0, y = 0;
};
bool LayOutGrid(Context& ctx, const MergeGrid& grid, const std::string& product, double box_w, double box_h,
                size_t count, std::vector<MergeCell>* cells, std::string* error);

// --manifest: row, file, data, verification result.
struct ManifestLine {
  int row = 0;
  std::string file, data, result;
};

// What a merge did, for a caller other than the command line (the browser page).
struct MergeResult {
  std::vector<MergeRefusal> refusals;
  std::vector<ManifestLine> manifest;  // every row, in list order
  size_t placed = 0;
  bool cancelled = false;
};

// The rows checked: those ready to place and those refused.
struct MergeChecked {
  MergeTemplate data, option;
  bool has_option = false;
  std::vector<MergeRow> rows;
  std::vector<MergeRefusal> refusals;
  std::vector<ManifestLine> refused;
};
std::string ManifestText(const std::vector<ManifestLine>& lines);
bool WriteManifest(const std::string& path, const std::vector<ManifestLine>& lines, std::string* error);

// --each: the output file of a row (pattern fields made safe for a file name, unique).
std::string EachFileName(const MergeTemplate& pattern, const ListRow& row, std::unordered_set<std::string>* taken);

int RunWizardMerge(Context& ctx, const MergeRequest& request, const MergeList& list, const MergePlugIn& plugin,
                   MergeResult* result = nullptr, size_t check_limit = SIZE_MAX, bool place = true);

// Prints the refusals (and copies them into `result`); without --skip-bad returns kExitFailed.
int ReportRefusals(const std::vector<MergeRefusal>& refusals, const MergeRequest& request, size_t total,
                   MergeResult* result);

// Places the checked rows (one command sequence, the grid, a progress bar with cancel) or writes
// one file each; `place(row, x, y)` draws one and returns its group.
int PlaceMergeRows(Context& ctx, const MergeRequest& request, const MergeList& list, const MergePlugIn& plugin,
                   const std::vector<MergeRow>& rows, const std::vector<ManifestLine>& refused,
                   const std::function<UIDRef(const MergeRow&, double, double)>& place, MergeResult* result);

// Checks the first `limit` rows through the utility object (its settings already made).
template <class Utils>
int CheckMergeRows(const MergeRequest& request, const MergeList& list, const MergePlugIn& plugin, Utils* utils,
                   size_t limit, MergeChecked* out) {
  if (const int status = CompileMergeTemplates(request, list, &out->data, &out->option, &out->has_option);
      status != kExitOk)
    return status;
  const MergeTemplate& data = out->data;
  const MergeTemplate& option = out->option;
  const bool has_option = out->has_option;
  const size_t count = std::min(limit, list.rows.size());
  out->rows.reserve(count);
  const bool single_column = data.parts.size() == 1 && data.parts[0].column >= 0;
  for (size_t i = 0; i < count; ++i) {
    const ListRow& row = list.rows[i];
    MergeRow r;
    r.row = &row;
    r.data_utf8 = ExpandTemplate(data, row);
    MergeRefusal refusal;
    refusal.row = row.number;
    refusal.column = single_column ? "column " + ColumnLabel(list, data.parts[0].column) : "template";
    refusal.value = r.data_utf8;
    std::string error;
    if (FindExponentCell(data, list, row, &refusal) || (has_option && FindExponentCell(option, list, row, &refusal))) {
    } else if (!ToCodePage932("data", r.data_utf8, plugin.max_data_bytes, &r.data, &error)) {
      refusal.reason = error;
    } else if (has_option &&
               !ToCodePage932("option text", ExpandTemplate(option, row), plugin.max_option_bytes, &r.option, &error)) {
      refusal.reason = error;
    } else {
      utils->SetDataText(r.data.c_str());
      if (has_option) utils->SetOptionText(r.option.c_str());
      const int code = utils->CheckAndMeasure(&r.width, &r.height);
      if (code != 0) {
        refusal.reason = "check " + std::to_string(code);
        for (const CheckRefusal& known : plugin.refusals)
          if (known.code == code) refusal.reason = known.reason;
        if (code == -1) refusal.reason = "nothing to draw";
        // A GTIN whose leading zero a spreadsheet dropped: the same digits after a 0 are valid.
        if (!r.data.empty() && r.data.find_first_not_of("0123456789") == std::string::npos) {
          double w = 0, h = 0;
          const std::string padded = "0" + r.data;
          utils->SetDataText(padded.c_str());
          if (utils->CheckAndMeasure(&w, &h) == 0)
            refusal.reason += "; one digit short: a leading zero may have been lost (format the column as text)";
        }
      }
    }
    if (refusal.reason.empty()) {
      out->rows.push_back(std::move(r));
    } else {
      out->refused.push_back({row.number, "", r.data_utf8, "refused: " + refusal.reason});
      out->refusals.push_back(std::move(refusal));
    }
  }
  return kExitOk;
}

// Runs the request through the utility object: every row checked, then placed.
template <class Utils>
int RunMergeRows(Context& ctx, const MergeRequest& request, const MergeList& list, const MergePlugIn& plugin,
                 Utils* utils, const std::vector<std::function<void(Utils&)>>& setters, MergeResult* result = nullptr) {
  for (const auto& set : setters) set(*utils);
  MergeChecked checked;
  if (const int status = CheckMergeRows(request, list, plugin, utils, SIZE_MAX, &checked); status != kExitOk)
    return status;
  if (const int status = ReportRefusals(checked.refusals, request, list.rows.size(), result); status != kExitOk)
    return status;
  const bool has_option = checked.has_option;
  return PlaceMergeRows(
      ctx, request, list, plugin, checked.rows, checked.refused,
      [&](const MergeRow& r, double x, double y) {
        utils->SetDataText(r.data.c_str());
        if (has_option) utils->SetOptionText(r.option.c_str());
        UIDRef group;
        utils->CreateSymbol(&group, UIDRef::gNull, x, y, 1.0);
        return group;
      },
      result);
}

// The whole merge command of one plug-in: `find`/`read` are its create options' reader.
template <class Utils, class Find, class Read>
int RunMergeCommand(Context& ctx, const SymbolCommand& command, const MergePlugIn& plugin,
                    const std::vector<std::string>& args, Find find, Read read) {
  SymbolRequest<Utils> symbol;
  MergeRequest request;
  bool option_given = false;
  const int parsed = ParseMergeRequest(
      args, &request, [&](const std::string& name) { return find(name) != nullptr; },
      [&](const std::string& name, const std::string& value, std::string* error) {
        if (name == "--data") {
          *error = "merge: the data comes from the list (--column or --template), not --data";
          return false;
        }
        option_given = option_given || name == "--option";
        return bool(read(*find(name), value, &symbol, error));
      });
  if (parsed != kExitOk) return parsed;
  if (option_given && request.option_template_given)
    return UsageError("merge: give --option or --option-template, not both");
  MergeList list;
  if (const int status = LoadMergeList(request, &list); status != kExitOk) return status;
  if (!request.action.empty()) {
    if (!symbol.setters.empty())
      return UsageError(plugin.product + " merge: a wizard merge takes its settings from the wizard's fields, not "
                                         "from the create options");
    return RunWizardMerge(ctx, request, list, plugin);
  }
  std::unique_ptr<IPMUnknown> object = ctx.plugins ? ctx.plugins->CreateObject(command.utils_object) : nullptr;
  Utils* utils = QueryInterfaceAs<Utils>(object.get(), command.utils_interface);
  if (utils == nullptr) return Failure("the " + plugin.product + " plug-in is not loaded (see --plugins)");
  return RunMergeRows(ctx, request, list, plugin, utils, symbol.setters);
}

// A plug-in's whole command line: "merge ..." through RunMergeCommand, anything else through
// RunSymbolCommand, whose create refuses the same check codes as the merge (`plugin.refusals`).
template <class Utils, class Find, class Read>
int RunPlugInCommand(Context& ctx, const SymbolCommand& command, const MergePlugIn& plugin,
                     const std::vector<std::string>& args, Find find, Read read) {
  if (!args.empty() && args[0] == "merge") return RunMergeCommand<Utils>(ctx, command, plugin, args, find, read);
  return RunSymbolCommand<Utils>(ctx, command, args, find, read, [&](Utils& utils, SymbolRequest<Utils>& request) {
    return RefuseWhatCheckRejects(utils, request, command.product, plugin.refusals);
  });
}

}  // namespace pagehost
