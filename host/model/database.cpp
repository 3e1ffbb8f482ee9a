#include <algorithm>

#include "host/model/sequences.h"
#include "host/sdk/page_model.h"

IDataBase::IDataBase(IDocument* document) : document_(document) {
  pm::ObjectData root;
  root.kind = pm::ItemKind::kDocument;
  root.uid = next_uid_++;
  root_ = root.uid;
  objects_.resize(size_t(root_) + 1);
  objects_[root_] = std::make_unique<pm::ObjectData>(std::move(root));
}

IDataBase::~IDataBase() { pm::ForgetDataBase(this); }

std::vector<UID> IDataBase::AllUIDs() const {
  std::vector<UID> out;
  for (UID uid = 0; uid < objects_.size(); ++uid)
    if (objects_[uid]) out.push_back(uid);
  return out;
}

UID IDataBase::Create(pm::ObjectData data) { return Create(std::make_unique<pm::ObjectData>(std::move(data))); }

UID IDataBase::Create(std::unique_ptr<pm::ObjectData> data) {
  if (!data) return kInvalidUID;
  data->uid = next_uid_++;
  const UID uid = data->uid;
  if (data->parent == root_) ++structure_version_;
  if (std::unique_ptr<pm::ObjectData>* parent = data->parent != kInvalidUID ? Slot(data->parent) : nullptr) {
    Journal(data->parent);
    (*parent)->children.push_back(uid);
  }
  // UIDs are handed out in order: the new object mostly goes on the end of the table.
  if (objects_.size() == uid) {
    objects_.push_back(std::move(data));
  } else {
    if (objects_.size() < uid) objects_.resize(size_t(uid) + 1);
    objects_[uid] = std::move(data);
  }
  return uid;
}

pm::ObjectData* IDataBase::Modify(UID uid) {
  std::unique_ptr<pm::ObjectData>* slot = Slot(uid);
  if (!slot) return nullptr;
  Journal(uid);
  return slot->get();
}

void IDataBase::Delete(UID uid) {
  std::unique_ptr<pm::ObjectData>* slot = Slot(uid);
  if (!slot || uid == root_) return;
  const std::vector<UID> children((*slot)->children.begin(), (*slot)->children.end());
  for (UID child : children) Delete(child);
  slot = Slot(uid);
  const UID parent = (*slot)->parent;
  if (parent == root_) ++structure_version_;
  if (std::unique_ptr<pm::ObjectData>* p = Slot(parent)) {
    Journal(parent);
    // A UID stands at most once among its parent's children; new items are usually the last.
    auto& c = (*p)->children.Edit();
    auto at = std::find(c.rbegin(), c.rend(), uid);
    if (at != c.rend()) c.erase(std::next(at).base());
  }
  Journal(uid);
  objects_[uid].reset();
}
