#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <gtest/gtest.h>

#include <set>

#include "host/fonts/font_face.h"
#include "host/fonts/font_list.h"

namespace {

struct FreeType {
  FT_Library library = nullptr;
  FreeType() { FT_Init_FreeType(&library); }
  ~FreeType() { FT_Done_FreeType(library); }
};

// Every code point of the basic plane, and every 61st above it (the CJK extensions among them).
std::vector<char32_t> CodePointsToTry() {
  std::vector<char32_t> cps;
  for (char32_t c = 0; c <= 0xFFFF; ++c) cps.push_back(c);
  for (char32_t c = 0x10000; c <= 0x10FFFF; c += 61) cps.push_back(c);
  return cps;
}

void ExpectSameAsFreeType(const pm::FontFace& ours, FT_Face ft, const std::string& name) {
  ASSERT_EQ(ours.UnitsPerEm(), ft->units_per_EM) << name;
  EXPECT_EQ(ours.Ascender(), ft->ascender) << name;
  EXPECT_EQ(ours.Descender(), ft->descender) << name;
  int wrong = 0;
  for (char32_t c : CodePointsToTry())
    if (ours.GlyphIndex(c) != FT_Get_Char_Index(ft, c) && ++wrong <= 3)
      ADD_FAILURE() << name << ": glyph of U+" << std::hex << uint32_t(c);
  for (uint32_t g = 0; g < uint32_t(ft->num_glyphs) + 2; ++g) {
    FT_Fixed advance = 0;
    if (FT_Get_Advance(ft, g, FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
    if (ours.GlyphAdvance(g) != advance && ++wrong <= 6) ADD_FAILURE() << name << ": advance of glyph " << g;
  }
  EXPECT_EQ(wrong, 0) << name;
}

TEST(SfntFace, EveryInstalledFaceItReadsGivesFreeTypesMetrics) {
  const pm::FontList list = pm::LoadFontList();
  ASSERT_FALSE(list.faces.empty());
  FreeType ft;
  ASSERT_NE(ft.library, nullptr);
  int read = 0;
  std::set<std::string> read_names;
  for (const pm::FontRecord& r : list.faces) {
    const std::unique_ptr<pm::FontFace> ours = pm::OpenSfntFace(r.file, r.face_index);
    if (!ours) continue;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(ft.library, r.file.c_str(), r.face_index, &face), 0) << r.file;
    ExpectSameAsFreeType(*ours, face, r.postscript_name + " (" + r.file + ")");
    FT_Done_Face(face);
    ++read;
    read_names.insert(r.postscript_name);
  }
  // The faces the barcodes' texts are set in are read without FreeType.
  for (const char* name : {"OCRB-Regular", "IPAGothic", "DejaVuSans"}) EXPECT_TRUE(read_names.count(name)) << name;
  // Every OpenType and TrueType face installed is one the reader takes.
  int sfnt = 0;
  for (const pm::FontRecord& r : list.faces)
    sfnt += r.file.ends_with(".otf") || r.file.ends_with(".ttf") || r.file.ends_with(".ttc");
  EXPECT_EQ(read, sfnt);
}

TEST(SfntFace, WhatIsNoOpenTypeFaceIsLeftToFreeType) {
  const pm::FontList list = pm::LoadFontList();
  for (const pm::FontRecord& r : list.faces) {
    if (r.file.ends_with(".pfb") || r.file.ends_with(".t1")) {
      EXPECT_EQ(pm::OpenSfntFace(r.file, r.face_index), nullptr);
    }
  }
  EXPECT_EQ(pm::OpenSfntFace("/nonexistent/font.otf", 0), nullptr);
  // A face index past the one face of a plain file.
  for (const pm::FontRecord& r : list.faces) {
    if (r.postscript_name == "OCRB-Regular") {
      EXPECT_EQ(pm::OpenSfntFace(r.file, 1), nullptr);
    }
  }
}

TEST(SfntFace, OutlinesComeFromFreeTypeForAFaceTheReaderOpened) {
  const pm::FontList list = pm::LoadFontList();
  for (const pm::FontRecord& r : list.faces) {
    if (r.postscript_name != "OCRB-Regular") continue;
    const std::unique_ptr<pm::FontFace> ours = pm::OpenSfntFace(r.file, r.face_index);
    ASSERT_NE(ours, nullptr);
    const std::unique_ptr<pm::FontFace> ft = pm::OpenFreeTypeFace(r.file, r.face_index);
    ASSERT_NE(ft, nullptr);
    const uint32_t glyph = ours->GlyphIndex(U'8');
    ASSERT_NE(glyph, 0u);
    const std::vector<pm::Contour> a = ours->GlyphOutline(glyph, 0.01), b = ft->GlyphOutline(glyph, 0.01);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].points.size(), b[i].points.size());
    return;
  }
  FAIL() << "OCRB-Regular is not installed";
}

}  // namespace
