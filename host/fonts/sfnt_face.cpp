// The metrics of an OpenType/TrueType face read from its tables (OpenType specification: the
// table directory, 'head', 'maxp', 'hhea', 'hmtx' and 'cmap'), giving what FreeType gives for
// them: the character map FreeType selects, its glyph indices below the glyph count, the unscaled
// advances and the horizontal header's ascender and descender. The file is mapped, not read: a
// CJK font is megabytes, of which a text frame touches a few pages.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "host/fonts/font_face.h"

namespace pm {

namespace {

// Bounds-checked big-endian reads from the mapped file; out of range reads as 0.
struct Bytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
  bool Has(size_t offset, size_t length) const { return offset <= size && length <= size - offset; }
  uint32_t U16(size_t offset) const { return Has(offset, 2) ? uint32_t(data[offset] << 8 | data[offset + 1]) : 0; }
  int32_t S16(size_t offset) const { return int16_t(uint16_t(U16(offset))); }
  uint32_t U32(size_t offset) const { return U16(offset) << 16 | U16(offset + 2); }
  Bytes Sub(size_t offset, size_t length) const {
    if (!Has(offset, length)) return {};
    return {data + offset, length};
  }
};

constexpr uint32_t Tag(const char (&t)[5]) {
  return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
         uint32_t(uint8_t(t[3]));
}

// The offset of the face's table directory: the file itself, or the face's entry of a collection.
bool DirectoryOffset(const Bytes& file, int32_t face_index, size_t* offset) {
  if (face_index < 0 || face_index > 0xFFFF) return false;  // upper bits: a named instance
  if (file.U32(0) != Tag("ttcf")) {
    *offset = 0;
    return face_index == 0;
  }
  if (uint32_t(face_index) >= file.U32(8)) return false;
  *offset = file.U32(12 + 4 * size_t(face_index));
  return true;
}

Bytes FindTable(const Bytes& file, size_t directory, uint32_t tag) {
  const uint32_t version = file.U32(directory);
  if (version != 0x00010000 && version != Tag("OTTO") && version != Tag("true")) return {};
  const uint32_t tables = file.U16(directory + 4);
  for (uint32_t i = 0; i < tables; ++i) {
    const size_t record = directory + 12 + 16 * size_t(i);
    if (file.U32(record) == tag) return file.Sub(file.U32(record + 8), file.U32(record + 12));
  }
  return {};
}

// FreeType's character map: the last UCS-4 one, else the last Unicode one (subtable formats 14,
// variation sequences, are no map of characters).
bool IsUnicode(uint32_t platform, uint32_t encoding) {
  return platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)) || (platform == 2 && encoding == 1);
}
bool IsUcs4(uint32_t platform, uint32_t encoding) {
  return (platform == 3 && encoding == 10) || (platform == 0 && encoding == 4);
}

Bytes SelectCharacterMap(const Bytes& cmap) {
  const uint32_t count = cmap.U16(2);
  Bytes chosen;
  bool chosen_ucs4 = false;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t record = 4 + 8 * size_t(i);
    const uint32_t platform = cmap.U16(record), encoding = cmap.U16(record + 2);
    const uint32_t offset = cmap.U32(record + 4);
    if (!IsUnicode(platform, encoding) || !cmap.Has(offset, 2) || cmap.U16(offset) == 14) continue;
    const bool ucs4 = IsUcs4(platform, encoding);
    if (chosen_ucs4 && !ucs4) continue;
    chosen = cmap.Sub(offset, cmap.size - offset);
    chosen_ucs4 = ucs4;
  }
  return chosen;
}

// Format 4: segments of 16-bit code points, each either an offset added to the code or an index
// into the glyph array.
uint32_t Format4Glyph(const Bytes& t, char32_t c) {
  if (c > 0xFFFF) return 0;
  const size_t segments = t.U16(6) / 2;
  const size_t ends = 14, starts = 16 + 2 * segments, deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
  size_t lo = 0, hi = segments;
  while (lo < hi) {  // the first segment ending at or after c
    const size_t mid = (lo + hi) / 2;
    if (t.U16(ends + 2 * mid) < c)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == segments) return 0;
  const uint32_t start = t.U16(starts + 2 * lo), delta = t.U16(deltas + 2 * lo), range = t.U16(ranges + 2 * lo);
  if (c < start) return 0;
  if (range == 0) return (c + delta) & 0xFFFF;
  const uint32_t glyph = t.U16(ranges + 2 * lo + range + 2 * (c - start));
  return glyph == 0 ? 0 : (glyph + delta) & 0xFFFF;
}

