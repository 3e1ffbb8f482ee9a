#include <algorithm>
#include <string>
#include <utility>

#include "host/sdk/page_model.h"

// Transactions and undo: a transaction keeps the state before it of every object it changes; the
// outermost one becomes an undo step, which swaps those states in and out on undo and redo.

void IDataBase::KeepStateBefore(UID uid) {
  std::unique_ptr<pm::ObjectData>* slot = Slot(uid);
  if (!slot) return;
  auto [it, inserted] = open_before_.try_emplace(uid);
  if (inserted) it->second = std::make_unique<pm::ObjectData>(**slot);
  open_last_journalled_ = uid;
}

void IDataBase::BeginTransaction(const std::string& name) {
  if (depth_++ == 0) {
    open_name_ = name;
    open_before_.clear();
    open_first_uid_ = next_uid_;
    open_last_journalled_ = kInvalidUID;
  }
}

void IDataBase::SetTransactionName(const std::string& name) {
  if (depth_ > 0) open_name_ = name;
}

void IDataBase::EndTransaction() {
  if (depth_ == 0 || --depth_ > 0) return;
  // The step keeps the states before the transaction: the copies of the objects that existed, and
  // "did not exist" for the objects it made that still exist (made and deleted again is no change).
  // A transaction that touched nothing leaves no step.
  Step step;
  step.name = open_name_;
  step.states.reserve(open_before_.size());
  for (auto& [uid, before] : open_before_) step.states.push_back(State{uid, std::move(before)});
  step.made_first = open_first_uid_;
  step.made_end = next_uid_;
  bool made_any = false;
  for (UID uid = open_first_uid_; uid < next_uid_ && !made_any; ++uid) made_any = Slot(uid) != nullptr;
  open_before_.clear();
  open_name_.clear();
  open_first_uid_ = next_uid_;
  open_last_journalled_ = kInvalidUID;
  if (step.states.empty() && !made_any) return;
  undo_.push_back(std::move(step));
  redo_.clear();
}

void IDataBase::AbortTransaction() {
  if (depth_ == 0) return;
  depth_ = 0;
  ++structure_version_;
  for (UID uid = open_first_uid_; uid < next_uid_ && uid < objects_.size(); ++uid) objects_[uid].reset();
  for (auto& [uid, before] : open_before_) objects_[uid] = std::move(before);
  open_before_.clear();
  open_name_.clear();
  open_first_uid_ = next_uid_;
  open_last_journalled_ = kInvalidUID;
}

void IDataBase::SwapStates(Step* step) {
  ++structure_version_;
  for (State& s : step->states) {
    if (objects_.size() <= s.uid) objects_.resize(size_t(s.uid) + 1);
    std::swap(objects_[s.uid], s.data);
  }
  // The objects the step made go from the store into the step on undo, and back on redo.
  const size_t made = step->made_end - step->made_first;
  if (made == 0) return;
  if (objects_.size() < step->made_end) objects_.resize(step->made_end);
  const auto first = objects_.begin() + std::ptrdiff_t(step->made_first);
  if (step->made.empty()) {
    step->made.resize(made);
    std::swap_ranges(first, first + std::ptrdiff_t(made), step->made.begin());
  } else {
    std::swap_ranges(first, first + std::ptrdiff_t(made), step->made.begin());
    std::vector<std::unique_ptr<pm::ObjectData>>().swap(step->made);
  }
}

std::string IDataBase::UndoStepName() const { return undo_.empty() ? std::string() : undo_.back().name; }

bool IDataBase::Undo() {
  if (undo_.empty() || depth_ > 0) return false;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  SwapStates(&step);
  redo_.push_back(std::move(step));
  return true;
}

bool IDataBase::Redo() {
  if (redo_.empty() || depth_ > 0) return false;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  SwapStates(&step);
  undo_.push_back(std::move(step));
  return true;
}
