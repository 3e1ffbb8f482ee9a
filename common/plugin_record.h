// The settings record's lifecycle, written once for both plug-ins: one current record, made as a
// byte copy of the defaults, released on every way out; the scope of one menu command and of one
// utility-interface call.
//
// A plug-in describes its settings record with a PlugInRecord beside the record: the record type
// (standard layout, trivially copyable, with `int dialog_result` and `short serial_mode`), the
// process-wide pointer to the current record, the function that zeroes a record and applies the
// defaults, and the one that loads the preferences file over the current record.
#pragma once

#include <cstring>
#include <new>
#include <type_traits>

namespace qm {

// The traits of a record reached through `*kCurrent`, with its defaults and its loader.
template <class R, R** kCurrent, void (*kApplyDefaults)(R&), void (*kLoad)()>
struct PlugInRecord {
  using Record = R;
  static Record*& Current() { return *kCurrent; }
  static void ApplyDefaults(Record& record) { kApplyDefaults(record); }
  static void Load() { kLoad(); }
};

// Frees the current record, if any, and clears the pointer. What the record points to belongs to
// its owner.
template <class P>
void ReleaseCurrentRecord() {
  delete P::Current();
  P::Current() = nullptr;
}

// Allocates a record with the defaults and makes it the current record (a previous current record
// is released first). Without memory the current record stays nullptr. The defaults depend on
// nothing but the tables: worked out once, every fresh record is a byte copy of them.
template <class P>
void CreateCurrentRecord() {
  using SettingsRecord = typename P::Record;
  static_assert(std::is_standard_layout_v<SettingsRecord> && std::is_trivially_copyable_v<SettingsRecord>);
  ReleaseCurrentRecord<P>();
  auto* record = new (std::nothrow) SettingsRecord;
  if (record == nullptr) return;
  static const SettingsRecord* const defaults = [] {
    static SettingsRecord fresh;
    P::ApplyDefaults(fresh);
    return &fresh;
  }();
  std::memcpy(static_cast<void*>(record), defaults, sizeof *record);
  P::Current() = record;
}

// One menu command: a fresh record with the preferences file over it, released however the
// command ends.
template <class P>
class CommandRecordScope {
 public:
  CommandRecordScope() {
    CreateCurrentRecord<P>();
    P::Load();
  }
  ~CommandRecordScope() { ReleaseCurrentRecord<P>(); }
  CommandRecordScope(const CommandRecordScope&) = delete;
  CommandRecordScope& operator=(const CommandRecordScope&) = delete;
  typename P::Record* get() const { return P::Current(); }
};

// One utility-interface call: while no record exists, makes one with its defaults and the
// preferences file over them, and releases it again at the end of the scope; an existing record
// (a command running) is used as it is.
template <class P>
class BorrowedRecordScope {
 public:
  BorrowedRecordScope() {
    if (P::Current() != nullptr) return;
    CreateCurrentRecord<P>();
    if (P::Current() == nullptr) return;
    created_ = true;
    P::Load();
  }
  ~BorrowedRecordScope() {
    if (created_) ReleaseCurrentRecord<P>();
  }
  BorrowedRecordScope(const BorrowedRecordScope&) = delete;
  BorrowedRecordScope& operator=(const BorrowedRecordScope&) = delete;
  typename P::Record* get() const { return P::Current(); }

 private:
  bool created_ = false;
};

}  // namespace qm
