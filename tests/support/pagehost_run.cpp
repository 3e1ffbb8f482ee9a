#include "tests/support/pagehost_run.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace qmtest {

PagehostResult RunPagehost(const PagehostSetup& setup, const std::string& args) {
  const std::filesystem::path out = setup.work / "out.txt", err = setup.work / "err.txt";
  std::string cmd = setup.env.empty() ? std::string() : setup.env + " ";
  cmd += ShellQuote(std::string(QM_TEST_BINARY_DIR) + "/bin/pagehost") + " --plugins " + ShellQuote(setup.plugins) +
         " --documents " + ShellQuote(setup.documents.string()) + " " + args + " >" + ShellQuote(out.string()) +
         " 2>" + ShellQuote(err.string());
  PagehostResult r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = Slurp(out);
  r.err = Slurp(err);
  return r;
}

void PagehostTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qm_pagehost_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  std::filesystem::create_directories(dir_ / "Documents");
}

void PagehostTest::TearDown() {
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

PagehostResult PagehostTest::Run(const std::string& args, const std::string& env) const {
  return RunPagehost({dir_, dir_ / "Documents", QM_PLUGIN_DIR, env}, args);
}

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ShellOutput(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

std::string PdfText(const std::string& pdf) { return ShellOutput("pdftotext " + ShellQuote(pdf) + " - 2>/dev/null"); }

std::string WithoutSpace(const std::string& s) {
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

}  // namespace qmtest
