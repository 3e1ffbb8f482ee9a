// The application side: the session with its documents, the active context (front document, its
// layout view and selection) and the placement area the host offers to plug-ins.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/sdk/page_model.h"

// The layout view of one document: active layer, current page, selection.
class ILayoutControlData {
 public:
  explicit ILayoutControlData(IDocument* document) : document_(document) {}
  IDocument* GetDocument() const { return document_; }
  UIDRef GetActiveLayerRef() const;  // gNull without a document
  UIDRef GetPage() const;            // the current page
  UIDList GetSelection() const;
  // The area to place into: with `use_selection`, the selected page items (first selected first);
  // when that gives nothing and `page_fallback` is set, the current page (the whole spread of one
  // page when `whole_spread` is set, which for this host is the same page).
  void FillPlacementArea(UIDList* list, bool use_selection, bool whole_spread, bool page_fallback) const;

 private:
  IDocument* document_;
};

class IActiveContext {
 public:
  IDocument* GetContextDocument() const;         // the front document, or nullptr
  ILayoutControlData* GetContextView() const;    // its layout view, or nullptr
};

class ISession {
 public:
  IActiveContext* GetActiveContext() { return &context_; }

 private:
  IActiveContext context_;
};

ISession* GetExecutionContextSession();

namespace pm {
// Documents of the session. The newest document becomes the front document.
IDocument* NewDocument(const std::string& name, PMReal page_width, PMReal page_height, int page_count = 1);
void CloseDocument(IDocument* document);
void CloseAllDocuments();
IDocument* GetFrontDocument();
void SetFrontDocument(IDocument* document);
std::vector<IDocument*> Documents();

// Points per millimetre of the host (25.4 mm per inch).
constexpr PMReal kPointsPerMillimetre = 72.0 / 25.4;
}  // namespace pm
