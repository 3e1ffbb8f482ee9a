// --verify: the symbols a command placed, as the plug-ins report them, read back one by one.
#pragma once

#include <cstdio>
#include <vector>

#include "host/sdk/symbol_reports.h"
#include "pagehost/verify/verify_api.h"

namespace pagehost {

// While listening, appends every symbol group a plug-in reports to `placed`, its data as UTF-8.
// A symbol report holds the data the plug-in encoded (after the serial counter, with the wizard's
// record), so pagehost never recomputes what a plug-in made.
class PlacedSymbolLog : public pm::SymbolReportListener {
 public:
  explicit PlacedSymbolLog(std::vector<PlacedSymbol>* placed) : placed_(placed) {}
  ~PlacedSymbolLog() override { Stop(); }
  PlacedSymbolLog(const PlacedSymbolLog&) = delete;
  PlacedSymbolLog& operator=(const PlacedSymbolLog&) = delete;

  void Listen();
  void Stop();
  void SymbolPlaced(const pm::SymbolReport& report) override;

 private:
  std::vector<PlacedSymbol>* placed_;
  bool listening_ = false;
};

// Each placed symbol that is still in the document (an undone one is not) read back: one line on
// `out` per symbol ("verified:", "not verifiable:" or "MISMATCH:" with its type, position and
// data), each mismatch on `err` as well. kExitUnverified when one did not read as its data.
int ReportVerification(const IDocument* document, const std::vector<PlacedSymbol>& placed, const VerifyApi& api,
                       FILE* out, FILE* err);

// The same with the verification library loaded; kExitFailed when it cannot be.
int VerifyPlaced(const IDocument* document, const std::vector<PlacedSymbol>& placed);

}  // namespace pagehost
