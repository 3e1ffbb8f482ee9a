// IMoiretteUtils: set values, the check codes, measurement in points, create
// with scale, settings taken for unset values, font lookup.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "common/host_ops.h"
#include "common/text_field.h"
#include "qr/ui/IMoiretteUtils.h"
#include "qr/ui/moirette_utils.h"
#include "tests/qr/layout/qr_layout_support.h"

namespace {

using qmtest::kPt;
constexpr double kTolerance = 1e-6;

class MoiretteUtilsTest : public qmtest::QrDocumentTest {
 protected:
  void SetUp() override {
    QrDocumentTest::SetUp();
    object_ = qm::NewMoiretteUtilsObject();
    utils_ = QueryInterfaceAs<IMoiretteUtils>(object_.get(), IID_IMOIRETTEUTILS);
    ASSERT_NE(utils_, nullptr);
  }
  const qm::MoiretteUtilsParams& Pending() const { return static_cast<qm::MoiretteUtils*>(utils_)->Pending(); }
  std::unique_ptr<IPMUnknown> object_;
  IMoiretteUtils* utils_ = nullptr;
};

TEST_F(MoiretteUtilsTest, ObjectHandsOutTheInterfaceAndItsOwner) {
  EXPECT_EQ(utils_->QueryInterface(IID_IMOIRETTEUTILS_OWNER), object_.get());
  EXPECT_EQ(utils_->QueryInterface(IID_IMOIRETTEUTILS), utils_);
  EXPECT_EQ(object_->QueryInterface(0x12345), nullptr);
}

TEST_F(MoiretteUtilsTest, NothingIsSetUntilItsSetterRuns) {
  const qm::MoiretteUtilsParams& p = Pending();
  EXPECT_FALSE(p.font_name || p.data_text || p.option_text || p.level || p.version || p.mode || p.division ||
               p.correction || p.show_text || p.cell_size);

  struct Case {
    const char* name;
    std::function<void(IMoiretteUtils&)> set;
    std::function<bool(const qm::MoiretteUtilsParams&)> flag_and_value;
  } cases[] = {
      {"option", [](IMoiretteUtils& u) { u.SetOptionText("OPT"); },
       [](auto& p) { return p.option_text && std::strcmp(p.option_text->data(), "OPT") == 0; }},
      {"data", [](IMoiretteUtils& u) { u.SetDataText("DATA"); },
       [](auto& p) { return p.data_text && std::strcmp(p.data_text->data(), "DATA") == 0; }},
      {"font", [](IMoiretteUtils& u) { u.SetFontName("OCRB"); },
       [](auto& p) { return p.font_name && std::strcmp(p.font_name->data(), "OCRB") == 0; }},
      {"level", [](IMoiretteUtils& u) { u.SetLevel(3); }, [](auto& p) { return p.level == 3; }},
      {"version", [](IMoiretteUtils& u) { u.SetVersion(7); }, [](auto& p) { return p.version == 7; }},
      {"mode", [](IMoiretteUtils& u) { u.SetMode(4); }, [](auto& p) { return p.mode == 4; }},
      {"division", [](IMoiretteUtils& u) { u.SetDivision(2); }, [](auto& p) { return p.division == 2; }},
      {"correction", [](IMoiretteUtils& u) { u.SetCorrection(10, kMoiretteCorrectionPercent); },
       [](auto& p) { return p.correction && p.correction->value == 10 && p.correction->unit == 1; }},
      {"show text", [](IMoiretteUtils& u) { u.SetShowText(true); }, [](auto& p) { return p.show_text == true; }},
      {"cell", [](IMoiretteUtils& u) { u.SetCellSize(2, kMoirettePoints); },
       [](auto& p) { return p.cell_size && p.cell_size->value == 2 && p.cell_size->unit == kMoirettePoints; }},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.flag_and_value(Pending())) << c.name;
    c.set(*utils_);
    EXPECT_TRUE(c.flag_and_value(Pending())) << c.name;
  }
}

