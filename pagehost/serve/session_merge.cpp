// "Merge from a list..." of the browser page: the uploaded list, the merge's first rows checked,
// the rows placed or written one file each into a ZIP archive with the manifest. Everything runs
// on the host thread, through the same merge as the command line's.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "linear/layout/IQuillmarkUtils.h"
#include "pagehost/merge_command.h"
#include "pagehost/merge_loader.h"
#include "pagehost/serve/session.h"
#include "qr/ui/IMoiretteUtils.h"

namespace pagehost::serve {

using nlohmann::json;

namespace {

// Rows checked and shown before placing: the first ones, at once.
constexpr size_t kCheckedRows = 20;
// Rows of one merge placed or written; the list may hold more, which are refused.
constexpr size_t kMaxMergeRows = 100000;
constexpr size_t kMaxZipRows = 5000;
// PNG files of a ZIP: for print and for scanning.
constexpr double kZipDpi = 300;

// ReadRequest hands out the address of this object or of kMoirette, and RunMerge tells the
// plug-ins apart by comparing that address, so a copy of this object would be taken for the other
// plug-in.
const MergePlugIn kQuillmark{"Quillmark", 255, 255,
                             {{kQuillmarkBadLength, "the data text has a length the type does not take"},
                              {kQuillmarkBadCharacter, "the data text has a character the type does not take or a wrong check digit"},
                              {kQuillmarkOutOfRange, "a value is out of range"}}};
const MergePlugIn kMoirette{"Moirette-LT", 8192, 255,
                            {{kMoiretteBadLength, "the data text is empty or longer than 8192 bytes"},
                             {kMoiretteOutOfRange, "a value is out of range"}}};

// Returns false only for a member that is present but not a string. An absent member is no error
// and leaves out and given as they were, so the defaults of MergeRequest stand.
bool Text(const json& merge, const char* name, std::string* out, bool* given = nullptr) {
  if (!merge.contains(name)) return true;
  if (!merge[name].is_string()) return false;
  *out = merge[name].get<std::string>();
  if (given) *given = true;
  return true;
}

// The merge's description into a request; empty when it reads, else what is wrong.
std::string ReadRequest(const json& merge, MergeRequest* r, const MergePlugIn** plugin, int* type) {
  // A member outside this list stops the merge, so a misspelt "colum" is reported instead of being
  // passed over. "pattern" is accepted though only ZipMerge uses it, so the same description can
  // be checked, placed or zipped.
  static const char* const kKnown[] = {"plugin", "column", "template", "option_template", "type", "action",
                                       "fields", "skip_bad", "pattern"};
  if (!merge.is_object()) return "the merge must be a JSON object";
  for (const auto& member : merge.items())
    if (std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return member.key() == k; }) ==
        std::end(kKnown))
      return "unknown member '" + member.key() + "' of the merge";
  const std::string product = merge.value("plugin", "");
  *plugin = product == "Quillmark" ? &kQuillmark : product == "Moirette-LT" ? &kMoirette : nullptr;
  if (!*plugin) return "plugin must be Quillmark or Moirette-LT";
  if (!Text(merge, "column", &r->column, &r->column_given) ||
      !Text(merge, "template", &r->data_template, &r->data_template_given) ||
      !Text(merge, "option_template", &r->option_template, &r->option_template_given) ||
      !Text(merge, "action", &r->action))
    return "column, template, option_template and action must be strings";
  // An empty string counts as not given. With column "" and template "{Name}" only the template
  // remains, and the test for both further down lets the merge through.
  if (r->column_given && r->column.empty()) r->column_given = false;
  if (r->data_template_given && r->data_template.empty()) r->data_template_given = false;
  if (r->option_template_given && r->option_template.empty()) r->option_template_given = false;
  *type = -1;
  // The type stays -1 when absent, because 0 is a valid number; RunMerge calls SetSymbologyType
  // only from 0 up. The integer test comes before the conversion, so 3.0 or "3" is refused rather
  // than converted.
  if (merge.contains("type")) {
    if (!merge["type"].is_number_integer() || merge["type"].get<int>() < 0 || merge["type"].get<int>() > 25)
      return "type must be a symbology number from 0 to 25";
    if (*plugin != &kQuillmark) return "type is Quillmark's";
    *type = merge["type"].get<int>();
  }
  if (merge.contains("skip_bad")) {
    if (!merge["skip_bad"].is_boolean()) return "skip_bad must be true or false";
    r->skip_bad = merge["skip_bad"].get<bool>();
  }
  if (merge.contains("fields")) {
    if (!merge["fields"].is_object()) return "fields must be an object of NAME: TEMPLATE";
    for (const auto& f : merge["fields"].items()) {
      if (!f.value().is_string() || f.key().empty()) return "fields must be an object of NAME: TEMPLATE";
      // A field with an empty template is left out, so a wizard merge whose templates are all
      // empty ends with no fields and is refused below.
      if (!f.value().get<std::string>().empty()) r->fields.emplace_back(f.key(), f.value().get<std::string>());
    }
  }
  if (!r->action.empty()) {
    if (r->fields.empty()) return "a wizard merge needs at least one field with a template";
    if (r->column_given || r->data_template_given || r->option_template_given)
      return "a wizard merge fills the wizard's fields, not a column or template";
  } else if (r->column_given && r->data_template_given) {
    return "give a column or a template, not both";
  }
  return "";
}

