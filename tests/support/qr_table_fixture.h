// Installs the generated QR table file into a temporary documents folder, where the plug-in looks
// for it: <documents>/Adobe/Indesign/Prefs/Moirette-LT/MOIR_QR.DAT.
//
//   class MyQrTest : public qmtest::QrTableFixture {};      // per test
//   qmtest::QrTableInstall table;                           // or by hand, for as long as it lives
//
// The test program needs the file built first: add_dependencies(${name} qr_table_data).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "host/os/shell_folder.h"

namespace qmtest {

inline std::string GeneratedQrTablePath() { return QM_DATA_DIR "/MOIR_QR.DAT"; }

class QrTableInstall {
 public:
  QrTableInstall() {
    previous_documents_ = pm::GetDocumentsFolder();
    std::string pattern = (std::filesystem::temp_directory_path() / "qm_qrtable_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "cannot create a temporary documents folder";
      return;
    }
    documents_ = pattern;
    folder_ = documents_ / "Adobe" / "Indesign" / "Prefs" / "Moirette-LT";
    std::filesystem::create_directories(folder_);
    pm::SetDocumentsFolder(documents_.string());
    InstallGenerated();
  }
  ~QrTableInstall() {
    pm::SetDocumentsFolder(previous_documents_);
    std::error_code ignored;
    if (!documents_.empty()) std::filesystem::remove_all(documents_, ignored);
  }
  QrTableInstall(const QrTableInstall&) = delete;
  QrTableInstall& operator=(const QrTableInstall&) = delete;

  std::filesystem::path documents() const { return documents_; }
  std::filesystem::path table_path() const { return folder_ / "MOIR_QR.DAT"; }

  // Copies the file the build generated (fails the test when it is missing).
  void InstallGenerated() {
    std::error_code error;
    std::filesystem::copy_file(GeneratedQrTablePath(), table_path(),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) ADD_FAILURE() << "cannot install " << GeneratedQrTablePath() << ": " << error.message();
  }
  // Replaces the installed file with the given bytes.
  void Install(const std::vector<uint8_t>& bytes) {
    std::ofstream out(table_path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  void Remove() {
    std::error_code ignored;
    std::filesystem::remove(table_path(), ignored);
  }

 private:
  std::string previous_documents_;
  std::filesystem::path documents_;
  std::filesystem::path folder_;
};

inline std::vector<uint8_t> GeneratedQrTable() {
  std::ifstream in(GeneratedQrTablePath(), std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What a damaged copy of the table file does to the index entries of one kind of section.
enum class QrTableDamage {
  kMissing,  // the entries are gone (blanked out)
  kRenamed,  // their names no longer match (one letter in lower case)
  kShort,    // their compressed length is halved, so the sections come out short
};

// The generated file with every index entry whose name starts with `prefix` ("QRA_S", "QRB_S",
// "QRC_S") damaged.
inline std::vector<uint8_t> DamagedQrTable(const std::string& prefix, QrTableDamage damage) {
  std::vector<uint8_t> bytes = GeneratedQrTable();
  const size_t index_end = std::min<size_t>(bytes.size(), 8192);
  size_t line = 0;  // start of the current index line
  for (size_t i = 0; i < index_end && bytes[i] != 0; ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    const size_t name = line + 18;
    if (i > name && std::equal(prefix.begin(), prefix.end(), bytes.begin() + std::ptrdiff_t(name))) {
      if (damage == QrTableDamage::kMissing) std::fill(bytes.begin() + std::ptrdiff_t(line), bytes.begin() + std::ptrdiff_t(i), ' ');
      if (damage == QrTableDamage::kRenamed) bytes[name + 1] = uint8_t(std::tolower(bytes[name + 1]));
      if (damage == QrTableDamage::kShort) {
        const std::string field(bytes.begin() + std::ptrdiff_t(line + 9), bytes.begin() + std::ptrdiff_t(line + 17));
        char half[17];
        std::snprintf(half, sizeof half, "%08lX", (std::stoul(field, nullptr, 16) / 2) & 0xFFFFFFFFul);
        std::copy(half, half + 8, bytes.begin() + std::ptrdiff_t(line + 9));
      }
    }
    line = i + 1;
  }
  return bytes;
}

// A test fixture with the generated table installed for each test.
class QrTableFixture : public ::testing::Test {
 protected:
  void InstallTable(const std::vector<uint8_t>& bytes) { table_.Install(bytes); }
  void RemoveTable() { table_.Remove(); }
  const QrTableInstall& table() const { return table_; }

 private:
  QrTableInstall table_;
};

}  // namespace qmtest
