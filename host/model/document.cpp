#include <algorithm>
#include <cmath>

#include "host/sdk/page_model.h"

namespace {

// Pages lie one below the other on the pasteboard with this gap between them.
constexpr PMReal kPageGap = 36.0;

UID CreateSwatch(IDataBase* db, const std::string& name, bool is_none, PMReal grey) {
  pm::ObjectData s;
  s.kind = pm::ItemKind::kSwatch;
  s.parent = db->GetRootUID();
  s.details->names->name = name;
  s.details->names->swatch = pm::Swatch{name, is_none, grey};
  return db->Create(std::move(s));
}

}  // namespace

namespace pm {

ObjectData NewPageData(const IDocument* document) {
  ObjectData page;
  page.kind = ItemKind::kPage;
  page.parent = document->GetDataBase()->GetRootUID();
  page.details->names->name = std::to_string(document->PageCount() + 1);
  page.details->bounds = PMRect(0, 0, document->PageWidth(), document->PageHeight());
  page.inner_to_parent = document->NextPagePosition();
  return page;
}

}  // namespace pm

IDataBase* GetDataBase(const IDocument* document) { return document ? document->GetDataBase() : nullptr; }

IDocument::IDocument(const std::string& name, PMReal page_width, PMReal page_height, int page_count)
    : name_(name), page_width_(page_width), page_height_(page_height), db_(std::make_unique<IDataBase>(this)) {
  IDataBase* db = db_.get();
  none_ = CreateSwatch(db, "None", true, 1);
  paper_ = CreateSwatch(db, "Paper", false, 1);
  black_ = CreateSwatch(db, "Black", false, 0);
  for (int i = 0; i < std::max(1, page_count); ++i) db->Create(pm::NewPageData(this));
  pm::ObjectData layer;
  layer.kind = pm::ItemKind::kLayer;
  layer.parent = db->GetRootUID();
  layer.details->names->name = "Layer 1";
  layers_.push_back(db->Create(std::move(layer)));
  active_layer_ = layers_.front();
  selection_ = UIDList(db);
}

IDocument::~IDocument() = default;

const std::vector<UID>& IDocument::Pages() const {
  if (pages_version_ != db_->StructureVersion()) {
    pages_.clear();
    for (UID uid : db_->Get(db_->GetRootUID())->children)
      if (db_->Get(uid)->kind == pm::ItemKind::kPage) pages_.push_back(uid);
    pages_version_ = db_->StructureVersion();
  }
  return pages_;
}

PMMatrix IDocument::NextPagePosition() const {
  return PMMatrix::Translation(0, PageCount() * (page_height_ + kPageGap));
}

int32_t IDocument::PageIndexAt(const PMPoint& point) const {
  // Pages lie at a fixed pitch: the one the point's height names (or, rounded, a neighbour).
  const PMReal at = std::floor(point.y / (page_height_ + kPageGap));
  if (!(at >= -1 && at <= PageCount())) return -1;
  for (int32_t index = int32_t(at) - 1; index <= int32_t(at) + 1; ++index) {
    if (index < 0 || index >= PageCount()) continue;
    const PMRect b = PageBoundsOnPasteboard(index);
    if (point.x >= b.left && point.x <= b.right && point.y >= b.top && point.y <= b.bottom) return index;
  }
  return -1;
}

UIDRef IDocument::GetPage(int32_t index) const {
  if (index < 0 || index >= PageCount()) return UIDRef::gNull;
  return UIDRef(db_.get(), Pages()[size_t(index)]);
}

PMRect IDocument::PageBoundsOnPasteboard(int32_t index) const {
  const UIDRef page = GetPage(index);
  if (page.IsNull()) return {};
  const pm::ObjectData* d = db_->Get(page.GetUID());
  return d->inner_to_parent.Transform(d->details->bounds);
}

UIDRef IDocument::GetLayer(int32_t index) const {
  if (index < 0 || index >= LayerCount()) return UIDRef::gNull;
  return UIDRef(db_.get(), layers_[size_t(index)]);
}

UIDRef IDocument::GetBlackSwatch() const { return UIDRef(db_.get(), black_); }
UIDRef IDocument::GetNoneSwatch() const { return UIDRef(db_.get(), none_); }
UIDRef IDocument::GetPaperSwatch() const { return UIDRef(db_.get(), paper_); }

UIDRef IDocument::FindSwatch(const std::string& name) const {
  for (UID uid : {none_, paper_, black_})
    if (db_->Get(uid)->details->names->name == name) return UIDRef(db_.get(), uid);
  return UIDRef::gNull;
}

UIDRef IDocument::GetActiveLayer() const { return UIDRef(db_.get(), active_layer_); }

void IDocument::SetActiveLayer(const UIDRef& layer) {
  if (layer.GetDataBase() == db_.get() && pm::KindOf(layer) == pm::ItemKind::kLayer) active_layer_ = layer.GetUID();
}

void IDocument::SetCurrentPage(int32_t index) {
  if (index >= 0 && index < PageCount()) current_page_ = index;
}

UIDList IDocument::GetSelection() const {
  UIDList alive(db_.get());
  for (UID uid : selection_.UIDs())
    if (pm::IsPageItem(UIDRef(db_.get(), uid))) alive.Append(uid);
  selection_ = alive;
  return alive;
}

void IDocument::SetSelection(const UIDList& items) {
  selection_ = UIDList(db_.get());
  if (items.GetDataBase() != db_.get()) return;
  for (UID uid : items.UIDs())
    if (pm::IsPageItem(UIDRef(db_.get(), uid)) && !selection_.Contains(uid)) selection_.Append(uid);
}

void IDocument::ClearSelection() { selection_ = UIDList(db_.get()); }
