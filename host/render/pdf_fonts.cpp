/*
 * Records which glyphs of each face a PDF shows and turns each face into the objects that embed
 * it. Use gives a face its record and number, Width adds a glyph to that record the first time it
 * is measured, and Faces lists the records by number. FontObjects then builds the font program,
 * the widths and the text mapping from one record, so it has to run after the last glyph of the
 * face has been measured. Character codes in the content are glyph indices throughout, which is
 * why subsetting must not renumber glyphs.
 */
#include "host/render/pdf_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-subset.h>
#include <hb.h>
#include <libdeflate.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace pm {

namespace {

// Keeps the low 16 bits only, so that the result is four digits for any input: 0x41 gives 0041.
std::string Hex4(uint32_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", unsigned(v & 0xFFFF));
  return buf;
}

std::string Utf16Hex(char32_t c) {
  if (c < 0x10000) return Hex4(c);
  // Code points above U+FFFF become a surrogate pair: for U+1F600, v is 0xF600, its upper bits
  // 0x3D give D83D and its lower ten bits 0x200 give DE00.
  const uint32_t v = uint32_t(c) - 0x10000;
  return Hex4(0xD800 + (v >> 10)) + Hex4(0xDC00 + (v & 0x3FF));
}

// A PDF name of the PostScript name: only regular characters.
std::string NameOf(const std::string& postscript_name) {
  std::string out;
  for (unsigned char c : postscript_name)
    if (c > 0x20 && c < 0x7F && std::string("()<>[]{}/%#").find(char(c)) == std::string::npos) out.push_back(char(c));
  return out.empty() ? "Font" : out;
}

// Six capital letters that name the subset: the same glyphs of the same face give the same tag.
std::string SubsetTag(const std::string& name, const PdfFontUse& use) {
  // An FNV-1a style hash whose 32-bit multiplication is meant to wrap. Code points are left out:
  // only the face name and the glyph indices decide the tag.
  uint32_t h = 2166136261u;
  auto mix = [&h](uint32_t v) { h = (h ^ v) * 16777619u; };
  for (unsigned char c : name) mix(c);
  for (const auto& [glyph, cp] : use.code_points) mix(glyph);
  std::string tag;
  for (int i = 0; i < 6; ++i, h /= 26) tag.push_back(char('A' + h % 26));
  return tag;
}

// The face cut down to the glyphs shown (glyph indices kept, so that CIDs stay glyph indices).
// Empty when the face cannot be read or subset.
std::string SubsetFace(const IPMFont* font, const PdfFontUse& use, bool* is_cff) {
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(font->GetFilePath().c_str());
  if (!blob) return {};
  hb_face_t* face = hb_face_create(blob, unsigned(font->GetFaceIndex()));
  // The face holds its own reference to the blob, so ours can be dropped here.
  hb_blob_destroy(blob);
  std::string out;
  if (hb_subset_input_t* input = hb_subset_input_create_or_fail()) {
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    // Glyph 0 is .notdef, which a font program is expected to contain even when no text shows it.
    hb_set_add(glyphs, 0);
    for (const auto& [glyph, cp] : use.code_points) hb_set_add(glyphs, glyph);
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    if (hb_face_t* subset = hb_subset_or_fail(face, input)) {
      // A missing table comes back as an empty blob, so its length tells CFF outlines from
      // TrueType ones. FontObjects picks the font subtype and the file key by this.
      hb_blob_t* cff = hb_face_reference_table(subset, HB_TAG('C', 'F', 'F', ' '));
      *is_cff = hb_blob_get_length(cff) > 0;
      hb_blob_destroy(cff);
      hb_blob_t* data = hb_face_reference_blob(subset);
      unsigned length = 0;
      const char* bytes = hb_blob_get_data(data, &length);
      // The bytes belong to the blob and have to be copied before it is destroyed.
      out.assign(bytes, length);
      hb_blob_destroy(data);
      hb_face_destroy(subset);
    }
    hb_subset_input_destroy(input);
  }
  hb_face_destroy(face);
  return out;
}

struct Metrics {
  // These values stand when FreeType cannot start or cannot open the face, so that the descriptor
  // still has plausible numbers.
  int bbox[4] = {0, 0, 1000, 1000};
  int ascent = 800, descent = -200, cap_height = 700;
  double italic_angle = 0;
};

Metrics FaceMetrics(const IPMFont* font) {
  Metrics m;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return m;
  FT_Face face = nullptr;
  if (FT_New_Face(library, font->GetFilePath().c_str(), font->GetFaceIndex(), &face) == 0) {
    // PDF wants thousandths of the em: with 2048 units per em, an ascender of 1536 becomes 750.
    const double k = face->units_per_EM ? 1000.0 / face->units_per_EM : 1.0;
    auto scaled = [k](long v) { return int(std::lround(double(v) * k)); };
    m.bbox[0] = scaled(face->bbox.xMin);
    m.bbox[1] = scaled(face->bbox.yMin);
    m.bbox[2] = scaled(face->bbox.xMax);
    m.bbox[3] = scaled(face->bbox.yMax);
    m.ascent = scaled(face->ascender);
    m.descent = scaled(face->descender);
    // The ascent serves as cap height unless the OS/2 table gives a positive one.
    m.cap_height = m.ascent;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->sCapHeight > 0)
      m.cap_height = scaled(os2->sCapHeight);
    if (auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST)))
      m.italic_angle = double(post->italicAngle) / 65536.0;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return m;
}

