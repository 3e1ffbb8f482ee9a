// EncodeQrSet with a fuzzed text, level, version, mode, division and mask.
#include "fuzz/fuzz_entries.h"
#include "qr/encode/qr_matrix.h"

namespace qmfuzz {

int EncodeQrSetEntry(const uint8_t* data, size_t size) {
  UseDocuments();
  Input in{data, size};
  // Each parameter byte reaches every valid value and a few beyond on either side.
  const char level = "LMQHX"[in.Byte() % 5];
  const char mode = "*NABKMZ"[in.Byte() % 7];
  const int version = int(in.Byte() % 43) - 1;   // -1 .. 41
  const int division = int(in.Byte() % 19) - 1;  // -1 .. 17
  const int mask = int(in.Byte() % 11) - 1;      // -1 .. 9
  // A settings text holds at most 8191 bytes.
  const std::string text = in.Text(8191);

  int count = -1;
  qm::QrMatrix* set = qm::EncodeQrSet(text.c_str(), level, mode, version, division, mask, &count);
  Require((set == nullptr) == (count == 0), "a set and its count disagree");
  Require(count >= 0 && count <= qm::kQrMaxSetSymbols, "more than 16 symbols in a set");
  for (int i = 0; i < count; ++i) {
    const qm::QrMatrix& m = set[i];
    const bool sized = m.size == 0 || (m.size >= 21 && m.size <= qm::kQrMaxSize && (m.size - 17) % 4 == 0);
    Require(sized, "a symbol size that is no QR version");
    if (m.size != 0 && version >= 1 && version <= qm::kQrMaxVersion)
      Require(m.size == 17 + 4 * version, "a fixed version not kept");
    for (int x = 0; x < m.size; ++x)
      for (int y = 0; y < m.size; ++y) Require(m.cells[x][y] <= 1, "a module that is neither dark nor light");
  }
  qm::FreeQrSet(set);
  return 0;
}

}  // namespace qmfuzz
