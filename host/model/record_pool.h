// Fixed-size records of the page model, carved from large slabs and kept on a free list once
// released. A document holds hundreds of thousands of records, each made by one command: from a
// pool they cost a few instructions instead of a trip through the general allocator, carry no
// allocator header and lie densely in slabs, each mapped with its pages in one call rather than
// faulted in page by page. Slabs are kept for the next records, never returned. Once every record
// is back (the last document closed), the slabs are filled again from the first one in order,
// rather than through the free list: a released record is mostly out of the cache, and following
// the list waits on memory at every record.
// (Slabs marked for huge pages fault less often in a warm run, but a cold one then waits on the
// system for the pages: far slower, so they are left as they are.)
// Sanitizer builds take every record from the general allocator, so that a record used after its
// release is still caught there.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

namespace pm {

class RecordPool {
 public:
  explicit RecordPool(std::size_t size);
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;

  void* Take();
  // `count` records into out[0..count), under one lock.
  void TakeMany(std::size_t count, void** out);
  void Give(void* record) noexcept;

 private:
  struct FreeRecord {
    FreeRecord* next;
  };
  void* TakeLocked();
  void GiveLocked(void* record) noexcept;
  void NewSlab();
  void Lock() noexcept;
  void Unlock() noexcept { busy_.clear(std::memory_order_release); }

  std::size_t size_;  // rounded up to the records' alignment
  FreeRecord* free_ = nullptr;
  std::vector<char*> slabs_;
  std::size_t slab_ = 0;  // slabs_[slab_] is being filled
  char* next_ = nullptr;  // its unused rest
  char* end_ = nullptr;
  std::size_t live_ = 0;  // records taken and not given back
  std::atomic_flag busy_ = ATOMIC_FLAG_INIT;  // held for a few instructions: a lock without a system call
};

}  // namespace pm
