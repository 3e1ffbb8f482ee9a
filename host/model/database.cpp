#include <algorithm>

#include "host/model/sequences.h"
#include "host/sdk/page_model.h"

IDataBase::IDataBase(IDocument* document) : document_(document) {
  pm::ObjectData root;
  root.kind = pm::ItemKind::kDocument;
  root.uid = next_uid_++;
  root_ = root.uid;
  objects_.emplace(root_, std::move(root));
}

IDataBase::~IDataBase() { pm::ForgetDataBase(this); }

const pm::ObjectData* IDataBase::Get(UID uid) const {
  auto it = objects_.find(uid);
  return it == objects_.end() ? nullptr : &it->second;
}

std::vector<UID> IDataBase::AllUIDs() const {
  std::vector<UID> out;
  for (const auto& [uid, data] : objects_) out.push_back(uid);
  std::sort(out.begin(), out.end());
  return out;
}

void IDataBase::Journal(UID uid) {
  if (depth_ == 0) return;  // changes outside a transaction (document set-up) are not undoable
  if (open_.before.count(uid)) return;
  auto it = objects_.find(uid);
  open_.before[uid] = it == objects_.end() ? std::nullopt : std::optional<pm::ObjectData>(it->second);
}

UID IDataBase::Create(pm::ObjectData data) {
  data.uid = next_uid_++;
  const UID uid = data.uid;
  Journal(uid);
  if (data.parent != kInvalidUID && objects_.count(data.parent)) {
    Journal(data.parent);
    objects_[data.parent].children.push_back(uid);
  }
  objects_.emplace(uid, std::move(data));
  return uid;
}

pm::ObjectData* IDataBase::Modify(UID uid) {
  auto it = objects_.find(uid);
  if (it == objects_.end()) return nullptr;
  Journal(uid);
  return &it->second;
}

void IDataBase::Delete(UID uid) {
  auto it = objects_.find(uid);
  if (it == objects_.end() || uid == root_) return;
  const std::vector<UID> children = it->second.children;
  for (UID child : children) Delete(child);
  it = objects_.find(uid);
  const UID parent = it->second.parent;
  if (auto p = objects_.find(parent); p != objects_.end()) {
    Journal(parent);
    auto& c = p->second.children;
    c.erase(std::remove(c.begin(), c.end(), uid), c.end());
  }
  Journal(uid);
  objects_.erase(uid);
}

void IDataBase::BeginTransaction(const std::string& name) {
  if (depth_++ == 0) {
    open_ = Step{};
    open_.name = name;
  }
}

void IDataBase::SetTransactionName(const std::string& name) {
  if (depth_ > 0) open_.name = name;
}

void IDataBase::EndTransaction() {
  if (depth_ == 0 || --depth_ > 0) return;
  // Keep only what really changed; a transaction that changed nothing leaves no step.
  Step step;
  step.name = open_.name;
  step.before.reserve(open_.before.size());
  step.after.reserve(open_.before.size());
  for (auto& [uid, before] : open_.before) {
    auto it = objects_.find(uid);
    std::optional<pm::ObjectData> after =
        it == objects_.end() ? std::nullopt : std::optional<pm::ObjectData>(it->second);
    if (!before && !after) continue;
    step.before[uid] = std::move(before);
    step.after[uid] = std::move(after);
  }
  open_ = Step{};
  if (step.before.empty()) return;
  undo_.push_back(std::move(step));
  redo_.clear();
}

void IDataBase::AbortTransaction() {
  if (depth_ == 0) return;
  depth_ = 0;
  Restore(open_.before);
  open_ = Step{};
}

void IDataBase::Restore(const States& states) {
  for (const auto& [uid, state] : states) {
    if (state)
      objects_[uid] = *state;
    else
      objects_.erase(uid);
  }
}

std::string IDataBase::UndoStepName() const { return undo_.empty() ? std::string() : undo_.back().name; }

bool IDataBase::Undo() {
  if (undo_.empty() || depth_ > 0) return false;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  Restore(step.before);
  redo_.push_back(std::move(step));
  return true;
}

bool IDataBase::Redo() {
  if (redo_.empty() || depth_ > 0) return false;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  Restore(step.after);
  undo_.push_back(std::move(step));
  return true;
}
