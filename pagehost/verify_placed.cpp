#include "pagehost/verify_placed.h"

#include <string>
#include <string_view>

#include "host/os/code_page.h"
#include "pagehost/app.h"
#include "pagehost/verify_loader.h"

namespace pagehost {

namespace {

std::string Utf8(std::string_view code_page_932) { return pm::EncodeUtf8(pm::DecodeCodePage932(code_page_932)); }

// The data on one line: the line breaks and tabs a record encodes shown as their escapes.
std::string OneLine(const std::string& data) {
  std::string out;
  for (char c : data) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out.push_back(c);
  }
  return out;
}

bool StillPlaced(const IDocument* document, const UIDRef& group) {
  const IDataBase* db = GetDataBase(document);
  return db != nullptr && group.GetDataBase() == db && db->IsValidUID(group.GetUID());
}

// Whether the group lies whole on one page: printed, a symbol cut by the page edge (its quiet zone
// included) or on no page is not the symbol that was placed.
bool OnOnePage(const IDocument* document, const UIDRef& group) {
  constexpr PMReal kTolerance = 1e-3;  // points
  const PMRect b = pm::BoundsOnPasteboard(group);
  const int32_t index = document->PageIndexAt(b.GetCenter());
  if (index < 0) return false;
  const PMRect page = document->PageBoundsOnPasteboard(index);
  return b.left >= page.left - kTolerance && b.right <= page.right + kTolerance && b.top >= page.top - kTolerance &&
         b.bottom <= page.bottom + kTolerance;
}

}  // namespace

void PlacedSymbolLog::Listen() {
  pm::SetSymbolReportListener(this);
  listening_ = true;
}

void PlacedSymbolLog::Stop() {
  if (listening_) pm::SetSymbolReportListener(nullptr);
  listening_ = false;
}

void PlacedSymbolLog::SymbolPlaced(const pm::SymbolReport& report) {
  placed_->push_back(PlacedSymbol{report.group, report.product ? report.product : "", report.type,
                                  Utf8(std::string_view(report.data, report.data_length))});
}

int ReportVerification(const IDocument* document, const std::vector<PlacedSymbol>& placed, const VerifyApi& api,
                       FILE* out, FILE* err) {
  int status = kExitOk;
  for (const PlacedSymbol& symbol : placed) {
    if (!StillPlaced(document, symbol.group)) continue;
    const SymbolCheck check = api.check_symbol(document, symbol);
    char where[64];
    std::snprintf(where, sizeof where, "%.1f,%.1f pt", check.bounds.GetCenter().x, check.bounds.GetCenter().y);
    const std::string line = check.type_name + " at " + where + ", data '" + OneLine(symbol.data) + "'";
    if (!OnOnePage(document, symbol.group)) {
      std::fprintf(out, "MISMATCH: off the page: %s\n", line.c_str());
      std::fprintf(err, "pagehost: --verify: %s lies off the page\n", line.c_str());
      status = kExitUnverified;
      continue;
    }
    switch (check.verdict) {
      case Verdict::kVerified:
        std::fprintf(out, "verified: %s, read '%s'\n", line.c_str(), OneLine(check.read).c_str());
        break;
      case Verdict::kNotVerifiable:
        std::fprintf(out, "not verifiable: %s (neither zxing-cpp nor zbar reads the type)\n", line.c_str());
        break;
      case Verdict::kInvalid:
        std::fprintf(out, "INVALID: %s, read '%s': %s\n", line.c_str(), OneLine(check.read).c_str(),
                     check.problem.c_str());
        std::fprintf(err, "pagehost: --verify: %s breaks its standard: %s\n", line.c_str(), check.problem.c_str());
        status = kExitUnverified;
        break;
      case Verdict::kMismatch: {
        const std::string read = check.read.empty() ? "nothing" : "'" + OneLine(check.read) + "'";
        std::fprintf(out, "MISMATCH: %s, read %s\n", line.c_str(), read.c_str());
        std::fprintf(err, "pagehost: --verify: %s read back as %s\n", line.c_str(), read.c_str());
        status = kExitUnverified;
        break;
      }
    }
  }
  return status;
}

int VerifyPlaced(const IDocument* document, const std::vector<PlacedSymbol>& placed) {
  if (placed.empty()) return kExitOk;
  std::string error;
  const VerifyApi* api = LoadVerifyApi(&error);
  if (!api) return Failure(error);
  return ReportVerification(document, placed, *api, stdout, stderr);
}

}  // namespace pagehost
