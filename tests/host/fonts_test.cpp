#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/sdk/fonts.h"

namespace {

TEST(Fonts, AliasTableSetsTheWindowsFontNamesInTheInstalledFonts) {
  IFontMgr* mgr = GetFontMgr();
  struct Case {
    const char* name;
    const char* font;
  } cases[] = {
      {"OCRBBU", "OCRB-Regular"},  // not the "Inverted" face, whose second style form is "Regular"
      {"MS-Gothic", "IPAGothic"},
      {"OCRB-Regular", "OCRB-Regular"},  // PostScript name
      {"OCR B", "OCRB-Regular"},         // family name: its regular face
      {"IPAゴシック", "IPAGothic"},       // the family's second name form
  };
  for (const Case& c : cases) {
    const IPMFont* f = mgr->QueryFont(c.name);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(f->GetFontName(), c.font) << c.name;
  }
  EXPECT_EQ(mgr->QueryFace("OCR B", "Regular")->GetFontName(), "OCRB-Regular");
  EXPECT_EQ(mgr->QueryFace("OCR B", "Inverted")->GetFontName(), "OCRBX-Inverted");
}

TEST(Fonts, UnknownNameIsNotFoundAndTextFallsBackToTheDefaultFont) {
  IFontMgr* mgr = GetFontMgr();
  EXPECT_EQ(mgr->QueryFont("NoSuchFont-Regular"), nullptr);
  EXPECT_EQ(mgr->QueryFont(""), nullptr);
  ASSERT_NE(mgr->GetDefaultFont(), nullptr);
  EXPECT_EQ(mgr->QueryFont(mgr->GetDefaultFontName()), mgr->GetDefaultFont());
  EXPECT_EQ(pm::ResolveFace("NoSuchFamily", "Regular"), mgr->GetDefaultFont());
  EXPECT_EQ(pm::ResolveFace("", ""), mgr->GetDefaultFont());
  // An alias whose target is not installed finds nothing, so the caller's default-font retry runs.
  pm::SetFontAlias("Missing-Font", "Not Installed Family");
  EXPECT_EQ(mgr->QueryFont("Missing-Font"), nullptr);
  pm::SetFontAlias("Missing-Font", "IPAGothic");
  EXPECT_EQ(mgr->QueryFont("Missing-Font")->GetFontName(), "IPAGothic");
}

TEST(Fonts, EnumerationIsFamilyByFamilyInNameOrderWithEveryFaceOnce) {
  IFontMgr* mgr = GetFontMgr();
  ASSERT_GT(mgr->GetNumFamilies(), 1);
  std::vector<std::string> names;
  for (int i = 0; i < mgr->GetNumFamilies(); ++i) {
    const IFontFamily* fam = mgr->GetFontFamily(i);
    if (i > 0) {
      EXPECT_LT(mgr->GetFontFamily(i - 1)->GetFamilyName(), fam->GetFamilyName());
    }
    for (int k = 0; k < fam->GetNumFaces(); ++k) {
      EXPECT_EQ(fam->GetFace(k)->GetFamilyName(), fam->GetFamilyName());
      names.push_back(fam->GetFace(k)->GetFontName());
    }
  }
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

// A manager makes a face when a lookup first returns it and the families only when they are
// listed: the faces found before the list are the faces the list holds, and every lookup gives
// what the list says (names looked up on a manager of its own, before it lists its faces).
TEST(Fonts, FacesFoundBeforeTheEnumerationAreTheFacesItLists) {
  struct Listed {
    std::string name, full_name, family[2], style;
  };
  std::vector<Listed> listed;
  IFontMgr* mgr = GetFontMgr();
  for (int i = 0; i < mgr->GetNumFamilies(); ++i)
    for (int k = 0; k < mgr->GetFontFamily(i)->GetNumFaces(); ++k) {
      const IPMFont* f = mgr->GetFontFamily(i)->GetFace(k);
      listed.push_back(
          {f->GetFontName(), f->GetFullName(), {f->GetFamilyName(0), f->GetFamilyName(1)}, f->GetStyleName()});
    }
  ASSERT_FALSE(listed.empty());

  IFontMgr fresh;
  std::vector<const IPMFont*> found;
  for (const Listed& l : listed) {
    const IPMFont* by_name = fresh.QueryFont(l.name);
    ASSERT_NE(by_name, nullptr) << l.name;
    EXPECT_EQ(by_name->GetFontName(), l.name);
    const IPMFont* by_face = fresh.QueryFace(l.family[0], l.style);
    ASSERT_NE(by_face, nullptr) << l.name;
    EXPECT_EQ(by_face->GetStyleName(), l.style) << l.name;
    // A family's regular face (a second name form of a face that is not its family's first may
    // name no family).
    const IPMFont* by_family = fresh.QueryFont(l.family[0]);
    ASSERT_NE(by_family, nullptr) << l.family[0];
    const IPMFont* by_second_form = fresh.QueryFont(l.family[1]);
    found.insert(found.end(), {by_name, by_face, by_family, fresh.QueryFont(l.full_name)});
    if (by_second_form) found.push_back(by_second_form);
  }
  found.push_back(fresh.GetDefaultFont());
  EXPECT_EQ(fresh.GetDefaultFontName(), mgr->GetDefaultFontName());

  std::vector<const IPMFont*> faces;
  size_t at = 0;
  for (int i = 0; i < fresh.GetNumFamilies(); ++i)
    for (int k = 0; k < fresh.GetFontFamily(i)->GetNumFaces(); ++k, ++at) {
      faces.push_back(fresh.GetFontFamily(i)->GetFace(k));
      ASSERT_LT(at, listed.size());
      EXPECT_EQ(faces.back()->GetFontName(), listed[at].name);
    }
  EXPECT_EQ(faces.size(), listed.size());
  for (const IPMFont* f : found)
    EXPECT_NE(std::find(faces.begin(), faces.end(), f), faces.end()) << (f ? f->GetFontName() : "(none)");
  // Looked up again after the list: the same faces.
  for (size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(fresh.QueryFont(listed[i].name), faces[i]);
}

TEST(Fonts, InstanceMeasuresAdvancesMetricsAndOutlinesInPoints) {
  IFontMgr* mgr = GetFontMgr();
  IFontInstancePtr ocrb = mgr->QueryFontInstance(mgr->QueryFont("OCRBBU"), 10);
  ASSERT_TRUE(ocrb);
  // OCR-B is monospaced: every character advances the same.
  const PMReal one = ocrb->GetAdvanceWidth(WideString(u"0"));
  EXPECT_GT(one, 3);
  EXPECT_LT(one, 10);
  EXPECT_DOUBLE_EQ(ocrb->GetAdvanceWidth(WideString(u"4901234567894")), 13 * one);
  EXPECT_GT(ocrb->GetAscent(), 5);
  EXPECT_GT(ocrb->GetDescent(), 0);
  IFontInstancePtr twenty = mgr->QueryFontInstance(mgr->QueryFont("OCRBBU"), 20);
  EXPECT_DOUBLE_EQ(twenty->GetAdvanceWidth(WideString(u"0")), 2 * one);

  // A digit's outline lies above the baseline (y downwards; round glyphs overshoot it a little),
  // inside its advance.
  const std::vector<pm::Contour> zero = ocrb->GetGlyphOutline(ocrb->GetGlyphIndex(U'0'));
  ASSERT_FALSE(zero.empty());
  for (const pm::Contour& c : zero)
    for (const PMPathPoint& p : c.points) {
      EXPECT_LE(p.anchor.y, 0.05 * 10);
      EXPECT_GE(p.anchor.y, -ocrb->GetAscent());
      EXPECT_GE(p.anchor.x, 0);
      EXPECT_LE(p.anchor.x, one);
    }
  EXPECT_TRUE(ocrb->GetGlyphOutline(ocrb->GetGlyphIndex(U' ')).empty());

  IFontInstancePtr gothic = mgr->QueryFontInstance(mgr->QueryFont("MS-Gothic"), 10);
  ASSERT_TRUE(gothic);
  EXPECT_NE(gothic->GetGlyphIndex(U'\u3042'), 0u);  // あ
  EXPECT_DOUBLE_EQ(gothic->GetAdvanceWidth(WideString(u"\u3042")), 10);  // full-width: one em
  EXPECT_FALSE(mgr->QueryFontInstance(nullptr, 10));
  EXPECT_FALSE(mgr->QueryFontInstance(mgr->GetDefaultFont(), 0));
}

}  // namespace
