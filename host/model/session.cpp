#include "host/sdk/session.h"

#include <algorithm>

namespace {

struct SessionState {
  std::vector<std::unique_ptr<IDocument>> documents;
  IDocument* front = nullptr;
  std::vector<std::unique_ptr<ILayoutControlData>> views;
};

SessionState& State() {
  static SessionState state;
  return state;
}

}  // namespace

ISession* GetExecutionContextSession() {
  static ISession session;
  return &session;
}

IDocument* IActiveContext::GetContextDocument() const { return State().front; }

ILayoutControlData* IActiveContext::GetContextView() const {
  IDocument* doc = State().front;
  if (!doc) return nullptr;
  for (auto& v : State().views)
    if (v->GetDocument() == doc) return v.get();
  return nullptr;
}

UIDRef ILayoutControlData::GetActiveLayerRef() const { return document_ ? document_->GetActiveLayer() : UIDRef::gNull; }

UIDRef ILayoutControlData::GetPage() const {
  return document_ ? document_->GetPage(document_->GetCurrentPage()) : UIDRef::gNull;
}

UIDList ILayoutControlData::GetSelection() const { return document_ ? document_->GetSelection() : UIDList(); }

void ILayoutControlData::FillPlacementArea(UIDList* list, bool use_selection, bool whole_spread,
                                           bool page_fallback) const {
  (void)whole_spread;  // one page per spread in this host
  if (!list) return;
  *list = UIDList(GetDataBase(document_));
  if (!document_) return;
  if (use_selection) *list = document_->GetSelection();
  if (list->IsEmpty() && page_fallback) list->Append(GetPage());
}

namespace pm {

IDocument* NewDocument(const std::string& name, PMReal page_width, PMReal page_height, int page_count) {
  SessionState& s = State();
  s.documents.push_back(std::make_unique<IDocument>(name, page_width, page_height, page_count));
  IDocument* doc = s.documents.back().get();
  s.views.push_back(std::make_unique<ILayoutControlData>(doc));
  s.front = doc;
  return doc;
}

void CloseDocument(IDocument* document) {
  SessionState& s = State();
  std::erase_if(s.views, [&](const auto& v) { return v->GetDocument() == document; });
  std::erase_if(s.documents, [&](const auto& d) { return d.get() == document; });
  if (s.front == document) s.front = s.documents.empty() ? nullptr : s.documents.back().get();
}

void CloseAllDocuments() {
  SessionState& s = State();
  s.views.clear();
  s.documents.clear();
  s.front = nullptr;
}

IDocument* GetFrontDocument() { return State().front; }

void SetFrontDocument(IDocument* document) {
  for (auto& d : State().documents)
    if (d.get() == document) State().front = document;
}

std::vector<IDocument*> Documents() {
  std::vector<IDocument*> out;
  for (auto& d : State().documents) out.push_back(d.get());
  return out;
}

}  // namespace pm
