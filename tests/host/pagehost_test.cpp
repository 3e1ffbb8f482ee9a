// pagehost as a program: options, outputs, and refusal of bad arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/pagehost_run.h"

namespace {

namespace fs = std::filesystem;

using Result = qmtest::PagehostResult;
using qmtest::Slurp;

// pagehost with the test plug-in only.
struct Pagehost : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("qm_pagehost_" + std::to_string(::getpid()));
  Pagehost() { fs::create_directories(dir); }
  ~Pagehost() override { fs::remove_all(dir); }

  Result Invoke(const std::string& args) const {
    return qmtest::RunPagehost({dir, dir / "documents", QM_TEST_PLUGIN_DIR}, args);
  }
  std::string P(const char* name) const { return (dir / name).string(); }
};

TEST_F(Pagehost, SampleWritesEveryOutputInItsFormat) {
  const Result r = Invoke("--page 100x50 --dpi 144 --out " + P("s.pdf") + " --out " + P("s.svg") + " --out " + P("s.png") +
                       " --out " + P("s.eps") + " sample");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Slurp(dir / "s.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_NE(Slurp(dir / "s.svg").find("width=\"283.465pt\" height=\"141.732pt\""), std::string::npos);
  const std::string png = Slurp(dir / "s.png");
  ASSERT_GT(png.size(), 24u);
  // IHDR width and height: 100 mm and 50 mm at 144 dpi.
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint8_t(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 567u);
  EXPECT_EQ(be32(20), 284u);
  EXPECT_EQ(Slurp(dir / "s.eps").rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
}

TEST_F(Pagehost, FontsListsFacesAliasesAndTheDefault) {
  const Result r = Invoke("fonts");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("OCRB-Regular\tOCR B\tRegular\n"), std::string::npos);
  EXPECT_NE(r.out.find("alias\tOCRBBU\tOCRB-Regular\n"), std::string::npos);
  EXPECT_NE(r.out.find("alias\tMS-Gothic\tIPAGothic\n"), std::string::npos);
  EXPECT_NE(r.out.find("\ndefault\t"), std::string::npos);
}

TEST_F(Pagehost, BadArgumentsGiveOneLineExitStatusTwoAndWriteNothing) {
  struct Case {
    std::string args;
    const char* names;  // what the message must mention
  } cases[] = {
      {"--page 0x297 --out OUT sample", "--page"},
      {"--page 210 --out OUT sample", "--page"},
      {"--page 210x297mm --out OUT sample", "--page"},
      {"--dpi -3 --out OUT sample", "--dpi"},
      {"--dpi 100000 --out OUT sample", "--dpi"},
      {"--out " + std::string("OUT.tiff") + " sample", "unknown format"},
      {"--out OUT", "no command"},
      {"--out OUT frobnicate", "frobnicate"},
      {"--colour red --out OUT sample", "--colour"},
      {"--out OUT sample extra", "extra"},
      {"--out", "--out"},
      // PNG pages beyond what the renderer draws: a side over 32767 pixels, or the memory budget.
      {"--page 5000x1 --dpi 4800 --out OUT.png sample", "944882 x 189 pixels: at most 32767 pixels a side"},
      {"--page 3000x3000 --dpi 600 --out OUT.png sample", "too large (70867 x 70867 pixels"},
  };
  for (Case c : cases) {
    const std::string out = P("bad.pdf");
    for (size_t at; (at = c.args.find("OUT")) != std::string::npos;) c.args.replace(at, 3, at + 3 < c.args.size() && c.args[at + 3] == '.' ? P("bad") : out);
    const Result r = Invoke(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.names), std::string::npos) << c.args << ": " << r.err;
    EXPECT_FALSE(fs::exists(out)) << c.args;
  }
}

TEST_F(Pagehost, DocumentsOptionIsAccepted) {
  const Result r = Invoke("--documents " + P("docs") + " fonts");  // the later --documents wins
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