// Format 12: groups of consecutive code points mapped to consecutive glyphs.
uint32_t Format12Glyph(const Bytes& t, char32_t c) {
  size_t lo = 0, hi = t.U32(12);
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    const size_t group = 16 + 12 * mid;
    if (t.U32(group + 4) < c) {
      lo = mid + 1;
    } else if (t.U32(group) > c) {
      hi = mid;
    } else {
      return t.U32(group + 8) + (c - t.U32(group));
    }
  }
  return 0;
}

class SfntFace : public FontFace {
 public:
  SfntFace(void* map, size_t size, std::string file, int32_t face_index)
      : map_(map), size_(size), file_(std::move(file)), face_index_(face_index) {}
  ~SfntFace() override { munmap(map_, size_); }
  SfntFace(const SfntFace&) = delete;
  SfntFace& operator=(const SfntFace&) = delete;

  bool Read() {
    const Bytes file{static_cast<const uint8_t*>(map_), size_};
    size_t directory = 0;
    if (!DirectoryOffset(file, face_index_, &directory)) return false;
    const Bytes head = FindTable(file, directory, Tag("head")), maxp = FindTable(file, directory, Tag("maxp"));
    const Bytes hhea = FindTable(file, directory, Tag("hhea")), cmap = FindTable(file, directory, Tag("cmap"));
    hmtx_ = FindTable(file, directory, Tag("hmtx"));
    // FreeType counts the glyphs of a CFF face in its CFF table, the reader in 'maxp', which holds
    // the same count in a valid font.
    units_per_em_ = int32_t(head.U16(18));
    glyphs_ = maxp.U16(4);
    ascender_ = hhea.S16(4);
    descender_ = hhea.S16(6);
    long_metrics_ = hhea.U16(34);
    map_table_ = SelectCharacterMap(cmap);
    format_ = map_table_.U16(0);
    // FreeType takes the OS/2 values when the header has neither; those faces are left to it.
    return head.size >= 54 && maxp.size >= 6 && hhea.size >= 36 && hmtx_.data && units_per_em_ > 0 &&
           (ascender_ != 0 || descender_ != 0) && (format_ == 4 || format_ == 12) && map_table_.data;
  }

  int32_t UnitsPerEm() const override { return units_per_em_; }
  int32_t Ascender() const override { return ascender_; }
  int32_t Descender() const override { return descender_; }
  uint32_t GlyphIndex(char32_t c) const override {
    // A text measured line by line asks for the same few characters again and again: the last
    // glyph of each slot is kept (the map of a file never changes).
    GlyphSlot& slot = glyph_slots_[c % kGlyphSlots];
    if (slot.filled && slot.code == c) return slot.glyph;
    const uint32_t found = format_ == 4 ? Format4Glyph(map_table_, c) : Format12Glyph(map_table_, c);
    const uint32_t glyph = found < glyphs_ ? found : 0;
    slot = GlyphSlot{c, glyph, true};
    return glyph;
  }
  int32_t GlyphAdvance(uint32_t glyph) const override {
    if (glyph >= glyphs_ || long_metrics_ == 0) return 0;
    const size_t entry = 4 * size_t(glyph < long_metrics_ ? glyph : long_metrics_ - 1);
    return hmtx_.Has(entry, 2) ? int32_t(hmtx_.U16(entry)) : 0;
  }
  std::vector<Contour> GlyphOutline(uint32_t glyph, double unit) const override {
    if (!outlines_opened_) {
      outlines_ = OpenFreeTypeFace(file_, face_index_);
      outlines_opened_ = true;
    }
    return outlines_ ? outlines_->GlyphOutline(glyph, unit) : std::vector<Contour>{};
  }

 private:
  void* map_;
  size_t size_;
  std::string file_;
  int32_t face_index_;
  int32_t units_per_em_ = 0, ascender_ = 0, descender_ = 0;
  uint32_t glyphs_ = 0, long_metrics_ = 0, format_ = 0;
  Bytes hmtx_, map_table_;
  mutable bool outlines_opened_ = false;
  mutable std::unique_ptr<FontFace> outlines_;
  struct GlyphSlot {
    char32_t code = 0;
    uint32_t glyph = 0;
    bool filled = false;
  };
  static constexpr size_t kGlyphSlots = 256;
  mutable GlyphSlot glyph_slots_[kGlyphSlots] = {};
};

}  // namespace

std::unique_ptr<FontFace> OpenSfntFace(const std::string& file, int32_t face_index) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* map = MAP_FAILED;
  if (::fstat(fd, &st) == 0 && st.st_size > 12)
    map = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (map == MAP_FAILED) return nullptr;
  auto face = std::make_unique<SfntFace>(map, size_t(st.st_size), file, face_index);
  if (!face->Read()) return nullptr;
  return face;
}

}  // namespace pm
