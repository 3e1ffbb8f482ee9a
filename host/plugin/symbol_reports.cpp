#include "host/sdk/symbol_reports.h"

namespace {
pm::SymbolReportListener* g_listener = nullptr;
}  // namespace

namespace pm {

void SetSymbolReportListener(SymbolReportListener* listener) { g_listener = listener; }

bool SymbolReportsWanted() { return g_listener != nullptr; }

void ReportSymbol(const SymbolReport& report) {
  if (g_listener) g_listener->SymbolPlaced(report);
}

}  // namespace pm
