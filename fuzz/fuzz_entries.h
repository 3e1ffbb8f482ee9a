// The fuzz targets' entry functions: each takes one input of the fuzzer and runs it through the
// system's code, checking the invariants the callers rely on (a broken one aborts with a message).
//
// The same functions serve the libFuzzer programs (fuzz/CMakeLists.txt, built with clang by
// fuzz/run) and the replay of the kept inputs in the unit tests (tests/fuzz/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qmfuzz {

// Input layouts (all multi-byte numbers little-endian):
//   encode_symbol           type, barcode_toji, parameter block (31 bytes of offsets from the
//                           type's defaults; an offset of -32768 / -128 takes an odd value from
//                           the next bytes instead), data text, then after a NUL byte the
//                           option text (each up to 257 bytes)
//   encode_qr_set           level, mode, version, division, mask, text
//   load_settings           the bytes of "Quillmark.ini"
//   load_moirette_settings  the bytes of "Moirette-LT.ini"
//   qr_table                section selector, the bytes of "MOIR_QR.DAT"
//   increment_serial        step (4 bytes), text
//   option_text             type, barcode_toji, variant, option text (laid out over the type's
//                           sample symbol)
//   prefs_text              a text (up to its first NUL) written into a preferences file
int EncodeSymbolEntry(const uint8_t* data, size_t size);
int EncodeQrSetEntry(const uint8_t* data, size_t size);
int LoadSettingsEntry(const uint8_t* data, size_t size);
int LoadMoiretteSettingsEntry(const uint8_t* data, size_t size);
int QrTableEntry(const uint8_t* data, size_t size);
int IncrementSerialEntry(const uint8_t* data, size_t size);
int OptionTextEntry(const uint8_t* data, size_t size);
int PrefsTextEntry(const uint8_t* data, size_t size);

struct Target {
  const char* name;  // folder name under fuzz/corpus/ and fuzz/regressions/, program fuzz_<name>
  int (*entry)(const uint8_t* data, size_t size);
};

inline constexpr Target kTargets[] = {
    {"encode_symbol", EncodeSymbolEntry},
    {"encode_qr_set", EncodeQrSetEntry},
    {"load_settings", LoadSettingsEntry},
    {"load_moirette_settings", LoadMoiretteSettingsEntry},
    {"qr_table", QrTableEntry},
    {"increment_serial", IncrementSerialEntry},
    {"option_text", OptionTextEntry},
    {"prefs_text", PrefsTextEntry},
};

// ---- shared by the entries ----

// Aborts with `what` on stderr when `ok` is false: a finding.
void Require(bool ok, const char* what);

// UseDocuments makes a documents folder of the fuzz process (under /tmp, removed at exit) the
// host's documents folder, with the generated QR table installed; UseTableDocuments a second one,
// whose table file the qr_table target overwrites.
void UseDocuments();
void UseTableDocuments();
// <documents>/Adobe/Indesign/Prefs of the folder in use.
std::string PrefsFolder();
// Replaces the file at `path` by the bytes, as an ofstream would, with one open, write and close
// (no stream buffer to set up per input).
void WriteInputFile(const std::string& path, const uint8_t* data, size_t size);
// The whole file at `path` in one read loop (empty when it cannot be opened).
std::string ReadInputFile(const std::string& path);

// Checks that cost many times the code they check (a read-back with zxing-cpp, a settings file's
// save and reload) run on every input unless sampling is on: then on one input in `one_in`,
// chosen by a hash of the whole input, so that an input is always checked or never and a finding
// replays. The libFuzzer programs turn sampling on (fuzz_main.cpp); the replay of the kept inputs
// in the unit tests checks every input.
void SampleCostlyChecks(bool on);
bool CostlyCheckDue(const uint8_t* data, size_t size, unsigned one_in);

// Reads the input front to back; past the end every read gives 0.
struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  int16_t Int16() {
    const unsigned lo = Byte(), hi = Byte();
    return int16_t(uint16_t(lo | hi << 8));
  }
  int32_t Int32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
    return int32_t(v);
  }
  // The rest up to the next NUL byte (which is consumed), at most `limit` bytes of it.
  // *nul_found tells whether a NUL ended it.
  std::string Text(size_t limit, bool* nul_found = nullptr) {
    std::string text;
    while (at < size && data[at] != 0) {
      if (text.size() < limit) text += char(data[at]);
      ++at;
    }
    if (nul_found) *nul_found = at < size;
    if (at < size) ++at;
    return text;
  }
  bool AtEnd() const { return at >= size; }
};

}  // namespace qmfuzz
