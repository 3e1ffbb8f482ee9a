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

#include <cstdint>
#include <filesystem>
#include <fstream>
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
