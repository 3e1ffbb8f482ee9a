// A documents folder of its own for every preferences test, under /tmp; never the real home.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/os/shell_folder.h"

namespace qmtest {

class PrefsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qm_prefs_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    saved_documents_ = pm::GetDocumentsFolder();
    std::filesystem::create_directories(Documents());
    pm::SetDocumentsFolder(Documents());
  }

  void TearDown() override {
    pm::SetDocumentsFolder(saved_documents_);
    std::filesystem::remove_all(root_);
  }

  std::string Documents() const { return root_ + "/Documents"; }
  std::string PrefsFolder() const { return Documents() + "/Adobe/Indesign/Prefs"; }
  std::string PrefsFile(const std::string& name) const { return PrefsFolder() + "/" + name; }

  void WritePrefs(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(PrefsFolder());
    std::ofstream(PrefsFile(name), std::ios::binary) << bytes;
  }

  std::string ReadPrefs(const std::string& name) const {
    std::ifstream in(PrefsFile(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string root_;
  std::string saved_documents_;
};

}  // namespace qmtest