std::string ToUnicodeCMap(const PdfFontUse& use) {
  std::string s =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  auto it = use.code_points.begin();
  while (it != use.code_points.end()) {
    // At most 100 entries to a block.
    std::string block;
    // The count comes before the entries in the output, so the block is collected first: 250
    // glyphs give blocks of 100, 100 and 50.
    int n = 0;
    for (; it != use.code_points.end() && n < 100; ++it, ++n)
      block += "<" + Hex4(it->first) + "> <" + Utf16Hex(it->second) + ">\n";
    s += std::to_string(n) + " beginbfchar\n" + block + "endbfchar\n";
  }
  s += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return s;
}

// Each glyph gets an array of its own: widths 500 for glyph 3 and 612 for glyph 7 give [3 [500] 7
// [612]]. No glyphs give [].
std::string WidthArray(const PdfFontUse& use) {
  std::string s = "[";
  for (const auto& [glyph, width] : use.widths) s += std::to_string(glyph) + " [" + std::to_string(width) + "] ";
  if (s.size() > 1) s.pop_back();
  return s + "]";
}

std::string Ref(int number) { return std::to_string(number) + " 0 R"; }

}  // namespace

// libdeflate writes the same zlib format as zlib, two to three times as fast at the fast levels
// (a page of barcodes is megabytes of content).
std::string Deflate(const std::string& data, int level) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
  // libdeflate gives no compressor when memory runs out or the level is outside its range; the
  // caller then gets an empty string.
  if (compressor == nullptr) return {};
  // The bound is far more than compressed content takes: the buffer is left uncleared, so that its
  // pages are touched only as far as the data reaches, and only the data is copied out of it.
  const size_t bound = libdeflate_zlib_compress_bound(compressor, data.size());
  const std::unique_ptr<char[]> buffer(new char[bound]);
  const size_t size = libdeflate_zlib_compress(compressor, data.data(), data.size(), buffer.get(), bound);
  libdeflate_free_compressor(compressor);
  return std::string(buffer.get(), size);
}

PdfFontUse& PdfFonts::Use(const IPMFont* font) {
  auto it = uses_.find(font);
  if (it == uses_.end()) {
    it = uses_.emplace(font, PdfFontUse{}).first;
    // Taken after the insertion, so numbers start at 1 and have no gaps, which Faces relies on.
    it->second.number = int(uses_.size());
  }
  return it->second;
}

