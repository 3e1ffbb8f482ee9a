// Replays the kept inputs of every fuzz target through its entry function: the seed corpus
// (fuzz/corpus/<target>/) and every input a finding was fixed for (fuzz/regressions/<target>/).
// The entries abort on a broken invariant; the sanitizers of the test build catch the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_entries.h"

namespace {

std::vector<std::filesystem::path> InputsOf(const std::string& kind, const std::string& target) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path folder = std::filesystem::path(QM_TEST_SOURCE_DIR) / "fuzz" / kind / target;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class FuzzReplay : public ::testing::TestWithParam<qmfuzz::Target> {};

TEST_P(FuzzReplay, KeptInputsRunClean) {
  const qmfuzz::Target& target = GetParam();
  const auto seeds = InputsOf("corpus", target.name);
  EXPECT_FALSE(seeds.empty()) << "no seed inputs for " << target.name;
  for (const auto& kind : {"corpus", "regressions"}) {
    for (const auto& path : InputsOf(kind, target.name)) {
      SCOPED_TRACE(path.string());
      const std::vector<uint8_t> bytes = ReadBytes(path);
      EXPECT_EQ(target.entry(bytes.data(), bytes.size()), 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(qmfuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
