// IMoiretteUtils: the Moirette-LT plug-in's utility interface for other code inside the host. A
// caller sets the values it cares about, may ask whether they are valid and how large the QR
// symbol set will be, and then has it drawn at a point of its choice. Every value that is not set
// comes from the plug-in's current settings.
//
// This header is all a client needs: it depends on the host SDK only. The host hands the
// interface out as an interface of the plug-in's object kMoiretteUtilsImpl:
//
//   std::unique_ptr<IPMUnknown> object = registry.CreateObject(kMoiretteUtilsImpl);
//   IMoiretteUtils* utils = QueryInterfaceAs<IMoiretteUtils>(object.get(), IID_IMOIRETTEUTILS);
//
// Texts are code page 932 byte strings, NUL-terminated; the data text may carry the escapes
// backslash-t, -r and -n, which the encoder resolves. Lengths are in points (1/72 inch), x to the
// right and y downwards in the parent's coordinates.
#pragma once

#include <cstddef>

#include "host/sdk/plugin.h"
#include "host/sdk/uid.h"

// The plug-in prefix of Moirette-LT plus 40.
constexpr ImplementationID kMoiretteUtilsImpl = 0x148500 + 40;
// The interface identifier of IMoiretteUtils on that object.
constexpr PMIID IID_IMOIRETTEUTILS = 0x148500 + 40;
// The object's base interface: asking for it returns the owning object itself.
constexpr PMIID IID_IMOIRETTEUTILS_OWNER = 0;

// Units of SetCellSize (72 points and 25.4 millimetres per inch).
enum MoiretteCellUnit : int {
  kMoirettePoints = 1,
  kMoiretteInches = 2,
  kMoiretteMillimetres = 3,
};

// Units of SetCorrection.
enum MoiretteCorrectionUnit : int {
  kMoiretteCorrectionMillimetres = 0,
  kMoiretteCorrectionPercent = 1,  // per cent of the cell
};

// Results of CheckAndMeasure.
enum MoiretteCheckCode : int {
  kMoiretteValid = 0,
  kMoiretteBadLength = 1001,   // data text empty or longer than 8192 bytes
  kMoiretteBadCharacter = 1002,  // a character of the data text the chosen encoding mode cannot carry
  kMoiretteOutOfRange = 1003,  // a set value outside its range
  kMoiretteNoSymbol = -1,      // the data gives nothing to draw
};

class IMoiretteUtils : public IPMUnknown {
 public:
  virtual void SetOptionText(const char* text) = 0;  // at most 255 bytes
  virtual void SetDataText(const char* text) = 0;    // at most 8192 bytes
  virtual void SetFontName(const char* name) = 0;    // of the text lines; at most 255 bytes
  virtual void SetLevel(int level) = 0;              // 0..3: L, M, Q, H
  virtual void SetVersion(int version) = 0;          // 0 automatic, 1..40
  virtual void SetMode(int mode) = 0;                // 0..5: automatic, numeric, alphanumeric, byte, Kanji, mixed
  virtual void SetDivision(int division) = 0;        // symbols of a structured-append set, 0..16 (0 automatic)
  // Enlarges (positive) or shrinks (negative) every dark module on each side (MoiretteCorrectionUnit).
  virtual void SetCorrection(double value, int unit) = 0;
  virtual void SetShowText(bool show) = 0;           // the data text as lines below the symbol
  virtual void SetCellSize(double value, int unit) = 0;  // the module (MoiretteCellUnit), above 0, at most 1000
  // The name of the host font whose family and style names (either form of each, exact) are
  // these, in `buffer` of `buffer_size` bytes: 0; otherwise the buffer is emptied and the result is -1.
  virtual int FindFontName(const char* family, const char* style, char* buffer, size_t buffer_size) = 0;
  // A one-byte setting kept for callers of the interface; no operation uses it.
  virtual void SetReservedFlag(unsigned char value) = 0;
  // Validates the set values and the data text and measures the set with its quiet zones and text
  // lines (points); a MoiretteCheckCode.
  virtual int CheckAndMeasure(double* width, double* height) = 0;
  // Scale not 0: draws the set centred on (x, y) under `parent` (UIDRef::gNull: the active
  // layer), then scales it by `scale` about (x, y); *result is its group. Scale 0: measures only
  // and creates nothing. Every failure gives UIDRef::gNull.
  virtual void CreateSymbol(UIDRef* result, const UIDRef& parent, double x, double y, double scale) = 0;
};
