// pagehost Moirette-LT end to end: the command loads the plug-in, draws through its utility
// interface and writes the page; zxing-cpp reads the PNG back to the same bytes and the PDF holds
// the human-readable lines as text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/os/code_page.h"
#include "tests/support/png_file.h"
#include "tests/support/decode.h"
#include "tests/support/grey_image.h"
#include "tests/support/pagehost_run.h"
#include "tests/support/qr_table_fixture.h"

namespace {

namespace fs = std::filesystem;

using Result = qmtest::PagehostResult;
using qmtest::Slurp;

std::string Cp932(const std::string& utf8) { return pm::EncodeCodePage932(pm::DecodeUtf8(utf8)); }

// The documents folder starts empty: pagehost installs the QR table file into it.
class PagehostMoirette : public qmtest::PagehostTest {
 protected:
  Result Invoke(const std::vector<std::string>& args) const {
    std::string quoted;
    for (const std::string& a : args) quoted += " " + qmtest::ShellQuote(a);
    return Run(quoted, "LSAN_OPTIONS=suppressions=" + std::string(QM_TEST_SOURCE_DIR) + "/tests/lsan.supp");
  }
};

TEST_F(PagehostMoirette, CreatedSetsReadBackToTheSameBytes) {
  std::string long_text;
  for (int i = 0; long_text.size() < 1000; ++i) long_text += "Moirette-LT structured append part " + std::to_string(i) + ". ";
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string bytes;  // what the reader must give back, in code page 932
    int symbols;
  } cases[] = {
      {"url", {"--data", "https://example.com/moirette?id=42&lang=ja"}, "https://example.com/moirette?id=42&lang=ja", 1},
      {"kanji", {"--data", "日本語の文字列", "--mode", "K", "--level", "Q"}, Cp932("日本語の文字列"), 1},
      {"mecard",
       {"--data", "MECARD:N:山田,太郎;SOUND:ﾔﾏﾀﾞ,ﾀﾛｳ;TEL:03-1234-5678;EMAIL:taro@example.jp;;"},
       Cp932("MECARD:N:山田,太郎;SOUND:ﾔﾏﾀﾞ,ﾀﾛｳ;TEL:03-1234-5678;EMAIL:taro@example.jp;;"),
       1},
      {"escape", {"--data", "LINE 1\\r\\nLINE 2", "--cell-size", "1.5pt"}, "LINE 1\r\nLINE 2", 1},
      {"set of four", {"--data", long_text, "--division", "4", "--level", "L"}, long_text, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--page", "180x80", "--dpi", "200", "--no-antialias", "--out", P("x.png"),
                                     "Moirette-LT", "create"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result r = Invoke(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<qmtest::Decoded> read = qmtest::DecodeZxingAll(qmtest::ReadPng(P("x.png")), "QRCode");
    ASSERT_EQ(int(read.size()), c.symbols);
    std::vector<std::string> parts(read.size());
    for (const qmtest::Decoded& d : read) {
      const int at = c.symbols == 1 ? 0 : d.sequence_index;
      ASSERT_GE(at, 0);
      ASSERT_LT(at, c.symbols);
      if (c.symbols > 1) {
        EXPECT_EQ(d.sequence_size, c.symbols);
      }
      parts[size_t(at)] = d.bytes;
    }
    std::string joined;
    for (const std::string& p : parts) joined += p;
    EXPECT_EQ(joined, c.bytes);
    fs::remove(P("x.png"));
  }
}

TEST_F(PagehostMoirette, PdfHoldsTheOptionAndHumanReadableLinesAsText) {
  const Result r = Invoke({"--out", P("x.pdf"), "Moirette-LT", "create", "--data", "https://example.com/ja\\n日本語",
                           "--option", "Moirette-LT\\nサンプル", "--show-text", "1", "--font", "MS-Gothic"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string cmd = "pdftotext " + qmtest::ShellQuote(P("x.pdf")) + " " + qmtest::ShellQuote(P("x.txt"));
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string text = Slurp(P("x.txt"));
  for (const char* line : {"Moirette-LT", "サンプル", "https://example.com/ja", "日本語"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
  // The escape is a line break, not text.
  EXPECT_EQ(text.find("\\n"), std::string::npos);
}

TEST_F(PagehostMoirette, CheckPrintsTheStatusAndTheSizeInPoints) {
  Result r = Invoke({"Moirette-LT", "check", "--data", "0123456789", "--cell-size", "0.5"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "0 41.1021 41.1021\n");  // 29 cells of 0.5 mm
  r = Invoke({"Moirette-LT", "check", "--data", "0123456789", "--version", "41"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1003 0 0\n");
  // Numeric mode carries digits only: the letters would be left out, the symbol would read "14".
  r = Invoke({"Moirette-LT", "check", "--data", "1ABC4", "--mode", "N"});
  EXPECT_EQ(r.out, "1002 0 0\n");
  r = Invoke({"Moirette-LT", "check", "--data", "ABC", "--correction", "-50%"});
  EXPECT_EQ(r.out, "-1 0 0\n");
}

// check and create take the same decisions, from options and from the preferences file: a check
// code of 0 draws (exit 0), -1 draws nothing (exit 1), 1001, 1002 and 1003 are refused (exit 2); no
// measured size is infinite, not a number or negative.
TEST_F(PagehostMoirette, CheckAndCreateAgree) {
  struct Case {
    std::vector<std::string> options;
    std::string prefs;  // lines of Moirette-LT.ini, empty for none
    int code;
  } cases[] = {
      {{"--division", "17"}, "", 1003},
      {{"--division", "-1"}, "", 1003},
      {{"--division", "16"}, "", 0},
      {{"--cell-size", "1001"}, "", 1003},
      {{"--cell-size", "0"}, "", 1003},
      {{"--cell-size", "-2"}, "", 1003},
      {{"--correction", "-50%"}, "", -1},
      {{"--correction", "-0.25"}, "", -1},  // half of the 0.5 mm cell
      {{"--correction", "-49%"}, "", 0},
      {{"--correction", "2000"}, "", 1003},
      {{"--data", ""}, "", 1001},
      {{}, "qr_cellsize = -2", 1003},
      {{}, "qr_cellsize = 0", 1003},
      {{}, "qr_cellsize = nan", 1003},
      {{}, "qr_cellsize = 1e300", 1003},
      {{}, "qr_correct = nan", 1003},
      {{}, "qr_correct = inf", 1003},
      {{}, "qr_correct = 1e300", 1003},
      {{}, "qr_correct = -50\r\nqr_correct_unit = 1", -1},
      {{}, "qr_cellsize = 0.8\r\nqr_correct = -0.3", 0},
      {{}, "qr_division = 17", 0},  // a settings value the check leaves to the encoder (16 at most)
      {{"--cell-size", "0.5"}, "qr_cellsize = nan", 0},
  };
  const fs::path prefs = dir_ / "Documents" / "Adobe" / "Indesign" / "Prefs";
  fs::create_directories(prefs);
  for (const Case& c : cases) {
    std::string trace = c.prefs;
    for (const std::string& o : c.options) trace += " " + o;
    SCOPED_TRACE(trace);
    fs::remove(prefs / "Moirette-LT.ini");
    if (!c.prefs.empty()) std::ofstream(prefs / "Moirette-LT.ini", std::ios::binary) << c.prefs << "\r\n";
    std::vector<std::string> check = {"Moirette-LT", "check", "--data", "HELLO"};
    check.insert(check.end(), c.options.begin(), c.options.end());
    const Result checked = Invoke(check);
    ASSERT_EQ(checked.status, 0) << checked.err;
    int code = 0;
    double width = 0, height = 0;
    ASSERT_EQ(std::sscanf(checked.out.c_str(), "%d %lf %lf", &code, &width, &height), 3) << checked.out;
    EXPECT_EQ(code, c.code);
    EXPECT_TRUE(std::isfinite(width) && std::isfinite(height) && width >= 0 && height >= 0) << checked.out;
    EXPECT_EQ(code == 0, width > 0 && height > 0) << checked.out;

    std::vector<std::string> create = {"--page", "300x297", "--out", P("x.pdf"), "Moirette-LT", "create", "--data", "HELLO"};
    create.insert(create.end(), c.options.begin(), c.options.end());
    const Result created = Invoke(create);
    EXPECT_EQ(created.status, code == 0 ? 0 : code == -1 ? 1 : 2) << created.err;
    EXPECT_EQ(fs::exists(P("x.pdf")), code == 0);
    fs::remove(P("x.pdf"));
  }
}

TEST_F(PagehostMoirette, BadArgumentsGiveOneLineExitStatusTwoAndWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* names;  // what the message must mention
  } cases[] = {
      {{"Moirette-LT", "create", "--colour", "red"}, "--colour"},
      {{"Moirette-LT", "create", "--data"}, "--data"},
      {{"Moirette-LT", "create", "--version", "x"}, "--version"},
      {{"Moirette-LT", "create", "--division", "2.5"}, "--division"},
      {{"Moirette-LT", "create", "--division", "0x3"}, "--division"},
      {{"Moirette-LT", "create", "--version", " 3"}, "--version"},
      {{"Moirette-LT", "create", "--version", "3 "}, "--version"},
      {{"Moirette-LT", "create", "--cell-size", "1e1"}, "--cell-size"},
      {{"Moirette-LT", "create", "--cell-size", "infmm"}, "--cell-size"},
      {{"Moirette-LT", "create", "--correction", "nan%"}, "--correction"},
      {{"Moirette-LT", "create", "--cell-size", "3km"}, "--cell-size"},
      {{"Moirette-LT", "create", "--correction", "5pt"}, "--correction"},
      {{"Moirette-LT", "create", "--at", "10"}, "--at"},
      {{"Moirette-LT", "create", "--scale", "abc"}, "--scale"},
      {{"Moirette-LT", "create", "--level", "X"}, "--level"},
      {{"Moirette-LT", "create", "--mode", "KANJI"}, "--mode"},
      {{"Moirette-LT", "create", "--show-text", "yes"}, "--show-text"},
      {{"Moirette-LT", "create", "--data", "Grüße"}, "U+00FC"},
      {{"Moirette-LT", "draw"}, "create or check"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--out", P("never.pdf")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = Invoke(args);
    SCOPED_TRACE(c.names);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(P("never.pdf")));
  }
}

TEST_F(PagehostMoirette, DamagedTableFileGivesNoSymbol) {
  using qmtest::QrTableDamage;
  const fs::path folder = dir_ / "Documents" / "Adobe" / "Indesign" / "Prefs" / "Moirette-LT";
  fs::create_directories(folder);
  for (const char* prefix : {"QRA_S", "QRB_S", "QRC_S"}) {
    for (QrTableDamage damage : {QrTableDamage::kMissing, QrTableDamage::kRenamed, QrTableDamage::kShort}) {
      SCOPED_TRACE(std::string(prefix) + " damage " + std::to_string(int(damage)));
      const std::vector<uint8_t> bytes = qmtest::DamagedQrTable(prefix, damage);
      std::ofstream(folder / "MOIR_QR.DAT", std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      Result r = Invoke({"--out", P("never.pdf"), "Moirette-LT", "create", "--data", "0123456789"});
      EXPECT_EQ(r.status, 1) << r.err;
      // One line naming the file and the section.
      EXPECT_EQ(r.err.rfind("pagehost: Moirette-LT create: " + (folder / "MOIR_QR.DAT").string() + ": section " + prefix, 0),
                0u) << r.err;
      EXPECT_EQ(r.err.find("pagehost:", 1), std::string::npos) << r.err;
      EXPECT_FALSE(fs::exists(P("never.pdf")));
      r = Invoke({"Moirette-LT", "check", "--data", "0123456789"});
      EXPECT_EQ(r.out, "-1 0 0\n");
      EXPECT_EQ(r.status, 1) << r.err;
    }
  }
}

TEST_F(PagehostMoirette, PreviewLargerThanCanBeDrawnIsRefused) {
  // A version-40 preview at 4800 dpi: 14667 pixels a side, over 200 million pixels.
  const Result r = Invoke({"--dpi", "4800", "Moirette-LT", "main", "qr_version=40", "barcode_text=HELLO", "--preview",
                           P("big.png")});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
            "pagehost: --preview: at --dpi 4800 the preview would be 14667 x 14667 pixels (at most 32767 a side and 100 "
            "million in all)\n");
  EXPECT_EQ(r.err.find("pagehost:", 1), std::string::npos) << r.err;  // one line of its own
  EXPECT_FALSE(fs::exists(P("big.png")));
  EXPECT_EQ(Invoke({"--dpi", "600", "Moirette-LT", "main", "qr_version=40", "barcode_text=HELLO", "--preview",
                    P("fits.png")}).status, 0);
  EXPECT_TRUE(fs::exists(P("fits.png")));
}

TEST_F(PagehostMoirette, NothingToDrawIsAFailureWithoutOutput) {
  Result r = Invoke({"--out", P("never.pdf"), "Moirette-LT", "create", "--data", "ABC", "--correction", "-50%"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no symbol"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(P("never.pdf")));
  // A character the mode cannot carry is refused before anything is drawn.
  r = Invoke({"--out", P("never.pdf"), "Moirette-LT", "create", "--data", "12A4", "--mode", "N"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("the data text holds a character the mode cannot carry (check: 1002)"), std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(P("never.pdf")));
}

}  // namespace
