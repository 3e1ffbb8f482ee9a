#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <new>
#include <vector>

#include "host/model/record_pool.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST(RecordPool, RecordsComeBackAndAreTakenAgain) {
  pm::RecordPool pool(40);
  std::vector<void*> taken;
  for (int i = 0; i < 100000; ++i) taken.push_back(pool.Take());  // several slabs
  for (size_t i = 1; i < taken.size(); ++i) ASSERT_NE(taken[i], taken[i - 1]);
  void* first = taken.front();
  for (void* r : taken) pool.Give(r);
  EXPECT_EQ(pool.Take(), first);  // all back: filled again from the first slab
}

// Out of memory, the pool refuses each record it cannot place and stays usable: the next record
// asks for a slab again, and records given back are taken again. Run in a child whose address
// space is capped (the sanitizer's shadow memory does not fit under such a cap).
TEST(RecordPool, ASlabThatCannotBeHadLeavesThePoolUsable) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    pm::RecordPool pool(64);
    std::vector<void*> taken;
    taken.reserve(1 << 22);
    rlimit cap{};
    getrlimit(RLIMIT_AS, &cap);
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) pages = 0;
      std::fclose(f);
    }
    if (pages == 0) _exit(10);
    cap.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(64) << 20);
    if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(11);
    int refused = 0;
    try {
      for (;;) taken.push_back(pool.Take());
    } catch (const std::bad_alloc&) {
      ++refused;
    }
    try {
      pool.Take();
    } catch (const std::bad_alloc&) {
      ++refused;
    }
    if (refused != 2 || taken.size() < 1000) _exit(12);
    void* last = taken.back();
    pool.Give(last);
    if (pool.Take() != last) _exit(13);
    for (void* r : taken) pool.Give(r);
    if (pool.Take() != taken.front()) _exit(14);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
