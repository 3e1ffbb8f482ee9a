// QR encoding, ours beside libqrencode and libzint: the same byte text, filling the symbol, at the
// same version and level.
//
// Rows, per version v (1, 10, 25, 40) and level l (L, H):
//   qr/v<v><l>/ours          EncodeQrSet (automatic mode and mask), FreeQrSet
//   qr/v<v><l>/qrencode      QRcode_encodeString8bit, QRcode_free
//   qr/v<v><l>/zint          ZBarcode_Create, ZBarcode_Encode, ZBarcode_Delete
// and qr/record: allocating and freeing one zero-filled QrMatrix, the fixed 31 KB record that
// EncodeQrSet hands out per symbol.
#include <benchmark/benchmark.h>
#include <qrencode.h>
#include <zint.h>

#include <cstring>
#include <string>

#include "bench/bench_support.h"
#include "qr/encode/qr_matrix.h"

namespace {

// Lower-case text with punctuation: every encoder takes it as bytes, none finds a numeric or
// alphanumeric run worth a mode switch.
std::string FillingText(char level, int version) {
  static const char kSentence[] = "moirette-lt: the quick brown fox jumps over the lazy dog, twice. ";
  std::string text;
  while (text.size() < 3000) text += kSentence;
  const int fit = qm::FitQrText(level, text.c_str(), int(text.size()), 'B', version, false);
  text.resize(size_t(fit));
  return text;
}

struct QrCase {
  int version;
  char level;
};

constexpr QrCase kCases[] = {{1, 'L'}, {1, 'H'}, {10, 'L'}, {10, 'H'}, {25, 'L'}, {25, 'H'}, {40, 'L'}, {40, 'H'}};

int ExpectedSize(int version) { return 17 + 4 * version; }

void Ours(benchmark::State& state, QrCase c) {
  const std::string text = FillingText(c.level, c.version);
  int size = 0;
  for (auto _ : state) {
    int count = 0;
    qm::QrMatrix* set = qm::EncodeQrSet(text.c_str(), c.level, '*', c.version, 0, 0, &count);
    size = set != nullptr && count > 0 ? set[0].size : 0;
    benchmark::DoNotOptimize(set);
    qm::FreeQrSet(set);
  }
  if (size != ExpectedSize(c.version)) state.SkipWithError("not one symbol of the version");
  state.counters["bytes"] = double(text.size());
}

void Qrencode(benchmark::State& state, QrCase c) {
  const std::string text = FillingText(c.level, c.version);
  const QRecLevel level = c.level == 'L' ? QR_ECLEVEL_L : QR_ECLEVEL_H;
  int size = 0;
  for (auto _ : state) {
    QRcode* code = QRcode_encodeString8bit(text.c_str(), c.version, level);
    size = code != nullptr ? code->width : 0;
    benchmark::DoNotOptimize(code);
    QRcode_free(code);
  }
  if (size != ExpectedSize(c.version)) state.SkipWithError("not one symbol of the version");
}

void Zint(benchmark::State& state, QrCase c) {
  const std::string text = FillingText(c.level, c.version);
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  int size = 0;
  for (auto _ : state) {
    zint_symbol* z = ZBarcode_Create();
    z->symbology = BARCODE_QRCODE;
    z->option_1 = c.level == 'L' ? 1 : 4;
    z->option_2 = c.version;
    const int result = ZBarcode_Encode(z, data, int(text.size()));
    size = result < ZINT_ERROR ? z->width : 0;
    benchmark::DoNotOptimize(z->encoded_data);
    ZBarcode_Delete(z);
  }
  if (size != ExpectedSize(c.version)) state.SkipWithError("not one symbol of the version");
}

void Record(benchmark::State& state) {
  for (auto _ : state) {
    auto* record = new qm::QrMatrix[1]();
    benchmark::DoNotOptimize(record);
    benchmark::ClobberMemory();
    delete[] record;
  }
  state.counters["bytes"] = double(sizeof(qm::QrMatrix));
}

int RegisterAll() {
  for (const QrCase& c : kCases) {
    const std::string row = "qr/v" + std::to_string(c.version) + c.level;
    benchmark::RegisterBenchmark((row + "/ours").c_str(), Ours, c);
    benchmark::RegisterBenchmark((row + "/qrencode").c_str(), Qrencode, c);
    benchmark::RegisterBenchmark((row + "/zint").c_str(), Zint, c);
  }
  benchmark::RegisterBenchmark("qr/record", Record);
  return 0;
}

const int kRegistered = RegisterAll();

}  // namespace

int main(int argc, char** argv) {
  qmbench::DocumentsFolder documents;  // the QR table, where EncodeQrSet reads it
  if (!documents.ok()) return 1;
  documents.WaitUntilTableKept();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
