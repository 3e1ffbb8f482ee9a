// The QR table reader on a fuzzed table file: the section lookup and expansion in memory and
// from the installed file, the LZSS expansion of the raw bytes, and a version 1 encoding that
// reads its sections from the file.
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define QM_FUZZ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_FUZZ_ASAN 1
#endif
#endif
#if QM_FUZZ_ASAN
#include <sanitizer/asan_interface.h>
#endif

#include "fuzz/fuzz_entries.h"
#include "qr/encode/qr_matrix.h"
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

// Reads every byte, so that the address sanitizer reports a length longer than the buffer.
void TouchEveryByte(const uint8_t* buffer, int length) {
  unsigned sum = 0;
  for (int i = 0; i < length; ++i) sum += buffer[i];
  (void)sum;
}

void CheckExpanded(uint8_t* buffer, int length, const char* what) {
  Require((buffer == nullptr) == (length == 0), what);
  Require(length >= 0, what);
#if QM_FUZZ_ASAN
  // The sanitizer's shadow memory tells at once whether the whole length is the buffer's; only a
  // length that is not reads the bytes, for the sanitizer's own report.
  if (length > 0 && __asan_region_is_poisoned(buffer, size_t(length)) != nullptr) TouchEveryByte(buffer, length);
#else
  TouchEveryByte(buffer, length);
#endif
  qm::FreeQrTable(buffer);
}

}  // namespace

int QrTableEntry(const uint8_t* data, size_t size) {
  UseTableDocuments();
  Input in{data, size};
  const uint8_t selector = in.Byte();
  const char* name = kSectionNames[selector % kSectionCount];
  const uint8_t* file = data + in.at;
  const size_t file_size = size - in.at;

  int length = -1;
  uint8_t* buffer = qm::ReadQrTableFromImage(file, file_size, name, &length);
  CheckExpanded(buffer, length, "ReadQrTableFromImage: a buffer and its length disagree");

  WriteInputFile(PrefsFolder() + "/Moirette-LT/MOIR_QR.DAT", file, file_size);
  length = -1;
  buffer = qm::ReadQrTable(name, &length);
  CheckExpanded(buffer, length, "ReadQrTable: a buffer and its length disagree");

  length = -1;
  buffer = qm::LzssExpand(file, file_size, &length);
  CheckExpanded(buffer, length, "LzssExpand: a buffer and its length disagree");

  // The encoder over the same file: a damaged section may spoil the symbol, never the memory
  // around it. Version 1 takes its sections from the small seeds.
  const char level = "LMQH"[selector / kSectionCount % 4];
  int count = -1;
  qm::QrMatrix* set = qm::EncodeQrSet("QM 0123", level, '*', 1, 0, 0, &count);
  Require((set == nullptr) == (count == 0) && count <= 1, "one version 1 symbol expected");
  for (int i = 0; i < count; ++i) {
    Require(set[i].size == 0 || set[i].size == 21, "a version 1 symbol of another size");
    bool all_modules_0_or_1 = true;
    for (int x = 0; x < set[i].size; ++x)
      for (int y = 0; y < set[i].size; ++y) all_modules_0_or_1 &= set[i].cells[x][y] <= 1;
    Require(all_modules_0_or_1, "a module that is neither dark nor light");
  }
  qm::FreeQrSet(set);
  return 0;
}

}  // namespace qmfuzz
