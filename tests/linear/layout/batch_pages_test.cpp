// Documents with pages, end to end: a serial batch that runs past the bottom of the page goes on
// on new pages, every page is written, and what lies off the page is not passed as verified.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/check_digits.h"
#include "tests/support/pagehost_run.h"

namespace {

namespace fs = std::filesystem;
using Result = qmtest::PagehostResult;

class BatchPages : public qmtest::PagehostTest {};

// The characters of an SVG's text elements, in order, without the spaces (a human-readable line
// reads "4 901234 567894").
std::string SvgText(const std::string& svg) {
  std::string text;
  const std::string open = "xml:space=\"preserve\">";
  for (size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at)) {
    at += open.size();
    for (char c : svg.substr(at, svg.find('<', at) - at))
      if (c != ' ') text.push_back(c);
  }
  return text;
}

// verify's lines: data -> the pages it was found on.
std::map<std::string, std::vector<int>> PagesByData(const std::string& listing, const std::string& format) {
  std::map<std::string, std::vector<int>> found;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string page, where, kind, data;
    std::getline(fields, page, '\t');
    std::getline(fields, where, '\t');
    std::getline(fields, kind, '\t');
    std::getline(fields, data);
    if (kind == format) found[data].push_back(std::stoi(page));
  }
  return found;
}

// Every number of the batch is found once; the batch fills its pages in counter order, the same
// number on every page but the last.
void ExpectEveryNumberOnceOnItsPage(const std::vector<std::string>& numbers,
                                    const std::map<std::string, std::vector<int>>& found) {
  ASSERT_EQ(found.size(), numbers.size());
  std::vector<int> pages;
  for (const std::string& n : numbers) {
    const auto it = found.find(n);
    ASSERT_NE(it, found.end()) << n;
    ASSERT_EQ(it->second.size(), 1u) << n;
    pages.push_back(it->second[0]);
  }
  size_t per_page = 0;
  while (per_page < pages.size() && pages[per_page] == 1) ++per_page;
  ASSERT_GT(per_page, 0u);
  ASSERT_LT(per_page, pages.size()) << "the batch should need more than one page";
  for (size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(pages[i], int(1 + i / per_page)) << numbers[i];
}

TEST_F(BatchPages, AThousandJan13RunOnToNewPagesAndReadBackFromThePdf) {
  const Result placed = Run("--out " + P("b.pdf") +
                            " Quillmark serial WIZ_QMK_CODE_TYPE=0 WIZ_QMK_START=490123400001 WIZ_QMK_COUNT=1000"
                            " --then el_size_ratio=0.8");
  ASSERT_EQ(placed.status, 0) << placed.err;
  const Result listed = Run("verify " + P("b.pdf"));
  ASSERT_EQ(listed.status, 0) << listed.err;
  std::vector<std::string> numbers;
  for (int i = 1; i <= 1000; ++i) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "4901234%05d", i);
    numbers.push_back(std::string(digits) + qmtest::Gs1CheckDigit(digits));
  }
  ExpectEveryNumberOnceOnItsPage(numbers, PagesByData(listed.out, "EAN-13"));
}

TEST_F(BatchPages, AThousandQrCodesRunOnToNewPagesAndReadBackFromThePdf) {
  const Result placed =
      Run("--out " + P("q.pdf") + " Moirette-LT serial WIZ_QMK_START=QR-0001 WIZ_QMK_COUNT=1000 --then");
  ASSERT_EQ(placed.status, 0) << placed.err;
  const Result listed = Run("verify " + P("q.pdf"));
  ASSERT_EQ(listed.status, 0) << listed.err;
  std::vector<std::string> numbers;
  for (int i = 1; i <= 1000; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "QR-%04d", i);
    numbers.push_back(text);
  }
  ExpectEveryNumberOnceOnItsPage(numbers, PagesByData(listed.out, "QRCode"));
}

// SVG, EPS and PNG are one file per page: the path itself, then name-2, name-3, ...
TEST_F(BatchPages, OneFilePerPageInTheFormatsOfOnePage) {
  const Result r = Run("--page 100x60 --out " + P("b.svg") + " --out " + P("b.eps") + " --out " + P("b.png") +
                       " Quillmark serial WIZ_QMK_CODE_TYPE=0 WIZ_QMK_START=490123400001 WIZ_QMK_COUNT=5 --then");
  ASSERT_EQ(r.status, 0) << r.err;
  // 37.3 x 31.2 mm boxes: two to a row, one row to a 60 mm page.
  for (const char* name : {"b", "b-2", "b-3"})
    for (const char* ext : {".svg", ".eps", ".png"})
      EXPECT_TRUE(fs::exists(P((std::string(name) + ext).c_str()))) << name << ext;
  EXPECT_FALSE(fs::exists(P("b-4.svg")));
  EXPECT_FALSE(fs::exists(P("b-1.svg")));
  // Each page shows its own symbols: the fifth alone on the third page.
  const std::string third = SvgText(qmtest::Slurp(P("b-3.svg")));
  EXPECT_NE(third.find(std::string("490123400005") + qmtest::Gs1CheckDigit("490123400005")), std::string::npos) << third;
  EXPECT_EQ(third.find(std::string("490123400004") + qmtest::Gs1CheckDigit("490123400004")), std::string::npos) << third;
}

// A symbol cut by the page edge is not the symbol that was placed; one larger than the page is
// refused before it is drawn.
TEST_F(BatchPages, ASymbolOffThePageIsAMismatchAndOneLargerIsRefused) {
  // A JAN-13 at magnification 1 is 105.7 x 88.4 points; centred 20 points from the left edge.
  Result r = Run("--page 60x40 --verify Quillmark create --type 0 --data 490123456789 --at 20,56");
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(r.out.rfind("MISMATCH: off the page: JAN-13 at ", 0), 0u) << r.out;
  r = Run("--page 60x40 --verify Quillmark create --type 0 --data 490123456789 --at 85,56");
  EXPECT_EQ(r.status, 0) << r.out << r.err;

  r = Run("--page 20x20 --out " + P("small.pdf") + " Quillmark create --type 0 --data 490123456789");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("the symbol, 37.29 x 31.19 mm (105.7 x 88.41 pt), is larger than the page, 20 x 20 mm"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(P("small.pdf")));
}

// A count no batch can hold (2^31 - 1) is refused in the wizard's count field, which names the limit;
// nothing is placed or written.
TEST_F(BatchPages, ACountTheRunCannotHoldIsRefusedWithTheLimit) {
  for (const char* plugin : {"Quillmark", "Moirette-LT"}) {
    SCOPED_TRACE(plugin);
    const Result r = Run("--out " + P("huge.pdf") + " " + plugin +
                         " serial WIZ_QMK_START=490123400001 WIZ_QMK_COUNT=2147483647 --then");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("'WIZ_QMK_COUNT': Count (at most 1000000): takes at most 1000000"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(P("huge.pdf")));
  }
}

}  // namespace
