// Print-quality grading (ISO/IEC 15416): the parameters of scan reflectance profiles built by hand,
// the EAN/UPC reference decode's decodability on element widths set here, and pagehost grade end
// to end on symbols the plug-ins draw.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pagehost/verify/grade_profile.h"
#include "tests/support/pagehost_run.h"

namespace {

using pagehost::MeasureProfile;

// A profile of runs: {reflectance, samples}.
std::vector<double> Profile(std::initializer_list<std::pair<double, int>> runs) {
  std::vector<double> r;
  for (const auto& [value, count] : runs) r.insert(r.end(), size_t(count), value);
  return r;
}

TEST(GradeProfile, ReflectancesHalfAndThreeTenthsHaveSymbolContrastTwentyPercentGradeD) {
  const auto m = MeasureProfile(Profile({{0.5, 20}, {0.3, 10}, {0.5, 10}, {0.3, 10}, {0.5, 20}}), 1);
  EXPECT_NEAR(m.sc, 0.20, 1e-12);
  EXPECT_EQ(pagehost::SymbolContrastGrade(m.sc), 1);  // D: at least 20 %, under 40 %
  EXPECT_NEAR(m.ec_min, 0.20, 1e-12);
  EXPECT_NEAR(m.mod, 1.0, 1e-12);
  // Rmin 0.3 is more than half of Rmax 0.5: F.
  EXPECT_EQ(pagehost::RminGrade(m.rmin, m.rmax), 0);
  // Three elements between the quiet zones, 10 samples each (edges halfway between samples).
  ASSERT_EQ(m.widths.size(), 3u);
  EXPECT_NEAR(m.widths[1], 10, 1e-9);
}

TEST(GradeProfile, ParametersOfAProfileWithAFlawInABar) {
  // Paper 0.85, ink 0.05, a spot of 0.25 inside the second bar: ERN 0.20 of SC 0.80 is 0.25 (C);
  // a narrow space that only reaches 0.65: ECmin 0.60, MOD 0.75 (A).
  const auto m = MeasureProfile(Profile({{0.85, 20}, {0.05, 10}, {0.65, 4}, {0.05, 5}, {0.25, 1}, {0.05, 5},
                                         {0.85, 10}, {0.05, 10}, {0.85, 20}}),
                                1);
  EXPECT_NEAR(m.sc, 0.80, 1e-12);
  EXPECT_NEAR(m.ec_min, 0.60, 1e-12);
  EXPECT_NEAR(m.mod, 0.75, 1e-12);
  EXPECT_NEAR(m.defects, 0.25, 1e-12);
  EXPECT_EQ(pagehost::DefectsGrade(m.defects), 2);
  EXPECT_EQ(pagehost::ModulationGrade(m.mod), 4);
  EXPECT_EQ(pagehost::EdgeContrastGrade(m.ec_min), 4);
}

TEST(GradeProfile, GradeTables) {
  struct Case {
    double value;
    int sc, mod, v;
  } cases[] = {{0.80, 4, 4, 4}, {0.70, 4, 4, 4}, {0.62, 3, 3, 4}, {0.55, 3, 2, 3}, {0.45, 2, 1, 2},
               {0.30, 1, 0, 1}, {0.19, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(pagehost::SymbolContrastGrade(c.value), c.sc);
    EXPECT_EQ(pagehost::ModulationGrade(c.value), c.mod);
    EXPECT_EQ(pagehost::DecodabilityGrade(c.value), c.v);
  }
  EXPECT_EQ(pagehost::GradeLetter(4.0), 'A');
  EXPECT_EQ(pagehost::GradeLetter(3.4), 'B');
  EXPECT_EQ(pagehost::GradeLetter(0.4), 'F');
}

// EAN-13's element widths in modules from the standard's tables: set A (odd) left patterns as
// space, bar, space, bar; set B is set A's C pattern reversed; set C (right) bar first.
const char* const kSetA[] = {"3211", "2221", "2122", "1411", "1132", "1231", "1114", "1312", "1213", "3112"};
const char* const kParity[] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                               "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

std::vector<double> Ean13Widths(const std::string& digits) {
  std::vector<double> w = {1, 1, 1};
  for (int i = 1; i <= 6; ++i) {
    const std::string a = kSetA[digits[size_t(i)] - '0'];
    const bool even = kParity[digits[0] - '0'][i - 1] == 'B';
    for (int k = 0; k < 4; ++k) w.push_back(a[size_t(even ? 3 - k : k)] - '0');
  }
  for (int k = 0; k < 5; ++k) w.push_back(1);
  for (int i = 7; i <= 12; ++i)
    for (int k = 0; k < 4; ++k) w.push_back(kSetA[digits[size_t(i)] - '0'][k] - '0');
  for (int k = 0; k < 3; ++k) w.push_back(1);
  return w;
}

TEST(GradeProfile, EanDecodabilityWorkedExamples) {
  std::vector<double> w = Ean13Widths("4901234567894");
  ASSERT_EQ(w.size(), 59u);
  // Every width exact: each measurement half a module from its thresholds, V = 0.5 / 0.5.
  EXPECT_NEAR(pagehost::EanUpcDecodability(w), 1.0, 1e-9);
  // The edge between the second and third elements of the character "0" (digit 3 of the data,
  // set A "3211") 0.2 modules late: e1 = 4.2 modules, 0.3 from RT 4.5 -> V = 0.3 / 0.5 = 0.6.
  std::vector<double> shifted = w;
  const size_t zero = 3 + 4 * 1;  // the second left-hand character carries the data's "0"
  shifted[zero + 1] += 0.2;
  shifted[zero + 2] -= 0.2;
  EXPECT_NEAR(pagehost::EanUpcDecodability(shifted), 0.6, 1e-9);
  // Every bar 0.3 modules wider and every space 0.3 narrower: the edge-to-similar-edge
  // measurements keep their margins, but the bars of "1" in set A (3 modules) come 0.4 from the
  // threshold of 4 that tells "1" from "7": V = 0.4 / 0.5 = 0.8.
  std::vector<double> spread = w;
  for (size_t i = 0; i < spread.size(); ++i) spread[i] += i % 2 == 0 ? 0.3 : -0.3;
  EXPECT_NEAR(pagehost::EanUpcDecodability(spread), 0.8, 1e-9);
  EXPECT_EQ(pagehost::EanUpcDecodability(std::vector<double>(40, 1.0)), -1);
}

TEST(GradeProfile, ApertureOverAnEdgeSeesHalfOfEach) {
  const std::vector<double> starts = {10}, ends = {20};
  EXPECT_NEAR(pagehost::ApertureReflectance(starts, ends, 15, 2, 0.85, 0.05), 0.05, 1e-12);
  EXPECT_NEAR(pagehost::ApertureReflectance(starts, ends, 10, 2, 0.85, 0.05), 0.45, 1e-12);
  EXPECT_NEAR(pagehost::ApertureReflectance(starts, ends, 30, 2, 0.85, 0.05), 0.85, 1e-12);
}

class GradeCommand : public qmtest::PagehostTest {
 protected:
  // The grade line's fields of the one symbol of a PDF.
  std::vector<std::string> Grade(const std::string& pdf, const std::string& options) const {
    const qmtest::PagehostResult r = Run("grade " + pdf + " " + options);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> fields;
    std::istringstream line(r.out.substr(0, r.out.find('\n')));
    for (std::string f; std::getline(line, f, '\t');) fields.push_back(f);
    return fields;
  }
};

TEST_F(GradeCommand, CleanJan13GradesAAndASpreadOfTwoTenthsGradesLower) {
  ASSERT_EQ(Run("--page 60x40 --out " + P("j.pdf") + " Quillmark create --type 0 --data 490123456789").status, 0);
  std::vector<std::string> f = Grade(P("j.pdf"), "");
  ASSERT_GE(f.size(), 13u);
  EXPECT_EQ(f[2], "EAN-13");
  EXPECT_EQ(f[3], "4901234567894");
  EXPECT_EQ(f[4], "A");
  EXPECT_EQ(f[5], "4.0");
  EXPECT_EQ(f[6], "Rmin=5.0%(A)");  // the dark reflectance of --contrast's default 0.85/0.05
  EXPECT_EQ(f[7], "SC=80.0%(A)");
  EXPECT_EQ(f[12], "Decode=A");
  f = Grade(P("j.pdf"), "--gain 0.20");
  ASSERT_GE(f.size(), 6u);
  EXPECT_NE(f[4], "A");
  // Paper and ink of 0.5 and 0.3: symbol contrast 20 %, grade D at best.
  f = Grade(P("j.pdf"), "--contrast 0.5/0.3");
  ASSERT_GE(f.size(), 8u);
  EXPECT_EQ(f[7], "SC=20.0%(D)");
  EXPECT_LE(f[5], "1.0");
}

TEST_F(GradeCommand, MoreInkSpreadNeverRaisesTheGrade) {
  struct Case {
    int type;
    const char* data;
  } cases[] = {{0, "490123456789"}, {1, "4901234"}, {3, "01234567890"}, {4, "01234500006"},
               {14, "CODE39-12345"}, {17, "Quillmark-1234567890"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string pdf = P(("s" + std::to_string(c.type) + ".pdf").c_str());
    ASSERT_EQ(Run("--page 300x80 --out " + pdf + " Quillmark create --type " + std::to_string(c.type) + " --data " + c.data).status, 0);
    double last = 5;
    for (const char* gain : {"0", "0.03", "0.06", "0.1", "0.2"}) {
      const std::vector<std::string> f = Grade(pdf, std::string("--gain ") + gain);
      ASSERT_GE(f.size(), 6u) << gain;
      const double numeric = std::stod(f[5]);
      EXPECT_LE(numeric, last) << "gain " << gain;
      last = numeric;
    }
  }
}

TEST_F(GradeCommand, QrCodeGradesByContrastModulationAndDecode) {
  ASSERT_EQ(Run("--page 60x40 --out " + P("q.pdf") + " Moirette-LT create --data hello").status, 0);
  std::vector<std::string> f = Grade(P("q.pdf"), "");
  ASSERT_GE(f.size(), 10u);
  EXPECT_EQ(f[2], "QRCode");
  EXPECT_EQ(f[4], "A");
  EXPECT_EQ(f[6], "SC=80.0%(A)");
  EXPECT_EQ(f[8], "Decode=A");
  EXPECT_EQ(f[9], "modules=21");  // "hello" fits version 1, 21 x 21 modules
  f = Grade(P("q.pdf"), "--contrast 0.5/0.3");
  ASSERT_GE(f.size(), 7u);
  EXPECT_EQ(f[6], "SC=20.0%(D)");
  EXPECT_EQ(f[4], "D");
  double last = 5;
  for (const char* gain : {"0", "0.03", "0.06", "0.1", "0.2"}) {
    f = Grade(P("q.pdf"), std::string("--gain ") + gain);
    ASSERT_GE(f.size(), 6u);
    EXPECT_LE(std::stod(f[5]), last) << "gain " << gain;
    last = std::stod(f[5]);
  }
  EXPECT_NE(f[4], "A");
}

TEST_F(GradeCommand, GradeOptionGradesWhatACommandPlacedAfterTheVerifyLines) {
  const qmtest::PagehostResult r = Run("--page 60x40 --verify --grade Quillmark create --type 0 --data 490123456789");
  EXPECT_EQ(r.status, 0) << r.err;
  const size_t verified = r.out.find("verified: JAN-13"), graded = r.out.find("grade: 1\t");
  ASSERT_NE(verified, std::string::npos) << r.out;
  ASSERT_NE(graded, std::string::npos) << r.out;
  EXPECT_LT(verified, graded);
  EXPECT_NE(r.out.find("\tEAN-13\t4901234567894\tA\t4.0\t", graded), std::string::npos) << r.out;
}

TEST_F(GradeCommand, RefusesValuesItCannotUse) {
  for (const char* bad : {"--dpi 20", "--gain 5", "--contrast 0.05/0.85", "--contrast 0.8", "--aperture 0", "--gain x"}) {
    SCOPED_TRACE(bad);
    const qmtest::PagehostResult r = Run(std::string("grade x.pdf ") + bad);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(std::string(bad).substr(0, std::string(bad).find(' '))), std::string::npos) << r.err;
  }
}

}  // namespace
