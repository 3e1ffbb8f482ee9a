// Drawing into the page model: one linear symbol and QR symbols, with their page items.
//
//   drawing/draw_symbol_jan13   DrawSymbol of a JAN-13 (size, encode, box, bars, text frames, group)
//   drawing/place_qr_v10        PlaceQrSymbol of a version-10 symbol (encoding included)
//   drawing/place_qr_v40        PlaceQrSymbol of a version-40 symbol: the live preview's budget
//                               is 16 ms for encoding and placing it
// Each placement is one command sequence, one undo step, as the generation runs make it. The
// document is replaced every kItemsPerDocument symbols, outside the timing, so that the page model
// never grows past the size of a real document.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "common/host_ops.h"
#include "host/sdk/session.h"
#include "linear/layout/draw_symbol.h"
#include "qr/encode/qr_matrix.h"
#include "qr/layout/qr_layout.h"
#include "qr/settings/moirette_settings.h"

namespace {

constexpr int kItemsPerDocument = 500;

// A fresh front document for every kItemsPerDocument symbols.
class Documents {
 public:
  Documents() { Renew(); }
  ~Documents() { pm::CloseDocument(document_); }
  void Next(benchmark::State& state) {
    if (++placed_ < kItemsPerDocument) return;
    state.PauseTiming();
    pm::CloseDocument(document_);
    Renew();
    state.ResumeTiming();
  }

 private:
  void Renew() {
    document_ = pm::NewDocument("bench", 210 * pm::kPointsPerMillimetre, 297 * pm::kPointsPerMillimetre);
    placed_ = 0;
  }
  IDocument* document_ = nullptr;
  int placed_ = 0;
};

void DrawSymbolJan13(benchmark::State& state) {
  const qm::SymbologyParams params = qmbench::DefaultParams(qm::Jan13);
  Documents documents;
  bool drawn = true;
  for (auto _ : state) {
    ICommandSequence* sequence = qm::HostBeginCommandSequence("Quillmark");
    UIDRef group = qm::DrawSymbol(UIDRef::gNull, 300, 400, "4901234567894", nullptr, qm::Jan13, 0, params);
    qm::HostEndCommandSequence(sequence);
    drawn = drawn && !group.IsNull();
    documents.Next(state);
  }
  if (!drawn) state.SkipWithError("DrawSymbol drew nothing");
}

// A byte text that fills the version at level M.
std::string FillingText(int version) {
  static const char kSentence[] = "moirette-lt: the quick brown fox jumps over the lazy dog, twice. ";
  std::string text;
  while (text.size() < 3000) text += kSentence;
  text.resize(size_t(qm::FitQrText('M', text.c_str(), int(text.size()), 'B', version, false)));
  return text;
}

void PlaceQr(benchmark::State& state, int version) {
  const std::string text = FillingText(version);
  qm::CreateDefaultMoiretteSettings();  // the placement reads its font and mask from the settings
  Documents documents;
  bool drawn = true;
  const double cell = 0.5 * qm::POINTS_PER_MM;
  for (auto _ : state) {
    ICommandSequence* sequence = qm::HostBeginCommandSequence("Moirette-LT");
    UIDRef group = qm::PlaceQrSymbol(UIDRef::gNull, 300, 400, cell, 0, false, text.c_str(), "", 'M', '*', version, 0);
    qm::HostEndCommandSequence(sequence);
    drawn = drawn && !group.IsNull();
    documents.Next(state);
  }
  qm::ReleaseMoiretteSettings();
  if (!drawn) state.SkipWithError("PlaceQrSymbol drew nothing");
  state.counters["bytes"] = double(text.size());
}

}  // namespace

int main(int argc, char** argv) {
  qmbench::DocumentsFolder documents;  // the QR table, where EncodeQrSet reads it
  if (!documents.ok()) return 1;
  documents.WaitUntilTableKept();
  benchmark::RegisterBenchmark("drawing/draw_symbol_jan13", DrawSymbolJan13)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("drawing/place_qr_v10", PlaceQr, 10)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("drawing/place_qr_v40", PlaceQr, 40)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
