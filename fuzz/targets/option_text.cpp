// The option-text layout over a sample symbol of each type, with a fuzzed (decoded) option text.
#include <cstring>
#include <memory>

#include "fuzz/fuzz_entries.h"
#include "fuzz/targets/symbol_checks.h"
#include "linear/encode/bar_symbol.h"
#include "linear/layout/option_text.h"
#include "linear/settings/quillmark_settings.h"
#include "tests/support/sized_symbol.h"

namespace qmfuzz {
namespace {

// A data text of each type that encodes to a full symbol.
constexpr const char* kSampleTexts[qm::kSymbologyCount] = {
    "4901234567894", "4901234", "9784101010014\t1920195005009", "01234567890", "01234500006", "12345",
    "1234567890", "1234567890123456", "1234567890", "1234567890", "1234567890123", "1234567890",
    "1490123456789\t12345", "A1234567890B", "CODE39-12345:2", "0123456789-", "CODE93 TEST 12",
    "Quillmark-1234567890", "(01)04912345123459(17)250101(10)ABC123", "26300233-2-1", "(01)04912345123459",
    "(01)04912345123459", "(01)04912345123459(3103)001750", "(01)04912345123459", "(01)04912345123459",
    "(01)04912345123459"};

// The sample symbol as EncodeSymbol leaves it, before the option text is laid out: the same for
// every input of a type, binding direction, text alignment and quiet zone, so each is encoded once
// (on first use) and copied for the inputs after.
const qm::BarSymbol& EncodedSample(int type, int barcode_toji, const qmtest::Looks& looks, bool narrow_quiet_zone) {
  static std::unique_ptr<qm::BarSymbol> samples[qm::kSymbologyCount][2][4][2];
  std::unique_ptr<qm::BarSymbol>& sample = samples[type][barcode_toji][looks.ocrtext_align + 1][narrow_quiet_zone];
  if (!sample) {
    sample = std::make_unique<qm::BarSymbol>();
    qmtest::SizeWith(type, looks, *sample);
    if (narrow_quiet_zone) sample->quiet_zone_modules = 10;
    qm::EncodeSymbol(kSampleTexts[type], nullptr, type, barcode_toji, *sample);
  }
  return *sample;
}

}  // namespace

int OptionTextEntry(const uint8_t* data, size_t size) {
  Input in{data, size};
  const int type = in.Byte() % qm::kSymbologyCount;
  const int barcode_toji = in.Byte() & 1;
  const uint8_t variant = in.Byte();
  // The layout takes a decoded text of at most 255 bytes, never an empty one.
  std::string text = in.Text(255);
  if (text.empty()) text = "A";

  static const auto settings = [] {
    auto s = std::make_unique<qm::QuillmarkSettings>();
    qm::ApplyDefaultSettings(*s);
    return s;
  }();
  const qm::SymbologyParams& p = settings->params[type];
  qmtest::Looks looks = qmtest::LooksOf(p);
  looks.ocrtext_align = int(variant >> 1) % 4 - 1;
  // A book or magazine text sits beside the symbol in fixed cells below 20 quiet-zone modules, as a
  // text block from 20 on (the type's own 29.31).
  const bool narrow_quiet_zone = type == qm::JanPublication && (variant & 1);
  static const auto symbol = std::make_unique<qm::BarSymbol>();
  std::memcpy(static_cast<void*>(symbol.get()), &EncodedSample(type, barcode_toji, looks, narrow_quiet_zone),
              sizeof(qm::BarSymbol));
  qm::LayoutOptionText(text.c_str(), type, barcode_toji, *symbol);
  CheckSymbol(*symbol);
  return 0;
}

}  // namespace qmfuzz
