#include "tools/qr_table/qr_sections.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "qr/encode/qr_standard.h"
#include "tools/qr_table/lzss_compress.h"

namespace qmtool {

using namespace qm::qr_standard;

std::vector<int> EccLengthsInUse() {
  bool used[256] = {};
  for (int level = 0; level < kLevelCount; ++level)
    for (int v = 0; v < kMaxVersion; ++v) used[kEccPerBlock[level][v]] = true;
  std::vector<int> lengths;
  for (int n = 0; n < 256; ++n)
    if (used[n]) lengths.push_back(n);
  return lengths;
}

std::string PlacementSectionName(int version, int level) {
  char name[16];
  std::snprintf(name, sizeof name, "QRA_S%2.2d%c", version, kLevelLetters[level]);
  return name;
}

std::string PatternSectionName(int version) {
  char name[16];
  std::snprintf(name, sizeof name, "QRB_S%2.2d", version);
  return name;
}

std::string GeneratorSectionName(int ecc_length) {
  char name[16];
  std::snprintf(name, sizeof name, "QRC_S%2.2d", ecc_length);
  return name;
}

std::vector<QrSection> BuildAllSections() {
  std::vector<QrSection> sections;
  for (int v = 1; v <= kMaxVersion; ++v)
    for (int level = 0; level < kLevelCount; ++level)
      sections.push_back({PlacementSectionName(v, level), BuildPlacementSection(v, level)});
  for (int v = 1; v <= kMaxVersion; ++v) sections.push_back({PatternSectionName(v), BuildPatternSection(v)});
  for (int n : EccLengthsInUse()) sections.push_back({GeneratorSectionName(n), BuildGeneratorSection(n)});
  return sections;
}

std::vector<uint8_t> BuildTableFile(const std::vector<QrSection>& sections) {
  constexpr size_t kIndexBytes = 8192;
  std::vector<std::vector<uint8_t>> packed;
  for (const QrSection& s : sections) packed.push_back(LzssCompress(s.data));
  std::string index;
  size_t offset = kIndexBytes;
  for (size_t i = 0; i < sections.size(); ++i) {
    char line[300];
    std::snprintf(line, sizeof line, "%08X:%08X:%s\r\n", unsigned(offset), unsigned(packed[i].size()),
                  sections[i].name.c_str());
    index += line;
    offset += packed[i].size();
  }
  // The reader stops at the first NUL, so the index must leave at least one before byte 8192.
  if (index.size() >= kIndexBytes) {
    std::fprintf(stderr, "QR table index of %zu bytes does not fit in %zu\n", index.size(), kIndexBytes);
    std::abort();
  }
  std::vector<uint8_t> file(index.begin(), index.end());
  file.resize(kIndexBytes, 0);
  for (const auto& p : packed) file.insert(file.end(), p.begin(), p.end());
  return file;
}

}  // namespace qmtool
