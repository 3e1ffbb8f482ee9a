// IQuillmarkUtils: the Quillmark plug-in's utility interface for other code inside the host. A
// caller sets the parameters it cares about, may ask whether the data is valid and how large the
// symbol will be, and then has the symbol drawn at a point of its choice. Every parameter that is
// not set comes from the plug-in's current settings for the chosen symbology type.
//
// This header is all a client needs: it depends on the host SDK only. The host hands the
// interface out as an interface of the plug-in's object kQuillmarkUtilsImpl:
//
//   std::unique_ptr<IPMUnknown> object = registry.CreateObject(kQuillmarkUtilsImpl);
//   IQuillmarkUtils* utils = QueryInterfaceAs<IQuillmarkUtils>(object.get(), IID_IQUILLMARKUTILS);
//
// Texts are code page 932 byte strings, NUL-terminated, with the data-text conventions of the
// symbology (backslash-t for a second part, frame options, Code 128 markers...). Lengths are in
// points (1/72 inch), x to the right and y downwards in the parent's coordinates.
#pragma once

#include <cstddef>

#include "host/sdk/plugin.h"
#include "host/sdk/uid.h"

// The plug-in prefix of Quillmark plus 40.
constexpr ImplementationID kQuillmarkUtilsImpl = 0x147900 + 40;
// The interface identifier of IQuillmarkUtils on that object.
constexpr PMIID IID_IQUILLMARKUTILS = 0x147900 + 40;
// The object's base interface: asking for it returns the owning object itself.
constexpr PMIID IID_IQUILLMARKUTILS_OWNER = 0;

// Units of the length setters.
enum QuillmarkUnit : int {
  kQuillmarkModules = 0,  // the type's nominal module (its module width at size ratio 1)
  kQuillmarkPoints = 1,
  kQuillmarkInches = 2,
  kQuillmarkMillimetres = 3,  // 25.4 per inch
};

// Unit flag of SetBarWidthAdjust: 1 = percent of the module width, any other value = millimetres.
constexpr int kQuillmarkAdjustPercent = 1;
constexpr int kQuillmarkAdjustMillimetres = 0;

// Results of CheckAndMeasure.
enum QuillmarkCheckCode : int {
  kQuillmarkValid = 0,
  kQuillmarkBadLength = 1001,
  kQuillmarkBadCharacter = 1002,
  kQuillmarkOutOfRange = 1003,
  kQuillmarkNoSymbol = -1,  // type out of range, or nothing to draw
};

class IQuillmarkUtils : public IPMUnknown {
 public:
  // Texts: copied, at most 255 bytes (fonts: as many as the font settings hold, 79).
  virtual void SetOptionText(const char* text) = 0;
  virtual void SetDataText(const char* text) = 0;
  virtual void SetFontA(const char* name) = 0;
  virtual void SetFontB(const char* name) = 0;
  virtual void SetSymbologyType(int type) = 0;  // 0..25; 0 until set
  virtual void SetBindingDirection(int direction) = 0;
  virtual void SetShowText(bool show) = 0;
  virtual void SetCheckDigit(bool compute) = 0;
  // 0 = the type's nominal bar height; otherwise the bar height is fixed to this value.
  virtual void SetBarHeight(double value, int unit) = 0;
  // In modules the value is the size ratio itself (1 = nominal size).
  virtual void SetModuleSize(double value, int unit) = 0;
  virtual void SetWhiteMargins(double left, double top, double right, double bottom, int unit) = 0;
  virtual void SetBarWidthAdjust(double value, int unit_flag) = 0;
  virtual void SetWidthRatio1(double ratio) = 0;
  virtual void SetWidthRatio2(double ratio) = 0;
  virtual void SetWidthRatio3(double ratio) = 0;
  virtual void SetCharGapRatio(double ratio) = 0;
  virtual void SetTextPosition(double modules) = 0;  // extra distance between bars and text
  virtual void SetTextHeight(double modules) = 0;    // extra character height
  virtual void SetTextGap(double value, int unit) = 0;   // distance between bars and text
  virtual void SetTextSize(double value, int unit) = 0;  // character (font) size
  virtual void SetTextAlign(int align) = 0;  // -1 one by one, 0..2 one line left, centred, right
  virtual void SetTextTracking(double tracking) = 0;
  virtual void SetQuietZones(double left, double top, double right, double bottom, int unit) = 0;
  // The name of the host font whose family and style names (either form of each, exact) are
  // these, in `buffer` of `buffer_size` bytes (cut to fit, terminated): 0; otherwise the buffer is
  // emptied and the result is -1.
  virtual int FindFontName(const char* family, const char* style, char* buffer, size_t buffer_size) = 0;
  virtual void SetDrawOutline(bool filled) = 0;
  virtual void SetTextOutline(bool outlines) = 0;
  virtual void SetSegmentWidth(int segments) = 0;
  // Validates the parameters and the data text and measures the symbol's box with its white
  // margins (points); a QuillmarkCheckCode.
  virtual int CheckAndMeasure(double* width, double* height) = 0;
  // Scale not 0: draws the symbol centred on (x, y) under `parent` (UIDRef::gNull: the active
  // layer), then scales it by `scale` about (x, y); *result is its group. Scale 0: measures only
  // (the size CheckAndMeasure reports) and creates nothing. Every failure gives UIDRef::gNull.
  virtual void CreateSymbol(UIDRef* result, const UIDRef& parent, double x, double y, double scale) = 0;
};