// Joins accepted and refused rows in one table in list order, cut to limit. With rows 1 and 3 in
// the manifest and row 2 refused, the statuses read ok, refused, ok.
json RowsJson(const MergeResult& result, size_t limit) {
  struct Line {
    int row;
    std::string data, status, reason;
  };
  std::vector<Line> lines;
  // Manifest lines that begin with "refused: " are skipped, since the refusals supply those rows
  // with their reason; taking both would show a row twice.
  for (const ManifestLine& m : result.manifest)
    if (m.result.rfind("refused: ", 0) != 0) lines.push_back({m.row, m.data, "ok", ""});
  for (const MergeRefusal& r : result.refusals) lines.push_back({r.row, r.value, "refused", RefusalLine(r)});
  // Sorting has to come before the cut to limit; otherwise the refusals, appended last, could drop
  // off the end even when they stand early in the list.
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.row < b.row; });
  json rows = json::array();
  for (size_t i = 0; i < lines.size() && i < limit; ++i)
    rows.push_back({{"row", lines[i].row}, {"data", lines[i].data}, {"status", lines[i].status}, {"reason", lines[i].reason}});
  return rows;
}

}  // namespace

// Reads into a local list and moves it into the session only on success, so a failed upload leaves
// the earlier list and name in use. RunMerge refuses to run until merge_list_read_ is set here.
Outcome Session::ReadMergeList(const std::string& name, const std::string& bytes, const std::string& encoding,
                               bool header, json* answer) {
  if (Busy()) return Outcome::Refused(409, "a dialog is open: close it first");
  ListEncoding chosen;
  if (!ParseListEncoding(encoding, &chosen)) return Outcome::Refused(400, "encoding must be auto, utf-8 or cp932");
  MergeList list;
  std::string error;
  if (!pagehost::ReadMergeList(bytes, name, chosen, header, &list, &error))
    return Outcome::Refused(400, name + ": " + error);
  merge_list_ = std::move(list);
  merge_list_name_ = name;
  merge_list_read_ = true;
  json columns = json::array();
  // The header can be shorter than the column count or have blank cells. Such a column goes by its
  // position from 1, so a header of Name, blank, Price gives "Name", "2", "Price".
  for (size_t i = 0; i < merge_list_.columns; ++i)
    columns.push_back(i < merge_list_.header.size() && !merge_list_.header[i].empty() ? merge_list_.header[i]
                                                                                       : std::to_string(i + 1));
  json first = json::array();
  for (size_t i = 0; i < merge_list_.rows.size() && i < 5; ++i)
    first.push_back({{"row", merge_list_.rows[i].number}, {"cells", merge_list_.rows[i].cells}});
  *answer = {{"name", name}, {"encoding", merge_list_.encoding}, {"columns", columns},
             {"rows", merge_list_.rows.size()}, {"first", first}};
  return Outcome::Ok();
}

