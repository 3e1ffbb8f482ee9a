// Persistent object references: a UID names an object inside one document's database.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using UID = uint32_t;
constexpr UID kInvalidUID = 0;

class IDataBase;

class UIDRef {
 public:
  static const UIDRef gNull;

  UIDRef() = default;
  UIDRef(IDataBase* db, UID uid) : db_(db), uid_(uid) {}
  IDataBase* GetDataBase() const { return db_; }
  UID GetUID() const { return uid_; }
  bool IsNull() const { return db_ == nullptr || uid_ == kInvalidUID; }
  // True when the object still exists (it may have been deleted or undone).
  bool ExistsInDB() const;
  bool operator==(const UIDRef&) const = default;

 private:
  IDataBase* db_ = nullptr;
  UID uid_ = kInvalidUID;
};

// An ordered list of objects of one database.
class UIDList {
 public:
  UIDList() = default;
  explicit UIDList(IDataBase* db) : db_(db) {}
  explicit UIDList(const UIDRef& ref) : db_(ref.GetDataBase()) { Append(ref); }

  IDataBase* GetDataBase() const { return db_; }
  int32_t Length() const { return int32_t(uids_.size()); }
  bool IsEmpty() const { return uids_.empty(); }
  UIDRef GetRef(int32_t i) const { return UIDRef(db_, uids_.at(size_t(i))); }
  UID operator[](int32_t i) const { return uids_.at(size_t(i)); }
  // Appends a UID of this list's database; a null UID is not appended.
  void Append(UID uid) {
    if (uid != kInvalidUID) uids_.push_back(uid);
  }
  // Appends a reference; an empty list takes the reference's database, a reference of another
  // database (or a null one) is not appended.
  void Append(const UIDRef& ref);
  void Remove(int32_t i) { uids_.erase(uids_.begin() + i); }
  void Clear() { uids_.clear(); }
  int32_t Location(UID uid) const;  // index, or -1
  bool Contains(UID uid) const { return Location(uid) >= 0; }
  const std::vector<UID>& UIDs() const { return uids_; }

 private:
  IDataBase* db_ = nullptr;
  std::vector<UID> uids_;
};
