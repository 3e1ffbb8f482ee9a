// A live preview's refresh, and how the generation runs scale with the size of a batch.
//
//   preview/quillmark_<type>   encode the largest symbol of a dialog (SizeAndEncodeSymbol into a
//                              fresh record) and draw it into a 300 x 300 point widget through
//                              pm::DrawWidget (bars and human-readable characters)
//   preview/moirette_v40       EncodeQrSet of a version-40 symbol and the same drawing of its cells
// A refresh has the budget of 5 ms. The widget is the bench's own (it draws the symbol the way a
// preview panel does: filled rectangles scaled into the frame, the characters through show), so
// that the row measures what every refresh pays: the encoding and the rasterising.
//
//   scaling/jan13_<n>          PlaceSymbols of a serial batch of n JAN-13 (n = 100, 1,000, 10,000)
//   scaling/qr_v10_<n>         RunQrGeneration of a serial batch of n version-10 symbols (100, 1,000)
// Each size runs once untimed, then kScalingRounds times, each round into a fresh document; the
// time is the median round's CPU time of the generation run alone. Counters: per_symbol_us (the
// median round's time per symbol; the largest batch should cost at most 1.2 times per symbol what
// the smallest does) and faults_per_symbol (the median round count of page faults, per symbol).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/text_field.h"
#include "host/sdk/session.h"
#include "host/sdk/widgets.h"
#include "linear/layout/draw_symbol.h"
#include "linear/layout/place_symbols.h"
#include "linear/settings/quillmark_settings.h"
#include "qr/encode/qr_matrix.h"
#include "qr/settings/moirette_settings.h"
#include "qr/ui/qr_generation.h"

namespace {

constexpr double kWidgetPoints = 300;

// Fits a box of w x h into the widget frame with a margin, as a preview scales its symbol.
PMMatrix FitIntoWidget(double w, double h) {
  const double scale = (kWidgetPoints - 20) / std::max({w, h, 1e-9});
  return PMMatrix(scale, 0, 0, scale, 10, 10);
}

class LinearPreview : public PanelView {
 public:
  explicit LinearPreview(const qm::BarSymbol* symbol) : symbol_(symbol) {
    SetBBox(PMRect(0, 0, kWidgetPoints, kWidgetPoints));
  }
  void Draw(IViewPort* port, SysRgn) override {
    IGraphicsPort* g = port->GetGraphicsPort();
    const qm::BarSymbol& s = *symbol_;
    g->gsave();
    g->concat(FitIntoWidget(double(s.cursor_x) + 2 * double(s.quiet_zone), double(s.bar_height) * 1.3));
    g->setgray(0);
    for (int i = 0; i < s.bar_count; ++i) {
      const qm::BarRect& b = s.bars[i];
      g->rectfill(PMRect(b.x, b.y, b.x + b.width, b.y + b.height));
    }
    g->selectfont(GetFontMgr()->GetDefaultFont(), std::max(1.0f, s.ocrtext_height));
    for (int i = 0; i < s.glyph_count; ++i) {
      const qm::TextGlyph& c = s.glyphs[i];
      g->show(c.x, c.y + c.height, WideString::FromUTF8(std::string(1, c.ch[0])));  // digits and letters
    }
    g->grestore();
  }

 private:
  const qm::BarSymbol* symbol_;
};

class QrPreview : public PanelView {
 public:
  explicit QrPreview(const qm::QrMatrix* m) : m_(m) { SetBBox(PMRect(0, 0, kWidgetPoints, kWidgetPoints)); }
  void Draw(IViewPort* port, SysRgn) override {
    IGraphicsPort* g = port->GetGraphicsPort();
    g->gsave();
    g->concat(FitIntoWidget(m_->size, m_->size));
    g->setgray(0);
    // One rectangle per run of dark modules in a row.
    for (int y = 0; y < m_->size; ++y)
      for (int x = 0; x < m_->size;) {
        if (!m_->cells[x][y]) {
          ++x;
          continue;
        }
        int end = x;
        while (end < m_->size && m_->cells[end][y]) ++end;
        g->rectfill(PMRect(x, y, end, y + 1));
        x = end;
      }
    g->grestore();
  }

