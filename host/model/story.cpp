#include <algorithm>
#include <stdexcept>

#include "host/sdk/page_model.h"

namespace pm {

namespace {
const CharAttributeList::Shared& DefaultRecord() {
  static const CharAttributeList::Shared record = std::make_shared<const CharAttributes>();
  return record;
}
// Records asked for lately, most recent first.
constexpr size_t kRecentRecords = 4;
}  // namespace

const CharAttributes& CharAttributeList::operator[](size_t i) const {
  if (!units_.empty()) return *units_[i];
  return uniform_ ? *uniform_ : *DefaultRecord();
}

CharAttributeList::Shared CharAttributeList::Share(const CharAttributes& value) {
  // Frames are made one after another in the same few styles (the default one included, which
  // new text takes before it is styled): a record asked for lately is mostly asked for again.
  // Per thread, so that no two threads share the cache.
  if (value == *DefaultRecord()) return DefaultRecord();
  thread_local Shared recent[kRecentRecords];
  for (size_t i = 0; i < kRecentRecords; ++i) {
    if (!recent[i] || !(*recent[i] == value)) continue;
    std::rotate(recent, recent + i, recent + i + 1);
    return recent[0];
  }
  std::rotate(recent, recent + kRecentRecords - 1, recent + kRecentRecords);
  recent[0] = std::make_shared<const CharAttributes>(value);
  return recent[0];
}

void CharAttributeList::Insert(size_t position, size_t count, const CharAttributes& value) {
  if (count == 0) return;
  if (count_ == 0) {
    units_.clear();
    SetUniform(value);
    count_ = count;
    return;
  }
  if (units_.empty() && *uniform_ == value) {
    count_ += count;
    return;
  }
  Spread();
  units_.insert(units_.begin() + std::ptrdiff_t(position), count, Share(value));
  count_ += count;
}

void CharAttributeList::Spread() {
  if (units_.empty() && count_ > 0) units_.assign(count_, uniform_);
}

void CharAttributeList::Gather() {
  if (units_.empty()) return;
  for (const Shared& unit : units_)
    if (!(*unit == *units_.front())) return;
  uniform_ = units_.front();
  units_.clear();
}

const PMReal* ParagraphSettings::Find(ClassID id) const {
  if (has_first_ && first_.first == id) return &first_.second;
  for (const auto& entry : more_)
    if (entry.first == id) return &entry.second;
  return nullptr;
}

PMReal& ParagraphSettings::operator[](ClassID id) {
  if (const PMReal* found = Find(id)) return *const_cast<PMReal*>(found);
  if (!has_first_) {
    has_first_ = true;
    first_ = {id, 0};
    return first_.second;
  }
  more_.emplace_back(id, 0);
  return more_.back().second;
}

const PMReal& ParagraphSettings::at(ClassID id) const {
  const PMReal* found = Find(id);
  if (found == nullptr) throw std::out_of_range("ParagraphSettings::at");
  return *found;
}

}  // namespace pm