// CheckMerge, PlaceMerge and ZipMerge all run through here. The answer is filled before the status
// is judged, so a failed merge still carries its refused rows; the early refusals, from an open
// dialog to too many rows, leave it untouched.
Outcome Session::RunMerge(const json& merge, MergeMode mode, const std::string& each, json* answer,
                          MergeResult* result) {
  if (Busy()) return Outcome::Refused(409, "a dialog is open: close it first");
  if (!merge_list_read_) return Outcome::Refused(400, "no list: upload one first");
  MergeRequest request;
  const MergePlugIn* plugin = nullptr;
  int type = -1;
  if (const std::string error = ReadRequest(merge, &request, &plugin, &type); !error.empty())
    return Outcome::Refused(400, error);
  const size_t limit = mode == MergeMode::kFiles ? kMaxZipRows : kMaxMergeRows;
  // The whole list counts, and a list over the limit is refused, not cut: 5001 rows can be placed
  // but not zipped. A check is exempt because it is given kCheckedRows as its own limit.
  if (mode != MergeMode::kCheck && merge_list_.rows.size() > limit)
    return Outcome::Refused(400, "the list has " + std::to_string(merge_list_.rows.size()) + " rows; at most " +
                                     std::to_string(limit) + (mode == MergeMode::kFiles ? " files" : "") + " a merge");
  request.each = each;
  request.each_dpi = kZipDpi;
  std::string messages;
  // Messages go to this local string until CaptureMessages(nullptr) below. A return between the
  // two calls would leave the capture pointing at a destroyed string, so failures in between only
  // set status.
  CaptureMessages(&messages);
  int status = kExitOk;
  const size_t check_limit = mode == MergeMode::kCheck ? kCheckedRows : SIZE_MAX;
  if (!request.action.empty()) {
    status = RunWizardMerge(context_, request, merge_list_, *plugin, result, check_limit, mode != MergeMode::kCheck);
  } else {
    const bool linear = plugin == &kQuillmark;
    std::unique_ptr<IPMUnknown> object =
        context_.plugins ? context_.plugins->CreateObject(linear ? kQuillmarkUtilsImpl : kMoiretteUtilsImpl) : nullptr;
    if (linear) {
      auto* utils = QueryInterfaceAs<IQuillmarkUtils>(object.get(), IID_IQUILLMARKUTILS);
      if (!utils) status = Failure("the Quillmark plug-in is not loaded");
      else if (type >= 0) utils->SetSymbologyType(type);
      if (utils && mode == MergeMode::kCheck) {
        MergeChecked checked;
        status = CheckMergeRows(request, merge_list_, *plugin, utils, check_limit, &checked);
        result->refusals = checked.refusals;
        for (const MergeRow& r : checked.rows) result->manifest.push_back({r.row->number, "", r.data_utf8, ""});
      } else if (utils) {
        status = RunMergeRows<IQuillmarkUtils>(context_, request, merge_list_, *plugin, utils, {}, result);
      }
    } else {
      auto* utils = QueryInterfaceAs<IMoiretteUtils>(object.get(), IID_IMOIRETTEUTILS);
      if (!utils) {
        status = Failure("the Moirette-LT plug-in is not loaded");
      } else if (mode == MergeMode::kCheck) {
        MergeChecked checked;
        status = CheckMergeRows(request, merge_list_, *plugin, utils, check_limit, &checked);
        result->refusals = checked.refusals;
        for (const MergeRow& r : checked.rows) result->manifest.push_back({r.row->number, "", r.data_utf8, ""});
      } else {
        status = RunMergeRows<IMoiretteUtils>(context_, request, merge_list_, *plugin, utils, {}, result);
      }
    }
  }
  CaptureMessages(nullptr);
  if (mode == MergeMode::kPlace) PublishDocument();
  json refused = json::array();
  for (const MergeRefusal& r : result->refusals) refused.push_back(RefusalLine(r));
  *answer = {{"total", merge_list_.rows.size()},
             {"checked", mode == MergeMode::kCheck ? std::min(check_limit, merge_list_.rows.size()) : merge_list_.rows.size()},
             {"rows", RowsJson(*result, kCheckedRows)},
             {"refused", refused},
             {"placed", result->placed},
             {"cancelled", result->cancelled}};
  // A kExitFailed with no message but with refusals is kept out of here and gets the row count
  // below, such as "3 of 40 rows refused". Any other failure reports the captured messages, or a
  // general text when there are none.
  if (status != kExitOk && !(status == kExitFailed && messages.empty() && !result->refusals.empty()))
    return Outcome::Refused(400, messages.empty() ? "the merge failed" : messages);
  if (status != kExitOk)
    return Outcome::Refused(400, std::to_string(result->refusals.size()) + " of " +
                                     std::to_string(merge_list_.rows.size()) +
                                     " rows refused; nothing placed (leave out the refused rows to place the others)");
  return Outcome::Ok();
}

