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
// Counter per_symbol_us: time per symbol; the largest batch should cost at most 1.2 times per
// symbol what the smallest does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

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

void Jan13Batch(benchmark::State& state, int count) {
  for (auto _ : state) {
    state.PauseTiming();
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
    IDocument* document = pm::NewDocument("scaling", kPagePoints, kPagePoints);
    state.ResumeTiming();
    if (qm::PlaceSymbols() != 0) state.SkipWithError("the batch was not placed");
    state.PauseTiming();
    pm::CloseDocument(document);
    qm::ReleaseSettings();
    state.ResumeTiming();
  }
  state.counters["per_symbol_us"] =
      benchmark::Counter(double(count) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}

void QrBatch(benchmark::State& state, int count) {
  for (auto _ : state) {
    state.PauseTiming();
    qm::CreateDefaultMoiretteSettings();
    qm::MoiretteSettings& s = *qm::gMoiretteSettings;
    qm::CopyTextField(s.barcode_text, "MOIRETTE-LT SERIAL 0000000000 VERSION TEN, LEVEL M, BYTES");
    s.qr_version = 10;
    s.serial_mode = 1;
    s.WIZ_QMK_SERIAL = 0;
    s.WIZ_QMK_STEP = 1;
    s.WIZ_QMK_COUNT = count;
    s.WIZ_QMK_OFFSET_H = s.WIZ_QMK_OFFSET_V = 10;
    s.WIZ_QMK_INTERVAL_H = s.WIZ_QMK_INTERVAL_V = 1;
    IDocument* document = pm::NewDocument("scaling", kPagePoints * 4, kPagePoints * 4);
    state.ResumeTiming();
    if (qm::RunQrGeneration() != 0) state.SkipWithError("the batch was not placed");
    state.PauseTiming();
    pm::CloseDocument(document);
    qm::ReleaseMoiretteSettings();
    state.ResumeTiming();
  }
  state.counters["per_symbol_us"] =
      benchmark::Counter(double(count) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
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
    benchmark::RegisterBenchmark(("scaling/jan13_" + std::to_string(n)).c_str(), Jan13Batch, n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(n >= 10000 ? 1 : 3);
  for (int n : {100, 1000})
    benchmark::RegisterBenchmark(("scaling/qr_v10_" + std::to_string(n)).c_str(), QrBatch, n)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(n >= 1000 ? 1 : 3);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
