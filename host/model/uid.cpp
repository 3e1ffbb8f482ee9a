#include "host/sdk/uid.h"

#include <algorithm>

#include "host/sdk/page_model.h"

const UIDRef UIDRef::gNull;

bool UIDRef::ExistsInDB() const { return db_ && db_->IsValidUID(uid_); }

void UIDList::Append(const UIDRef& ref) {
  if (ref.IsNull()) return;
  if (uids_.empty() && db_ == nullptr) db_ = ref.GetDataBase();
  if (ref.GetDataBase() != db_) return;
  uids_.push_back(ref.GetUID());
}

int32_t UIDList::Location(UID uid) const {
  auto it = std::find(uids_.begin(), uids_.end(), uid);
  return it == uids_.end() ? -1 : int32_t(it - uids_.begin());
}