TEST_F(MoiretteUtilsTest, CheckCodesForTextLengthAndValueRanges) {
  const std::string longest(8192, '7'), too_long(8193, '7');
  struct Case {
    const char* name;
    std::function<void(IMoiretteUtils&)> set;
    int code;
  } cases[] = {
      {"empty data", [](IMoiretteUtils& u) { u.SetDataText(""); }, kMoiretteBadLength},
      {"8193 bytes", [&](IMoiretteUtils& u) { u.SetDataText(too_long.c_str()); }, kMoiretteBadLength},
      {"8192 bytes", [&](IMoiretteUtils& u) { u.SetDataText(longest.c_str()); }, kMoiretteValid},
      {"level 4", [](IMoiretteUtils& u) { u.SetLevel(4); }, kMoiretteOutOfRange},
      {"level -1", [](IMoiretteUtils& u) { u.SetLevel(-1); }, kMoiretteOutOfRange},
      {"version 41", [](IMoiretteUtils& u) { u.SetVersion(41); }, kMoiretteOutOfRange},
      {"version 40", [](IMoiretteUtils& u) { u.SetVersion(40); }, kMoiretteValid},
      {"mode 6", [](IMoiretteUtils& u) { u.SetMode(6); }, kMoiretteOutOfRange},
      {"division 17", [](IMoiretteUtils& u) { u.SetDivision(17); }, kMoiretteOutOfRange},
      {"division 16", [](IMoiretteUtils& u) { u.SetDivision(16); }, kMoiretteValid},
      {"cell 0", [](IMoiretteUtils& u) { u.SetCellSize(0, kMoiretteMillimetres); }, kMoiretteOutOfRange},
      {"cell 1001 pt", [](IMoiretteUtils& u) { u.SetCellSize(1001, kMoirettePoints); }, kMoiretteOutOfRange},
      {"cell 1000 pt", [](IMoiretteUtils& u) { u.SetCellSize(1000, kMoirettePoints); }, kMoiretteValid},
      {"letters in numeric mode", [](IMoiretteUtils& u) { u.SetMode(1); }, kMoiretteBadCharacter},  // *SAMPLE TEXT*
      {"small letters in alphanumeric mode", [](IMoiretteUtils& u) { u.SetDataText("AbC"), u.SetMode(2); },
       kMoiretteBadCharacter},
      {"a letter in Kanji mode", [](IMoiretteUtils& u) { u.SetDataText("\x8A\xBF" "A"), u.SetMode(4); },
       kMoiretteBadCharacter},
      {"cell nan", [](IMoiretteUtils& u) { u.SetCellSize(std::nan(""), kMoiretteMillimetres); }, kMoiretteOutOfRange},
      {"cell -inf", [](IMoiretteUtils& u) { u.SetCellSize(-INFINITY, kMoirettePoints); }, kMoiretteOutOfRange},
      {"correction nan", [](IMoiretteUtils& u) { u.SetCorrection(std::nan(""), 0); }, kMoiretteOutOfRange},
      {"correction inf %", [](IMoiretteUtils& u) { u.SetCorrection(INFINITY, kMoiretteCorrectionPercent); },
       kMoiretteOutOfRange},
      {"correction 1001 mm", [](IMoiretteUtils& u) { u.SetCorrection(1001, 0); }, kMoiretteOutOfRange},
      {"correction -1000 mm", [](IMoiretteUtils& u) { u.SetCorrection(-1000, 0); }, kMoiretteNoSymbol},
      // Half a cell from each side leaves the modules nothing: measured as no symbol, as drawn.
      {"correction -50 %", [](IMoiretteUtils& u) { u.SetCorrection(-50, kMoiretteCorrectionPercent); },
       kMoiretteNoSymbol},
      {"correction -49 %", [](IMoiretteUtils& u) { u.SetCorrection(-49, kMoiretteCorrectionPercent); },
       kMoiretteValid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<IPMUnknown> object = qm::NewMoiretteUtilsObject();
    IMoiretteUtils* u = QueryInterfaceAs<IMoiretteUtils>(object.get(), IID_IMOIRETTEUTILS);
    c.set(*u);
    double w = -1, h = -1;
    EXPECT_EQ(u->CheckAndMeasure(&w, &h), c.code);
    if (c.code != kMoiretteValid) {
      EXPECT_EQ(w, 0);
      EXPECT_EQ(h, 0);
    }
  }
  // Sizes that are not finite numbers above 0 draw nothing, checked or not.
  const std::function<void(IMoiretteUtils&)> bad_sizes[] = {
      [](IMoiretteUtils& u) { u.SetCellSize(std::nan(""), kMoiretteMillimetres); },
      [](IMoiretteUtils& u) { u.SetCellSize(-2, kMoiretteMillimetres); },
      [](IMoiretteUtils& u) { u.SetCellSize(INFINITY, kMoiretteInches); },
      [](IMoiretteUtils& u) { u.SetCorrection(std::nan(""), kMoiretteCorrectionPercent); },
      [](IMoiretteUtils& u) { u.SetCorrection(-50, kMoiretteCorrectionPercent); },
  };
  for (const auto& set : bad_sizes) {
    std::unique_ptr<IPMUnknown> object = qm::NewMoiretteUtilsObject();
    IMoiretteUtils* u = QueryInterfaceAs<IMoiretteUtils>(object.get(), IID_IMOIRETTEUTILS);
    set(*u);
    UIDRef made;
    u->CreateSymbol(&made, UIDRef::gNull, 100, 100, 1);
    EXPECT_TRUE(made.IsNull());
  }
  // A data text cut by its field is not drawn either: its symbol would carry other data.
  utils_->SetDataText(too_long.c_str());
  UIDRef made;
  utils_->CreateSymbol(&made, UIDRef::gNull, 100, 100, 1);
  EXPECT_TRUE(made.IsNull());
}

TEST_F(MoiretteUtilsTest, MeasureInPointsWithQuietZoneTextBlocksAndCellUnits) {
  utils_->SetDataText("0123456789");  // version 1
  struct Case {
    double cell;
    int unit;
    bool texts;
    double cell_mm;
    double height_cells;
  } cases[] = {
      {0.5, kMoiretteMillimetres, false, 0.5, 29},
      {72, kMoirettePoints, false, 25.4, 29},
      {0.1, kMoiretteInches, false, 2.54, 29},
      {0.5, kMoiretteMillimetres, true, 0.5, 29 + 6 + 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    utils_->SetCellSize(c.cell, c.unit);
    utils_->SetShowText(c.texts);
    utils_->SetOptionText(c.texts ? "OPT" : "");
    double w = 0, h = 0;
    ASSERT_EQ(utils_->CheckAndMeasure(&w, &h), kMoiretteValid);
    EXPECT_NEAR(w, 29 * c.cell_mm * kPt, kTolerance);
    EXPECT_NEAR(h, c.height_cells * c.cell_mm * kPt, kTolerance);
  }
}

TEST_F(MoiretteUtilsTest, ScaleZeroMeasuresOnlyOtherScalesAboutThePoint) {
  utils_->SetDataText("https://example.com/");
  const int before = pm::AllPageItems(doc_).Length();
  UIDRef made;
  utils_->CreateSymbol(&made, UIDRef::gNull, 200, 300, 0);
  EXPECT_TRUE(made.IsNull());
  EXPECT_EQ(pm::AllPageItems(doc_).Length(), before);
  const double measured = Pending().measured_width;
  EXPECT_GT(measured, 0);

  utils_->CreateSymbol(&made, UIDRef::gNull, 200, 300, 0.5);
  ASSERT_FALSE(made.IsNull());
  const PMRect b = pm::BoundsInParent(made);
  EXPECT_NEAR(b.GetCenter().x, 200, 1e-3);
  EXPECT_NEAR(b.GetCenter().y, 300, 1e-3);
  EXPECT_NEAR(b.right - b.left, measured / 2, 1e-3);
  const qmtest::Decoded d = qmtest::DecodeZxing(qmtest::RenderItem(doc_, made, 8, 4), "QRCode");
  EXPECT_EQ(d.bytes, "https://example.com/");
}

TEST_F(MoiretteUtilsTest, UnsetValuesComeFromTheSettingsAndSetOnesOverrideThem) {
  utils_->SetDataText("LEVELS");
  qm::gMoiretteSettings->qr_ecclevel = 3;  // H
  UIDRef made;
  utils_->CreateSymbol(&made, UIDRef::gNull, 200, 300, 1);
  ASSERT_FALSE(made.IsNull());
  EXPECT_EQ(qmtest::DecodeZxing(qmtest::RenderItem(doc_, made, 4, 4), "QRCode").ec_level, "H");

  utils_->SetLevel(0);
  utils_->CreateSymbol(&made, UIDRef::gNull, 200, 500, 1);
  ASSERT_FALSE(made.IsNull());
  EXPECT_EQ(qmtest::DecodeZxing(qmtest::RenderItem(doc_, made, 4, 4), "QRCode").ec_level, "L");
}

TEST_F(MoiretteUtilsTest, FontComesFromTheCallerThenTheSettingsThenIsMsGothic) {
  qm::CopyTextField(qm::gMoiretteSettings->barcode_font, "");
  EXPECT_STREQ(qm::ResolveMoiretteUtilsParams(Pending(), *qm::gMoiretteSettings).font_name, "MS-Gothic");
  utils_->SetFontName("");  // an empty name keeps what the settings give
  EXPECT_STREQ(qm::ResolveMoiretteUtilsParams(Pending(), *qm::gMoiretteSettings).font_name, "MS-Gothic");
  qm::CopyTextField(qm::gMoiretteSettings->barcode_font, "OCRB");
  EXPECT_STREQ(qm::ResolveMoiretteUtilsParams(Pending(), *qm::gMoiretteSettings).font_name, "OCRB");
  utils_->SetFontName("IPAGothic");
  EXPECT_STREQ(qm::ResolveMoiretteUtilsParams(Pending(), *qm::gMoiretteSettings).font_name, "IPAGothic");
}

TEST_F(MoiretteUtilsTest, PerCentCorrectionGrowsModulesByThatShareOfTheCell) {
  utils_->SetDataText("MOIRETTE");
  utils_->SetCellSize(0.5, kMoiretteMillimetres);
  utils_->SetCorrection(10, kMoiretteCorrectionPercent);
  UIDRef made;
  utils_->CreateSymbol(&made, UIDRef::gNull, 200, 300, 1);
  ASSERT_FALSE(made.IsNull());
  int modules = 0;
  for (const UIDRef& s : qmtest::ItemsOfKind(made, pm::ItemKind::kSpline)) {
    const PMRect r = pm::BoundsInParent(s);
    if (r.right - r.left > 5) continue;  // the quiet-zone square
    EXPECT_NEAR(r.right - r.left, 0.6 * kPt, 1e-4);
    ++modules;
  }
  EXPECT_GT(modules, 100);
}

TEST_F(MoiretteUtilsTest, WithoutASettingsRecordOneIsMadeForTheCallAndReleased) {
  qm::ReleaseMoiretteSettings();
  utils_->SetDataText("NO RECORD");
  double w = 0, h = 0;
  EXPECT_EQ(utils_->CheckAndMeasure(&w, &h), kMoiretteValid);
  EXPECT_GT(w, 0);
  EXPECT_EQ(qm::gMoiretteSettings, nullptr);
  UIDRef made;
  utils_->CreateSymbol(&made, UIDRef::gNull, 200, 300, 1);
  EXPECT_FALSE(made.IsNull());
  EXPECT_EQ(qm::gMoiretteSettings, nullptr);
}

TEST_F(MoiretteUtilsTest, FindFontNameByEitherNameFormOfFamilyAndStyle) {
  const std::vector<qm::HostFontName> fonts = qm::HostFontNames();
  ASSERT_FALSE(fonts.empty());
  const qm::HostFontName& f = fonts.front();
  char buffer[256];
  for (int family = 0; family < 2; ++family)
    for (int style = 0; style < 2; ++style) {
      ASSERT_EQ(utils_->FindFontName(f.family[family].c_str(), f.style[style].c_str(), buffer, sizeof buffer), 0);
      EXPECT_EQ(std::string(buffer), fonts.front().name);
    }
  // "Regular" is also the second style form of OCR B's other faces; the face's own names win.
  ASSERT_EQ(utils_->FindFontName("OCR B", "Regular", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "OCRB-Regular");
  ASSERT_EQ(utils_->FindFontName("OCR B", "Inverted", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "OCRBX-Inverted");
  EXPECT_EQ(utils_->FindFontName("No Such Family", f.style[0].c_str(), buffer, sizeof buffer), -1);
  EXPECT_STREQ(buffer, "");
  char tiny[2];
  EXPECT_EQ(utils_->FindFontName(f.family[0].c_str(), f.style[0].c_str(), tiny, sizeof tiny), -1);
}

}  // namespace
