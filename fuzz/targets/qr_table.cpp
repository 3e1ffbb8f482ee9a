// The QR table reader on a fuzzed table file: the section lookup and expansion in memory and
// from the installed file, and the LZSS expansion of the raw bytes.
#include <cstdlib>
#include <fstream>

#include "fuzz/fuzz_entries.h"
#include "qr/encode/qr_table.h"

namespace qmfuzz {
namespace {

// Names the encoder asks for (all three kinds, the smallest versions, so that small seeds hold
// them), and a few it never asks for.
constexpr const char* kSectionNames[] = {
    "QRA_S01L", "QRA_S01M", "QRA_S01Q", "QRA_S01H", "QRA_S02L", "QRA_S02H", "QRA_S40H", "QRB_S01",
    "QRB_S02",  "QRB_S40",  "QRC_S07",  "QRC_S10",  "QRC_S13",  "QRC_S17",  "QRC_S30",  "QRA_S00L",
    "QRA_S41L", "QRA_S1L",  "QRA_S01X", "QRB",      "",         "QRA_S01LL"};
constexpr size_t kSectionCount = sizeof kSectionNames / sizeof kSectionNames[0];

void CheckExpanded(uint8_t* buffer, int length, const char* what) {
  Require((buffer == nullptr) == (length == 0), what);
  Require(length >= 0, what);
  // Touch every byte, so that the sanitizer sees a length longer than the buffer.
  unsigned sum = 0;
  for (int i = 0; i < length; ++i) sum += buffer[i];
  (void)sum;
  qm::FreeQrTable(buffer);
}

}  // namespace

int QrTableEntry(const uint8_t* data, size_t size) {
  UseTableDocuments();
  Input in{data, size};
  const char* name = kSectionNames[in.Byte() % kSectionCount];
  const uint8_t* file = data + in.at;
  const size_t file_size = size - in.at;

  int length = -1;
  uint8_t* buffer = qm::ReadQrTableFromImage(file, file_size, name, &length);
  CheckExpanded(buffer, length, "ReadQrTableFromImage: a buffer and its length disagree");

  {
    std::ofstream out(PrefsFolder() + "/Moirette-LT/MOIR_QR.DAT", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file), std::streamsize(file_size));
  }
  length = -1;
  buffer = qm::ReadQrTable(name, &length);
  CheckExpanded(buffer, length, "ReadQrTable: a buffer and its length disagree");

  length = -1;
  buffer = qm::LzssExpand(file, file_size, &length);
  CheckExpanded(buffer, length, "LzssExpand: a buffer and its length disagree");
  return 0;
}

}  // namespace qmfuzz