Outcome Session::CheckMerge(const json& merge, json* answer) {
  MergeResult result;
  return RunMerge(merge, MergeMode::kCheck, "", answer, &result);
}

Outcome Session::PlaceMerge(const json& merge, json* answer) {
  MergeResult result;
  IDocument* before = pm::GetFrontDocument();
  const int32_t steps = before != nullptr ? before->GetDataBase()->UndoStepCount() : 0;
  Outcome outcome = RunMerge(merge, MergeMode::kPlace, "", answer, &result);
  // The downloads are named after what placed the document's symbols: "Quillmark-merge".
  IDocument* after = pm::GetFrontDocument();
  // Success alone does not show that symbols were placed, so the front document must be a new one
  // or its undo count must have grown since before RunMerge, say from 4 to 5. Otherwise the old
  // name stays.
  if (outcome.status == 200 && after != nullptr && (after != before || after->GetDataBase()->UndoStepCount() > steps) &&
      merge.is_object() && merge.contains("plugin") && merge["plugin"].is_string()) {
    const std::string plugin = merge["plugin"];
    if (plugin == "Quillmark" || plugin == "Moirette-LT") {
      // RunMerge has already published the document under its earlier name, so it is published
      // again once the name has changed.
      document_name_ = plugin + "-merge";
      PublishDocument();
    }
  }
  return outcome;
}

// Has RunMerge write the rows as files into a new scratch folder, then packs them with the
// manifest. The archive is made only after a successful merge, but the folder is removed after a
// refused one too.
Outcome Session::ZipMerge(const json& merge, std::string* zip) {
  namespace fs = std::filesystem;
  std::string pattern = merge.is_object() ? merge.value("pattern", "{row}.svg") : "";
  // The pattern is joined to the scratch folder, so a separator would put files in a subfolder or
  // elsewhere. A merge that is not an object gives an empty pattern and is refused here as well.
  if (pattern.empty() || pattern.find('/') != std::string::npos || pattern.find('\\') != std::string::npos)
    return Outcome::Refused(400, "pattern must be a file name with {NAME} or {row} fields, ending in .svg, .pdf, .eps or .png");
  json without = merge;
  if (without.is_object()) without.erase("pattern");
  std::string folder_pattern = (fs::path(scratch_) / "merge-XXXXXX").string();
  if (!mkdtemp(folder_pattern.data())) return Outcome::Refused(500, "cannot make a scratch folder");
  const fs::path folder = folder_pattern;
  if (pm::FormatForPath(pattern) == pm::OutputFormat::kUnknown) {
    fs::remove_all(folder);
    return Outcome::Refused(400, "pattern must end in .svg, .pdf, .eps or .png");
  }
  MergeResult result;
  json answer;
  Outcome outcome = RunMerge(without, MergeMode::kFiles, (folder / pattern).string(), &answer, &result);
  if (outcome.status == 200) {
    std::vector<ZipEntry> entries;
    std::vector<ManifestLine> manifest = result.manifest;
    // The full path is needed to open the file and is then cut to the bare name, so manifest.csv
    // names the files as the archive does. A line without a file stays in the manifest but adds no
    // entry.
    for (ManifestLine& line : manifest) {
      if (line.file.empty()) continue;
      std::ifstream in(line.file, std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      line.file = fs::path(line.file).filename().string();
      entries.push_back({line.file, bytes.str()});
    }
    entries.push_back({"manifest.csv", ManifestText(manifest)});
    std::string error;
    const MergeApi* api = LoadMergeApi(&error);
    if (!api || !api->write_zip(entries, zip, &error)) outcome = Outcome::Refused(500, error);
  }
  std::error_code ec;
  // The error_code form does not throw, so a folder that cannot be removed does not change the
  // outcome.
  fs::remove_all(folder, ec);
  return outcome;
}

}  // namespace pagehost::serve
