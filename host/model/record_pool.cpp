#include "host/model/record_pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <memory>
#include <new>
#include <type_traits>

#include "host/sdk/page_model.h"

#if defined(__SANITIZE_ADDRESS__)
#define PM_RECORDS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PM_RECORDS_FROM_HEAP 1
#endif
#endif

namespace pm {

namespace {

// Slabs double from the first to the largest: a process that places one symbol maps (and
// populates) two pages a pool, a batch few slabs.
constexpr std::size_t kFirstSlabBytes = std::size_t(8) << 10;
constexpr std::size_t kLargestSlabBytes = std::size_t(1) << 20;
constexpr std::size_t kDoublings = 7;
static_assert((kFirstSlabBytes << kDoublings) == kLargestSlabBytes);

std::size_t SlabBytes(std::size_t index) {
  return std::min(kLargestSlabBytes, kFirstSlabBytes << std::min(index, kDoublings));
}

constexpr std::size_t RoundedSize(std::size_t size) {
  constexpr std::size_t a = alignof(std::max_align_t);
  return (size + a - 1) / a * a;
}

#if !defined(PM_RECORDS_FROM_HEAP)
// Never destroyed: records of documents that outlive the statics go back to them at exit.
RecordPool& ObjectPool() {
  static RecordPool* pool = new RecordPool(sizeof(ObjectData));
  return *pool;
}

RecordPool& DetailsPool() {
  static RecordPool* pool = new RecordPool(sizeof(KindDetails));
  return *pool;
}
#endif

}  // namespace

RecordPool::RecordPool(std::size_t size) : size_(RoundedSize(size)) {}

void RecordPool::Lock() noexcept {
  while (busy_.test_and_set(std::memory_order_acquire)) {
  }
}

// A slab mapped with its pages already there when the system can (one call instead of a page
// fault per 4 KB as the records fill it); else from the general allocator.
char* NewSlabMemory(std::size_t bytes) {
  void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (mapped != MAP_FAILED) return static_cast<char*>(mapped);
  return static_cast<char*>(::operator new(bytes));
}

// The pool moves on to the next slab only once it has one: a slab that cannot be had leaves the
// pool as it was, so that the next record asks again.
void RecordPool::NewSlab() {
  const std::size_t slab = next_ != nullptr ? slab_ + 1 : slab_;
  if (slab == slabs_.size()) {
    slabs_.reserve(slab + 1);  // before the slab, which a failed push_back would leave behind
    slabs_.push_back(NewSlabMemory(SlabBytes(slab)));
  }
  slab_ = slab;
  next_ = slabs_[slab_];
  end_ = next_ + SlabBytes(slab_);
}

void* RecordPool::TakeLocked() {
  void* record;
  if (free_ != nullptr) {
    record = free_;
    free_ = free_->next;
  } else {
    if (std::size_t(end_ - next_) < size_) NewSlab();
    record = next_;
    next_ += size_;
  }
  ++live_;
  return record;
}

void* RecordPool::Take() {
  Lock();
  try {
    void* record = TakeLocked();
    Unlock();
    return record;
  } catch (...) {
    Unlock();
    throw;
  }
}

void RecordPool::TakeMany(std::size_t count, void** out) {
  Lock();
  std::size_t taken = 0;
  try {
    for (; taken < count; ++taken) out[taken] = TakeLocked();
  } catch (...) {
    while (taken > 0) GiveLocked(out[--taken]);
    Unlock();
    throw;
  }
  Unlock();
}

void RecordPool::Give(void* record) noexcept {
  if (record == nullptr) return;
  Lock();
  GiveLocked(record);
  Unlock();
}

void RecordPool::GiveLocked(void* record) noexcept {
  if (--live_ == 0 && !slabs_.empty()) {
    // Every record is back: the slabs are filled anew from the first.
    free_ = nullptr;
    slab_ = 0;
    next_ = slabs_[0];
    end_ = next_ + SlabBytes(0);
  } else {
    auto* r = static_cast<FreeRecord*>(record);
    r->next = free_;
    free_ = r;
  }
}

#if defined(PM_RECORDS_FROM_HEAP)
void ObjectData::NewObjects(std::size_t count, std::unique_ptr<ObjectData>* out) {
  for (std::size_t i = 0; i < count; ++i) out[i] = std::make_unique<ObjectData>();
}
void* ObjectData::operator new(std::size_t size) { return ::operator new(size); }
void ObjectData::operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
void* KindDetails::operator new(std::size_t size) { return ::operator new(size); }
void KindDetails::operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
#else
void ObjectData::NewObjects(std::size_t count, std::unique_ptr<ObjectData>* out) {
  static_assert(std::is_nothrow_default_constructible_v<ObjectData>, "a record taken is never left unmade");
  constexpr std::size_t kAtOnce = 64;
  void* records[kAtOnce];
  for (std::size_t done = 0; done < count;) {
    const std::size_t n = std::min(kAtOnce, count - done);
    ObjectPool().TakeMany(n, records);
    // Deleted as any other: through ObjectData::operator delete, back to the pool.
    for (std::size_t i = 0; i < n; ++i) out[done + i].reset(::new (records[i]) ObjectData());
    done += n;
  }
}
void* ObjectData::operator new(std::size_t size) {
  return size == sizeof(ObjectData) ? ObjectPool().Take() : ::operator new(size);
}
void ObjectData::operator delete(void* p, std::size_t size) noexcept {
  if (size == sizeof(ObjectData))
    ObjectPool().Give(p);
  else
    ::operator delete(p);
}
void* KindDetails::operator new(std::size_t size) {
  return size == sizeof(KindDetails) ? DetailsPool().Take() : ::operator new(size);
}
void KindDetails::operator delete(void* p, std::size_t size) noexcept {
  if (size == sizeof(KindDetails))
    DetailsPool().Give(p);
  else
    ::operator delete(p);
}
#endif

}  // namespace pm
