// Linear encoding, ours beside libzint on the same data as the same symbology.
//
// Rows, per type:
//   linear/<type>/ours         allocate a zero-filled BarSymbol, SizeSymbol, EncodeSymbol, free
//   linear/<type>/ours_reused  SizeSymbol and EncodeSymbol into one record kept across iterations
//   linear/<type>/zint         ZBarcode_Create, ZBarcode_Encode, ZBarcode_Delete
// and linear/record: allocating and freeing one zero-filled BarSymbol alone. The record is a fixed
// 25 KB block, and its zero fill is a share of every "ours" row that zint pays the same way for its
// own fixed zint_symbol (ZBarcode_Create zero-fills about 30 KB).
#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstdlib>
#include <cstring>

#include "bench/bench_support.h"
#include "linear/encode/bar_symbol.h"

namespace {

struct LinearCase {
  const char* name;
  int type;
  const char* text;       // our data text
  int zint_symbology;     // 0: zint has no such symbology
  const char* zint_text;  // the same data as zint takes it
  int zint_option_2;      // zint's check-character option, to do the work our defaults do
};

// One representative data text per type, of the length such symbols usually carry.
constexpr LinearCase kCases[] = {
    {"jan13", qm::Jan13, "4901234567894", BARCODE_EANX, "4901234567894", 0},
    {"jan8", qm::Jan8, "4901234", BARCODE_EANX, "4901234", 0},
    {"jan_publication", qm::JanPublication, "9784101010014\t1920195005009", 0, "", 0},
    {"upca", qm::UpcA, "01234567890", BARCODE_UPCA, "01234567890", 0},
    {"upce", qm::UpcE, "01234500006", BARCODE_UPCE, "0123456", 0},
    {"addon5", qm::AddOn5, "12345", 0, "", 0},
    {"industrial2of5", qm::Industrial2of5, "1234567890", BARCODE_C25IND, "1234567890", 1},
    {"iata2of5_17", qm::Iata2of5Fixed17, "1234567890123456", BARCODE_C25IATA, "1234567890123456", 1},
    {"iata2of5", qm::Iata2of5, "1234567890", BARCODE_C25IATA, "1234567890", 1},
    {"matrix2of5", qm::Matrix2of5, "1234567890", BARCODE_C25STANDARD, "1234567890", 1},
    {"itf", qm::Itf, "1234567890123", BARCODE_C25INTER, "1234567890123", 1},
    {"weighted2of5", qm::Weighted2of5, "1234567890", 0, "", 0},
    {"itf14", qm::ItfLogistics, "1490123456789", BARCODE_ITF14, "1490123456789", 0},
    {"nw7", qm::Nw7, "A1234567890B", BARCODE_CODABAR, "A1234567890B", 1},
    {"code39", qm::Code39, "CODE39-12345", BARCODE_CODE39, "CODE39-12345", 1},
    {"code11", qm::Code11, "0123456789-", BARCODE_CODE11, "0123456789-", 1},
    {"code93", qm::Code93, "CODE93 TEST 12", BARCODE_CODE93, "CODE93 TEST 12", 0},
    {"code128", qm::Code128, "Quillmark-1234567890", BARCODE_CODE128, "Quillmark-1234567890", 0},
    {"gs1_128", qm::Gs1_128, "(01)04912345123459(17)250101(10)ABC123", BARCODE_GS1_128,
     "[01]04912345123459[17]250101[10]ABC123", 0},
    {"japan_post", qm::JapanPostCustomer, "26300233-2-1", BARCODE_JAPANPOST, "26300233-2-1", 0},
    {"databar_omni", qm::DataBarOmni, "(01)04912345123459", BARCODE_DBAR_OMN, "0491234512345", 0},
    {"databar_limited", qm::DataBarLimited, "(01)04912345123459", BARCODE_DBAR_LTD, "0491234512345", 0},
    {"databar_expanded", qm::DataBarExpanded, "(01)04912345123459(3103)001750", BARCODE_DBAR_EXP,
     "[01]04912345123459[3103]001750", 0},
    // zint draws Truncated as Omnidirectional at a lower height: the same encoding work.
    {"databar_truncated", qm::DataBarTruncated, "(01)04912345123459", BARCODE_DBAR_OMN, "0491234512345", 0},
    {"databar_stacked", qm::DataBarStacked, "(01)04912345123459", BARCODE_DBAR_STK, "0491234512345", 0},
    {"databar_stacked_omni", qm::DataBarStackedOmni, "(01)04912345123459", BARCODE_DBAR_OMNSTK,
     "0491234512345", 0},
};

void Ours(benchmark::State& state, const LinearCase& c) {
  const qm::SymbologyParams params = qmbench::DefaultParams(c.type);
  int bars = 0;
  for (auto _ : state) {
    auto* symbol = static_cast<qm::BarSymbol*>(std::calloc(1, sizeof(qm::BarSymbol)));
    qmbench::SizeWith(c.type, params, *symbol);
    qm::EncodeSymbol(c.text, nullptr, c.type, 0, *symbol);
    bars = symbol->bar_count;
    benchmark::DoNotOptimize(symbol);
    std::free(symbol);
  }
  if (bars == 0) state.SkipWithError("the data text encodes nothing");
  state.counters["bars"] = bars;
}

void OursReused(benchmark::State& state, const LinearCase& c) {
  const qm::SymbologyParams params = qmbench::DefaultParams(c.type);
  auto symbol = std::make_unique<qm::BarSymbol>();
  for (auto _ : state) {
    qmbench::SizeWith(c.type, params, *symbol);
    qm::EncodeSymbol(c.text, nullptr, c.type, 0, *symbol);
    benchmark::DoNotOptimize(symbol->bar_count);
  }
}

void Zint(benchmark::State& state, const LinearCase& c) {
  const auto* data = reinterpret_cast<const unsigned char*>(c.zint_text);
  const int length = int(std::strlen(c.zint_text));
  int result = 0;
  int width = 0;
  for (auto _ : state) {
    zint_symbol* z = ZBarcode_Create();
    z->symbology = c.zint_symbology;
    z->option_2 = c.zint_option_2;
    result = ZBarcode_Encode(z, data, length);
    width = z->width;
    benchmark::DoNotOptimize(z->encoded_data);
    ZBarcode_Delete(z);
  }
  if (result >= ZINT_ERROR) state.SkipWithError("zint rejects the data");
  state.counters["modules"] = width;
}

void Record(benchmark::State& state) {
  for (auto _ : state) {
    auto* symbol = static_cast<qm::BarSymbol*>(std::calloc(1, sizeof(qm::BarSymbol)));
    benchmark::DoNotOptimize(symbol);
    benchmark::ClobberMemory();
    std::free(symbol);
  }
  state.counters["bytes"] = double(sizeof(qm::BarSymbol));
}

int RegisterAll() {
  for (const LinearCase& c : kCases) {
    const std::string row = std::string("linear/") + c.name;
    benchmark::RegisterBenchmark((row + "/ours").c_str(), Ours, c);
    benchmark::RegisterBenchmark((row + "/ours_reused").c_str(), OursReused, c);
    if (c.zint_symbology != 0) benchmark::RegisterBenchmark((row + "/zint").c_str(), Zint, c);
  }
  benchmark::RegisterBenchmark("linear/record", Record);
  return 0;
}

const int kRegistered = RegisterAll();

}  // namespace

BENCHMARK_MAIN();
