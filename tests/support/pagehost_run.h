// Running the built pagehost from a test, as a user would from a shell: its exit status and what
// it printed; and the few shell and file helpers the tests of its output share.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qmtest {

struct PagehostResult {
  int status = -1;  // the exit status; -1 when pagehost did not exit by itself
  std::string out, err;
};

// Where one run looks and what it is handed before its own arguments.
struct PagehostSetup {
  std::filesystem::path work;       // its standard output and error are caught in out.txt and err.txt here
  std::filesystem::path documents;  // --documents
  std::string plugins = QM_PLUGIN_DIR;  // --plugins: the plug-ins built beside it unless a test has its own
  std::string env = "";             // shell assignments put before the command, e.g. "LANG=C"
};

// Runs `env pagehost --plugins P --documents D args` through the shell. `args` are already quoted
// for it, so that a test may add shell of its own after them.
PagehostResult RunPagehost(const PagehostSetup& setup, const std::string& args);

// A test that runs pagehost in a fresh folder of its own, removed afterwards, with an empty
// Documents folder in it as the documents folder and the built plug-ins.
class PagehostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // `args` already quoted; `env` as in PagehostSetup.
  PagehostResult Run(const std::string& args, const std::string& env = "") const;
  // A file of the test's folder.
  std::string P(const char* name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

// `s` in single quotes for the shell.
std::string ShellQuote(const std::string& s);

// The whole file as bytes; empty when it cannot be read.
std::string Slurp(const std::filesystem::path& path);

// What a shell command prints on its standard output; empty when it cannot be run.
std::string ShellOutput(const std::string& command);

// The text pdftotext finds in a PDF file, page by page.
std::string PdfText(const std::string& pdf);

// `s` without its white space, for comparing extracted text that tools lay out differently.
std::string WithoutSpace(const std::string& s);

}  // namespace qmtest
