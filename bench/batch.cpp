// A serial batch of 10,000 JAN-13 symbols placed by the generation run (PlaceSymbols) and written
// as one PDF, with the peak memory of the process. A program of its own, so that the peak is the
// batch's alone.
//
//   batch/jan13_10000_pdf   PlaceSymbols of the batch, then WriteDocument of the PDF
//   batch/jan13_100_pdf     the same for 100 symbols
// Counters: place_ms and write_ms (the two halves), peak_mb (peak resident memory of the process),
// placed_mb (the peak once the batch is placed, before it is written), pdf_mb (size of the file).
// The page is large enough to hold the whole grid, so that every symbol is on it and written.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "bench/bench_support.h"
#include "common/text_field.h"
#include "host/sdk/render.h"
#include "host/sdk/session.h"
#include "linear/layout/draw_symbol.h"
#include "linear/layout/place_symbols.h"
#include "linear/settings/quillmark_settings.h"

namespace {

constexpr double kOffsetMm = 10;
constexpr double kIntervalMm = 5;

// The settings of the batch: JAN-13 with the counter in the data text.
void SetUpBatch(qm::QuillmarkSettings& s, int count) {
  s.barcode_type = qm::Jan13;
  s.serial_mode = 1;
  qm::CopyTextField(s.params[qm::Jan13].barcode_text, "490123400000");  // check digit computed
  s.WIZ_QMK_SERIAL = 0;
  s.WIZ_QMK_STEP = 1;
  s.WIZ_QMK_COUNT = count;
  s.WIZ_QMK_OFFSET_H = s.WIZ_QMK_OFFSET_V = kOffsetMm;
  s.WIZ_QMK_INTERVAL_H = s.WIZ_QMK_INTERVAL_V = kIntervalMm;
}

// Page size in points for `columns` symbol boxes to a row and as many rows as the batch needs.
void PageSize(const qm::SymbologyParams& params, int count, int columns, double* width, double* height) {
  auto symbol = std::make_unique<qm::BarSymbol>();
  qm::SizeAndEncodeSymbol(*symbol, params.barcode_text, params.option_text, qm::Jan13, 0, params);
  const double w = double(symbol->cursor_x) + 2 * double(symbol->quiet_zone);
  const double h = double(symbol->bar_height) + 2 * double(symbol->quiet_zone);
  const double gap = kIntervalMm * qm::POINTS_PER_MM, offset = kOffsetMm * qm::POINTS_PER_MM;
  *width = 2 * offset + columns * (w + gap);
  *height = 2 * offset + std::ceil(double(count) / columns) * (h + gap);
}

// count symbols, `columns` to a row.
void Batch(benchmark::State& state, int count, int columns) {
  // Named after the process, so that two runs at the same time never share the file.
  const std::filesystem::path pdf =
      std::filesystem::temp_directory_path() / ("qm_bench_batch_" + std::to_string(getpid()) + ".pdf");
  double place_ms = 0, write_ms = 0, pdf_mb = 0, placed_mb = 0;
  bool ok = true;
  for (auto _ : state) {
    qm::CreateDefaultSettings();
    SetUpBatch(*qm::gSettings, count);
    double width = 0, height = 0;
    PageSize(qm::gSettings->params[qm::Jan13], count, columns, &width, &height);
    IDocument* document = pm::NewDocument("batch", width, height);

    const auto start = std::chrono::steady_clock::now();
    ok = ok && qm::PlaceSymbols() == 0;
    const auto placed = std::chrono::steady_clock::now();
    placed_mb = qmbench::PeakResidentMegabytes();
    std::string error;
    ok = ok && pm::WriteDocument(document, pdf.string(), pm::RenderOptions{}, &error);
    const auto written = std::chrono::steady_clock::now();

    place_ms = std::chrono::duration<double, std::milli>(placed - start).count();
    write_ms = std::chrono::duration<double, std::milli>(written - placed).count();
    std::error_code ignored;
    const std::uintmax_t bytes = std::filesystem::file_size(pdf, ignored);
    pdf_mb = ignored ? 0 : double(bytes) / (1024.0 * 1024.0);
    state.PauseTiming();
    pm::CloseDocument(document);
    qm::ReleaseSettings();
    std::filesystem::remove(pdf, ignored);
    state.ResumeTiming();
  }
  if (!ok) state.SkipWithError("the batch was not placed or not written");
  state.counters["place_ms"] = place_ms;
  state.counters["write_ms"] = write_ms;
  state.counters["pdf_mb"] = pdf_mb;
  state.counters["placed_mb"] = placed_mb;
  state.counters["peak_mb"] = qmbench::PeakResidentMegabytes();
}

}  // namespace

int main(int argc, char** argv) {
  qmbench::DocumentsFolder documents;  // the preferences folder of the run, never the real one
  // The small batch first: the peak memory the large one reports is then its own.
  benchmark::RegisterBenchmark("batch/jan13_100_pdf", Batch, 100, 10)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("batch/jan13_10000_pdf", Batch, 10000, 100)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
