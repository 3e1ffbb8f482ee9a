// Symbol reports: a plug-in that places a machine-readable symbol tells the host which group it
// made and the data that group encodes, so that a program driving the host (pagehost --verify, the
// web page) can read every symbol back against its own data without knowing how the plug-in
// composed it (serial counters, wizard records, escapes).
//
// Nothing of a report reaches the document: page items carry no name or label, the output files
// are unchanged, and undo or redo need not know of reports. A listener keeps the groups it is told
// of and asks the document whether each one still exists when it reads them. Without a listener a
// report costs one test.
#pragma once

#include <cstddef>

#include "host/sdk/uid.h"

namespace pm {

struct SymbolReport {
  UIDRef group;         // the symbol's group, as the plug-in returns it
  const char* product;  // the plug-in that placed it: "Quillmark", "Moirette-LT"
  int type;             // the plug-in's own symbology number (0 where it draws one kind)
  const char* data;     // the data text the group encodes, code page 932 bytes, not terminated
  size_t data_length;
};

class SymbolReportListener {
 public:
  virtual ~SymbolReportListener() = default;
  // Called once per group placed, after it is grouped; the texts live only for the call.
  virtual void SymbolPlaced(const SymbolReport& report) = 0;
};

// nullptr: no listener. The listener must outlive every report it is given.
void SetSymbolReportListener(SymbolReportListener* listener);
// True while a listener is set: a plug-in asks before it prepares a report's data.
bool SymbolReportsWanted();
// Hands the report to the listener, if any.
void ReportSymbol(const SymbolReport& report);

}  // namespace pm