int PdfFonts::Width(const IPMFont* font, PdfFontUse& use, uint32_t glyph, char32_t code_point) {
  auto it = use.widths.find(glyph);
  if (it != use.widths.end()) return it->second;
  // Recorded together with the width, so the early return above covers both. The first code point
  // seen for a glyph is the one that text extraction reports, even if another character shares the
  // glyph later.
  use.code_points.emplace(glyph, code_point);
  IFontInstancePtr inst = GetFontMgr()->QueryFontInstance(font, 1.0);
  // At size 1 the advance is a fraction of the em: 0.5562 becomes 556. A face without an instance
  // gives 0, and that is remembered too.
  const int width = inst ? int(std::lround(inst->GetGlyphAdvance(glyph) * 1000)) : 0;
  use.widths.emplace(glyph, width);
  return width;
}

std::vector<std::pair<const IPMFont*, const PdfFontUse*>> PdfFonts::Faces() const {
  std::vector<std::pair<const IPMFont*, const PdfFontUse*>> out(uses_.size());
  for (const auto& [font, use] : uses_) out[size_t(use.number - 1)] = {font, &use};
  return out;
}

std::vector<PdfObject> FontObjects(const IPMFont* font, const PdfFontUse& use, int first_number) {
  bool is_cff = false;
  const std::string program = SubsetFace(font, use, &is_cff);
  const Metrics m = FaceMetrics(font);
  const std::string base = SubsetTag(font->GetFontName(), use) + "+" + NameOf(font->GetFontName());
  // The objects refer to each other by position, so the caller must number them consecutively in
  // the order returned: with first_number 10, the descriptor is 12 and the ToUnicode map 14.
  const int cid_font = first_number + 1, descriptor = first_number + 2, file = first_number + 3,
            to_unicode = first_number + 4;
  std::vector<PdfObject> objects(5);
  objects[0].dictionary = "<< /Type /Font /Subtype /Type0 /BaseFont /" + base +
                          " /Encoding /Identity-H /DescendantFonts [" + Ref(cid_font) + "] /ToUnicode " +
                          Ref(to_unicode) + " >>";
  objects[1].dictionary = std::string("<< /Type /Font /Subtype ") + (is_cff ? "/CIDFontType0" : "/CIDFontType2") +
                          " /BaseFont /" + base +
                          " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                          " /FontDescriptor " + Ref(descriptor) + " /DW 1000 /W " + WidthArray(use) +
                          (is_cff ? "" : " /CIDToGIDMap /Identity") + " >>";
  char metrics[256];
  std::snprintf(metrics, sizeof metrics,
                " /Flags 4 /FontBBox [%d %d %d %d] /ItalicAngle %.2f /Ascent %d /Descent %d /CapHeight %d /StemV 80",
                m.bbox[0], m.bbox[1], m.bbox[2], m.bbox[3], m.italic_angle, m.ascent, m.descent, m.cap_height);
  // Without a font program the descriptor names no file and a reader has to substitute a font.
  // Object 3 is still returned, which keeps the numbering intact.
  objects[2].dictionary = "<< /Type /FontDescriptor /FontName /" + base + metrics +
                          (program.empty() ? "" : (is_cff ? " /FontFile3 " : " /FontFile2 ") + Ref(file)) + " >>";
  // A CFF-based face goes in as the OpenType file hb-subset made (FontFile3 /OpenType), so that the
  // CIDs select glyphs by index for name-keyed and CID-keyed CFF alike.
  objects[3].is_stream = true;
  objects[3].stream = Deflate(program, 9);
  // Length1 is the size of the program before compression.
  objects[3].dictionary = std::string("<< /Filter /FlateDecode") + (is_cff ? " /Subtype /OpenType" : "") +
                          " /Length1 " + std::to_string(program.size()) + " >>";
  objects[4].is_stream = true;
  objects[4].stream = Deflate(ToUnicodeCMap(use), 9);
  objects[4].dictionary = "<< /Filter /FlateDecode >>";
  return objects;
}

}  // namespace pm
