// The libFuzzer entry of one fuzz program: QM_FUZZ_TARGET names its entry in kTargets.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_entries.h"

namespace {

int (*FindEntry())(const uint8_t*, size_t) {
  for (const qmfuzz::Target& target : qmfuzz::kTargets)
    if (std::strcmp(target.name, QM_FUZZ_TARGET) == 0) return target.entry;
  std::fprintf(stderr, "no fuzz target named %s\n", QM_FUZZ_TARGET);
  std::abort();
}

}  // namespace

// The fuzzer runs the costly checks on a sample of the inputs (see SampleCostlyChecks).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qmfuzz::SampleCostlyChecks(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int (*const entry)(const uint8_t*, size_t) = FindEntry();
  return entry(data, size);
}
