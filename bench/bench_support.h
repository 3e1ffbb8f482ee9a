// Shared pieces of the benchmark programs: default parameter blocks, the QR table installed in a
// temporary documents folder, and the peak resident memory of the process.
#pragma once

#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "host/os/shell_folder.h"
#include "linear/encode/bar_symbol.h"
#include "linear/settings/quillmark_settings.h"
#include "qr/encode/qr_matrix.h"
#include "qr/encode/qr_table.h"

namespace qmbench {

// The default block of one type, as a fresh settings record has it.
inline qm::SymbologyParams DefaultParams(int type) {
  auto settings = std::make_unique<qm::QuillmarkSettings>();
  qm::ApplyDefaultSettings(*settings);
  return settings->params[type];
}

// SizeSymbol with the fields of a parameter block.
inline void SizeWith(int type, const qm::SymbologyParams& p, qm::BarSymbol& symbol) {
  const double ratios[3] = {p.el_width_ratio1, p.el_width_ratio2, p.el_width_ratio3};
  qm::SizeSymbol(type, symbol, p.el_size_ratio, p.el_trunc_height, p.fuse_ocr_text, p.fuse_check_digit,
                 p.fuse_trunc_height, ratios, p.char_gap_ratio, p.segment_width, p.ocrtext_position,
                 p.ocrtext_height, p.ocrtext_align, p.ocrtext_tracking, p.quiet_zones);
}

// A temporary documents folder, made the host's documents folder for as long as it lives, with
// the generated QR table installed where the QR encoder looks for it.
class DocumentsFolder {
 public:
  DocumentsFolder() {
    previous_ = pm::GetDocumentsFolder();
    std::string pattern = (std::filesystem::temp_directory_path() / "qm_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    root_ = pattern;
    const auto folder = root_ / "Adobe" / "Indesign" / "Prefs" / "Moirette-LT";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::copy_file(QM_DATA_DIR "/MOIR_QR.DAT", folder / "MOIR_QR.DAT",
                               std::filesystem::copy_options::overwrite_existing, error);
    ok_ = !error;
    if (!ok_) std::fprintf(stderr, "cannot install %s: %s\n", QM_DATA_DIR "/MOIR_QR.DAT", error.message().c_str());
    pm::SetDocumentsFolder(root_.string());
  }
  ~DocumentsFolder() {
    pm::SetDocumentsFolder(previous_);
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  DocumentsFolder(const DocumentsFolder&) = delete;
  DocumentsFolder& operator=(const DocumentsFolder&) = delete;

  bool ok() const { return ok_; }

  // Waits (up to 10 s) until the table reader keeps the sections of the freshly copied file in
  // memory, as it does for an installed table: a symbol then reads the file no more.
  void WaitUntilTableKept() const {
    for (int tries = 0; tries < 100; ++tries) {
      const uint64_t before = qm::QrTableFileReads();
      for (int i = 0; i < 2; ++i) {
        int count = 0;
        qm::FreeQrSet(qm::EncodeQrSet("1", 'M', '*', 1, 0, 0, &count));
      }
      if (qm::QrTableFileReads() - before <= 3) return;  // the first symbol's three sections at most
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr, "the QR table's sections are not kept in memory\n");
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::string previous_;
  std::filesystem::path root_;
  bool ok_ = false;
};

// Peak resident set size of this process so far, in megabytes.
inline double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes on Linux
}

}  // namespace qmbench