 private:
  const qm::QrMatrix* m_;
};

struct LinearPreviewCase {
  const char* name;
  int type;
  const char* text;
};

// The longest data texts a dialog usually holds of the densest types.
constexpr LinearPreviewCase kLinearPreviews[] = {
    {"code128", qm::Code128, "Quillmark-preview-0123456789-ABCDEFGHIJKLMNOPQRSTUVWXYZ-abcdefghij"},
    {"gs1_128", qm::Gs1_128, "(01)04912345123459(17)250101(10)ABC123(21)SERIAL0123456789"},
};

void LinearRefresh(benchmark::State& state, LinearPreviewCase c) {
  const qm::SymbologyParams params = qmbench::DefaultParams(c.type);
  int bars = 0;
  for (auto _ : state) {
    auto symbol = std::make_unique<qm::BarSymbol>();
    qm::SizeAndEncodeSymbol(*symbol, c.text, nullptr, c.type, 0, params);
    LinearPreview view(symbol.get());
    pm::GreyRaster raster = pm::DrawWidget(&view, 1.0, true);
    bars = symbol->bar_count;
    benchmark::DoNotOptimize(raster.pixels.data());
  }
  if (bars == 0) state.SkipWithError("the data text encodes nothing");
  state.counters["bars"] = bars;
}

void QrRefresh(benchmark::State& state) {
  static const char kSentence[] = "moirette-lt: the quick brown fox jumps over the lazy dog, twice. ";
  std::string text;
  while (text.size() < 3000) text += kSentence;
  text.resize(size_t(qm::FitQrText('M', text.c_str(), int(text.size()), 'B', 40, false)));
  int size = 0;
  for (auto _ : state) {
    int count = 0;
    qm::QrMatrix* set = qm::EncodeQrSet(text.c_str(), 'M', '*', 40, 0, 0, &count);
    if (set == nullptr || count == 0) break;
    QrPreview view(&set[0]);
    pm::GreyRaster raster = pm::DrawWidget(&view, 1.0, true);
    size = set[0].size;
    benchmark::DoNotOptimize(raster.pixels.data());
    qm::FreeQrSet(set);
  }
  if (size != 177) state.SkipWithError("not a version-40 symbol");
}

// A page large enough for the whole grid of either batch.
constexpr double kPagePoints = 14400;
// Timed rounds of every batch size, after one untimed round: the same number for every size, so
// that neither the median nor the spread favours the small batches.
constexpr int kScalingRounds = 5;

// CPU time of this thread (user and system: the page faults of a growing page model count), so
// that the time other processes of a shared machine take does not.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void SetUpJan13Batch(int count) {
  qm::CreateDefaultSettings();
  qm::QuillmarkSettings& s = *qm::gSettings;
  s.barcode_type = qm::Jan13;
  s.serial_mode = 1;
  qm::CopyTextField(s.params[qm::Jan13].barcode_text, "490123400000");
  s.WIZ_QMK_SERIAL = 0;
  s.WIZ_QMK_STEP = 1;
  s.WIZ_QMK_COUNT = count;
  s.WIZ_QMK_OFFSET_H = s.WIZ_QMK_OFFSET_V = 10;
  s.WIZ_QMK_INTERVAL_H = s.WIZ_QMK_INTERVAL_V = 1;
}

void SetUpQrBatch(int count) {
  qm::CreateDefaultMoiretteSettings();
  qm::MoiretteSettings& s = *qm::gMoiretteSettings;
  // The counter is the run of ten digits: every symbol holds as many bytes.
  qm::CopyTextField(s.barcode_text, "MOIRETTE-LT SERIAL 0000000000 VERSION TEN, LEVEL M, BYTES");
  s.qr_version = 10;
  s.serial_mode = 1;
  s.WIZ_QMK_SERIAL = 0;
  s.WIZ_QMK_STEP = 1;
  s.WIZ_QMK_COUNT = count;
  s.WIZ_QMK_OFFSET_H = s.WIZ_QMK_OFFSET_V = 10;
  s.WIZ_QMK_INTERVAL_H = s.WIZ_QMK_INTERVAL_V = 1;
}

struct ScalingKind {
  void (*set_up)(int count);
  int (*run)();  // the generation run of the plug-in
  void (*release)();
  double page_points;
};

const ScalingKind kJan13Scaling = {SetUpJan13Batch, qm::PlaceSymbols, qm::ReleaseSettings, kPagePoints};
const ScalingKind kQrScaling = {SetUpQrBatch, qm::RunQrGeneration, qm::ReleaseMoiretteSettings, kPagePoints * 4};

// One generation run of `count` symbols into a fresh document; the settings, the document and
// their release lie outside the time. False when the batch was not placed.
bool TimedBatch(const ScalingKind& kind, int count, double* seconds, long* faults) {
  kind.set_up(count);
  IDocument* document = pm::NewDocument("scaling", kind.page_points, kind.page_points);
  const long faults_before = MinorFaults();
  const double start = ThreadSeconds();
  const bool ok = kind.run() == 0;
  *seconds = ThreadSeconds() - start;
  *faults = MinorFaults() - faults_before;
  pm::CloseDocument(document);
  kind.release();
  // Every round starts with no free pages kept by the allocator, as a first batch does: a round
  // after a smaller one would otherwise reuse pages the earlier one faulted in, and a large one
  // (whose pages are given back) would pay the faults alone.
  malloc_trim(0);
  return ok;
}

// The row's time is the median of the timed rounds; the untimed first round takes what only a
// first batch pays (the fonts, the tables, the caches).
void ScalingBatch(benchmark::State& state, ScalingKind kind, int count) {
  std::vector<double> seconds;
  std::vector<double> faults;
  bool ok = true;
  for (auto _ : state) {
    for (int round = 0; round <= kScalingRounds && ok; ++round) {
      double s = 0;
      long f = 0;
      ok = TimedBatch(kind, count, &s, &f);
      if (round == 0) continue;
      seconds.push_back(s);
      faults.push_back(double(f));
    }
    if (!ok) break;
    state.SetIterationTime(Median(seconds));
  }
  if (!ok) {
    state.SkipWithError("the batch was not placed");
    return;
  }
  state.counters["per_symbol_us"] = Median(seconds) / count * 1e6;
  state.counters["faults_per_symbol"] = Median(faults) / count;
}

}  // namespace

int main(int argc, char** argv) {
  qmbench::DocumentsFolder documents;  // the QR table, where EncodeQrSet reads it
  if (!documents.ok()) return 1;
  documents.WaitUntilTableKept();
  for (const LinearPreviewCase& c : kLinearPreviews)
    benchmark::RegisterBenchmark((std::string("preview/quillmark_") + c.name).c_str(), LinearRefresh, c)
        ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("preview/moirette_v40", QrRefresh)->Unit(benchmark::kMicrosecond);
  for (int n : {100, 1000, 10000})
    benchmark::RegisterBenchmark(("scaling/jan13_" + std::to_string(n)).c_str(), ScalingBatch, kJan13Scaling, n)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
  for (int n : {100, 1000})
    benchmark::RegisterBenchmark(("scaling/qr_v10_" + std::to_string(n)).c_str(), ScalingBatch, kQrScaling, n)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
