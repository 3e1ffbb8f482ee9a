// Symbols that check and create must judge alike, each as a pagehost command and through the
// setters of the utility interface: adjustments that thin bars away, sizes that are no finite
// number, hand-edited preferences, texts whose bad character leaves nothing to draw.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "linear/layout/IQuillmarkUtils.h"

namespace qmtest {

struct AgreementCase {
  const char* why;
  const char* prefs;  // Quillmark.ini of the documents folder; "" for none
  const char* args;   // after "Quillmark check|create"; nullptr where the command line refuses the value
  std::function<void(IQuillmarkUtils&)> setup;  // the same through the setters
  int code;
  bool drawn;
};

inline std::function<void(IQuillmarkUtils&)> TypeAndData(int type, const char* data,
                                                         std::function<void(IQuillmarkUtils&)> more = nullptr) {
  return [=](IQuillmarkUtils& u) {
    u.SetSymbologyType(type);
    u.SetDataText(data);
    if (more) more(u);
  };
}

inline const std::vector<AgreementCase>& AgreementCases() {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr int kMm = kQuillmarkMillimetres, kPt = kQuillmarkPoints;
  using U = IQuillmarkUtils;
  static const std::vector<AgreementCase> cases = {
      // JAN modules are 0.935 points; -0.5 mm is -1.417 points.
      {"-0.5 mm thins the JAN bars away", "", "--type 0 --data 490123456789 --bar-width-adjust -0.5mm",
       TypeAndData(0, "490123456789", [](U& u) { u.SetBarWidthAdjust(-0.5, kQuillmarkAdjustMillimetres); }), -1,
       false},
      {"-100 % leaves every bar no width", "", "--type 0 --data 490123456789 --bar-width-adjust -100%",
       TypeAndData(0, "490123456789", [](U& u) { u.SetBarWidthAdjust(-100, kQuillmarkAdjustPercent); }), -1,
       false},
      {"-99 % leaves a hair of every bar", "", "--type 0 --data 490123456789 --bar-width-adjust -99%",
       TypeAndData(0, "490123456789", [](U& u) { u.SetBarWidthAdjust(-99, kQuillmarkAdjustPercent); }), 0, true},
      // NW-7 modules are 2.707 points; -2 mm is -5.669, -0.5 mm -1.417.
      {"-2 mm thins the NW-7 bars away", "", "--type 13 --data 123 --bar-width-adjust -2mm",
       TypeAndData(13, "123", [](U& u) { u.SetBarWidthAdjust(-2, kQuillmarkAdjustMillimetres); }), -1, false},
      {"-0.5 mm leaves the NW-7 bars", "", "--type 13 --data 123 --bar-width-adjust -0.5mm",
       TypeAndData(13, "123", [](U& u) { u.SetBarWidthAdjust(-0.5, kQuillmarkAdjustMillimetres); }), 0, true},
      // The frame option's colon is no Code 39 character of the check table; the frame still draws.
      {"a Code 39 frame 1 mm wide", "", "--type 14 --data ABC:5,1", TypeAndData(14, "ABC:5,1"), 0, true},
      {"a Code 39 frame 1e300 mm wide", "", "--type 14 --data ABC:5,1e300", TypeAndData(14, "ABC:5,1e300"), -1,
       false},
      {"a Code 39 frame of negative width", "", "--type 14 --data ABC:5,-1", TypeAndData(14, "ABC:5,-1"), -1,
       false},
      // Hand-edited preferences: atof reads 1e999 as infinity.
      {"size ratio infinite in the file", "el_size_ratio_17 = 1e999\r\n", "--type 17 --data ABC",
       TypeAndData(17, "ABC"), 1003, false},
      {"size ratio NaN in the file", "el_size_ratio_17 = nan\r\n", "--type 17 --data ABC", TypeAndData(17, "ABC"),
       1003, false},
      {"size ratio negative in the file", "el_size_ratio_17 = -1\r\n", "--type 17 --data ABC",
       TypeAndData(17, "ABC"), 1003, false},
      {"size ratio 0 in the file", "el_size_ratio_17 = 0\r\n", "--type 17 --data ABC", TypeAndData(17, "ABC"), 1003,
       false},
      {"size ratio beyond what the record holds", "el_size_ratio_17 = 1e300\r\n", "--type 17 --data ABC",
       TypeAndData(17, "ABC"), 1003, false},
      {"fixed bar height NaN in the file", "fuse_trunc_height_14 = 1\r\nel_trunc_height_14 = nan\r\n",
       "--type 14 --data ABC", TypeAndData(14, "ABC"), 1003, false},
      {"text height infinite in the file", "ocrtext_height_00 = -1e999\r\n", "--type 0 --data 490123456789",
       TypeAndData(0, "490123456789"), 1003, false},
      {"a setter overrides the file's size ratio", "el_size_ratio_17 = nan\r\n", "--type 17 --data ABC --module-size 1",
       TypeAndData(17, "ABC", [](U& u) { u.SetModuleSize(1, kQuillmarkModules); }), 0, true},
      // No character the type takes: nothing is drawn, and the character is what is wrong.
      {"Code 39 in lower case", "", "--type 14 --data abc", TypeAndData(14, "abc"), 1002, false},
      {"Code 93 in lower case", "", "--type 16 --data code", TypeAndData(16, "code"), 1002, false},
      {"DataBar Expanded with #", "", "--type 22 --data '(10)AB#12'", TypeAndData(22, "(10)AB#12"), 1002, false},
      {"DataBar Expanded with its FNC1 marker", "", "--type 22 --data '(10)AB[F1](21)1'",
       TypeAndData(22, "(10)AB[F1](21)1"), 0, true},
      // Values the command line does not read, through the setters only.
      {"text gap NaN", "", nullptr, TypeAndData(0, "490123456789", [](U& u) { u.SetTextGap(kNan, kPt); }), 1003,
       false},
      {"text size infinite", "", nullptr, TypeAndData(14, "ABC", [](U& u) { u.SetTextSize(kInf, kMm); }), 1003,
       false},
      {"text size beyond what the record holds", "", "--type 14 --data ABC --text-size 1e300pt",
       TypeAndData(14, "ABC", [](U& u) { u.SetTextSize(1e300, kPt); }), 1003, false},
      {"white margin infinite", "", nullptr,
       TypeAndData(0, "490123456789", [](U& u) { u.SetWhiteMargins(0, kInf, 0, 0, kPt); }), 1003, false},
      {"quiet zone NaN", "", nullptr,
       TypeAndData(14, "ABC", [](U& u) { u.SetQuietZones(kNan, 0, 0, 0, kQuillmarkModules); }), 1003, false},
      {"bar width adjustment NaN", "", nullptr,
       TypeAndData(0, "490123456789", [](U& u) { u.SetBarWidthAdjust(kNan, kQuillmarkAdjustPercent); }), 1003,
       false},
      {"character gap ratio infinite", "", nullptr,
       TypeAndData(6, "1234", [](U& u) { u.SetCharGapRatio(kInf); }), 1003, false},
      {"text position NaN", "", nullptr, TypeAndData(14, "ABC", [](U& u) { u.SetTextPosition(kNan); }), 1003, false},
      {"module size NaN", "", nullptr,
       TypeAndData(14, "ABC", [](U& u) { u.SetModuleSize(kNan, kQuillmarkModules); }), 1003, false},
  };
  return cases;
}

}  // namespace qmtest
