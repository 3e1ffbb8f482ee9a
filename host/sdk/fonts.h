// The host's font manager over fontconfig and FreeType. Families are sorted by name and faces by
// weight, slant and style name, so the enumeration order is the same on every run.
// Names: a face is known by its PostScript name (its font name, the name font settings hold); every
// family and every style has two name forms (fontconfig's first two, e.g. "IPAGothic" and its
// Japanese name; a single form is given twice).
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/sdk/page_model.h"
#include "host/sdk/wide_string.h"

class IPMFont {
 public:
  const std::string& GetFontName() const { return postscript_name_; }
  const std::string& GetFullName() const { return full_name_; }
  const std::string& GetFamilyName(int form = 0) const { return family_[form ? 1 : 0]; }
  const std::string& GetStyleName(int form = 0) const { return style_[form ? 1 : 0]; }
  const std::string& GetFilePath() const { return file_; }
  int32_t GetFaceIndex() const { return face_index_; }
  int32_t GetWeight() const { return weight_; }
  int32_t GetSlant() const { return slant_; }

 private:
  friend class IFontMgr;
  std::string postscript_name_, full_name_, family_[2], style_[2], file_;
  int32_t face_index_ = 0, weight_ = 0, slant_ = 0;
};

class IFontFamily {
 public:
  const std::string& GetFamilyName(int form = 0) const { return name_[form ? 1 : 0]; }
  int32_t GetNumFaces() const { return int32_t(faces_.size()); }
  const IPMFont* GetFace(int32_t i) const { return faces_.at(size_t(i)); }

 private:
  friend class IFontMgr;
  std::string name_[2];
  std::vector<const IPMFont*> faces_;
};

// One face at one size. Lengths in points; y of outlines downwards from the baseline.
class IFontInstance {
 public:
  virtual ~IFontInstance() = default;
  virtual const IPMFont* GetFont() const = 0;
  virtual PMReal GetSize() const = 0;
  virtual PMReal GetAscent() const = 0;   // above the baseline, positive
  virtual PMReal GetDescent() const = 0;  // below the baseline, positive
  // Sum of the glyph advances of the text (no kerning, no tracking).
  virtual PMReal GetAdvanceWidth(const WideString& text) const = 0;
  // Glyph index of a code point (0: the font has no glyph for it) and its advance.
  virtual uint32_t GetGlyphIndex(char32_t code_point) const = 0;
  virtual PMReal GetGlyphAdvance(uint32_t glyph) const = 0;
  // Outline of one glyph with its origin at (0, 0), as closed contours (nonzero winding).
  virtual std::vector<pm::Contour> GetGlyphOutline(uint32_t glyph) const = 0;
};

using IFontInstancePtr = boost::shared_ptr<IFontInstance>;

class IFontMgr {
 public:
  IFontMgr();
  ~IFontMgr();
  IFontMgr(const IFontMgr&) = delete;
  IFontMgr& operator=(const IFontMgr&) = delete;

  int32_t GetNumFamilies() const;
  const IFontFamily* GetFontFamily(int32_t i) const;
  // By PostScript name, then full name, then family name in either form (its regular face), then
  // through the alias table (pm::FontAliases) by the same rules. nullptr when unknown.
  const IPMFont* QueryFont(const std::string& name) const;
  // The face with exactly this family name (either form) and style name (a first form before a
  // second form), or nullptr.
  const IPMFont* QueryFace(const std::string& family, const std::string& style) const;
  const std::string& GetDefaultFontName() const;
  const IPMFont* GetDefaultFont() const;
  IFontInstancePtr QueryFontInstance(const IPMFont* font, PMReal size) const;

 private:
  // The faces are the loaded list's records; a face is made on first use (a command that sets one
  // text asks for one or two faces of some hundreds), and the families when they are enumerated.
  const IPMFont* QueryFontNoAlias(std::string_view name) const;
  const IPMFont* Face(size_t record) const;
  void MakeFamilies() const;
  struct Library;
  std::unique_ptr<Library> library_;
};

// The process's font manager (built on first use).
IFontMgr* GetFontMgr();

namespace pm {

struct FontAlias {
  const char* name;    // a font name that settings may hold
  const char* target;  // the installed font it stands for
};
// Font names of the Windows machines the documents come from, and what this host sets them in.
const std::vector<FontAlias>& FontAliases();
// Adds or replaces an alias (host configuration, e.g. from a test).
void SetFontAlias(const std::string& name, const std::string& target);

// The face a text frame's character attributes select: the named family and style, else the
// family's regular face, else the host's default font.
const IPMFont* ResolveFace(const std::string& family, const std::string& style);

}  // namespace pm
