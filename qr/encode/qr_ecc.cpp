// Reed-Solomon error correction of the QR encoder, driven by the generator product tables of the
// table file: row t of the table is t times the generator polynomial, so one division step is
// one row XOR instead of field arithmetic.

#include <cstring>

#include "qr/encode/qr_steps.h"

namespace qm {
namespace {

// to[i] ^= row[i] for i < n, eight bytes at a time.
void AddRow(const uint8_t* row, size_t n, uint8_t* to) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t a = 0, b = 0;
    std::memcpy(&a, to + i, 8);
    std::memcpy(&b, row + i, 8);
    a ^= b;
    std::memcpy(to + i, &a, 8);
  }
  for (; i < n; ++i) to[i] ^= row[i];
}

}  // namespace

std::vector<uint8_t> ComputeQrEcc(const std::vector<uint8_t>& data, int ecc_length,
                                  const std::vector<int>& block_lengths, const uint8_t* products) {
  std::vector<uint8_t> sequence(data);
  if (ecc_length <= 0 || !products) return sequence;
  const size_t n = size_t(ecc_length);
  size_t next = 0;  // first data codeword of the current block
  std::vector<uint8_t> reg;
  for (int length : block_lengths) {
    size_t k = length > ecc_length ? size_t(length - ecc_length) : 0;
    // The block's data followed by n zero codewords (codewords beyond the data, from a table that
    // does not match the capacity, count as zero too): division step s takes codeword s and adds
    // its multiple of the generator to the n codewords after it, so the remainder ends up in the
    // last n.
    reg.assign(k + n, 0);
    for (size_t i = 0; i < k && next + i < data.size(); ++i) reg[i] = data[next + i];
    next += k;
    uint8_t* r = reg.data();
    for (size_t step = 0; step < k; ++step) {
      const uint8_t t = r[step];
      if (t != 0) AddRow(products + size_t(t) * n, n, r + step + 1);
    }
    sequence.insert(sequence.end(), reg.begin() + std::ptrdiff_t(k), reg.end());
  }
  return sequence;
}

}  // namespace qm
