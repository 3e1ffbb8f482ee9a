// The readers on a grey raster: zxing-cpp first, zbar for what zxing-cpp does not read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pagehost {

// A rectangle of pixels, edges included.
struct PixelBox {
  int left = 0, top = 0, right = -1, bottom = -1;
};

struct Reading {
  std::string format;  // zxing's format name, or zbar's symbology name
  std::string text;
  double x = 0, y = 0;  // centre, in pixels
  PixelBox box;         // what the symbol covers: a linear symbol's bars, a matrix symbol's corners
  int sequence_index = -1;  // structured append (QR), -1 when none
  bool gs1 = false;         // the reader says the data is GS1 element strings (FNC1 first)
};

struct Grey {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // 255 white
};

// Every symbol zxing-cpp finds of `formats` (zxing format names joined by '|', empty for every
// format).
std::vector<Reading> ReadZxing(const Grey& image, const std::string& formats);
// Every symbol zbar finds, every symbology enabled.
std::vector<Reading> ReadZbar(const Grey& image);

// A reader gives the lines it read a linear symbol along; the symbol is the bars those lines
// cross, followed up and down as far as each stays dark. `scanned` where no bar is dark.
PixelBox BarsAcross(const Grey& image, PixelBox scanned);
void PaintWhite(Grey* image, PixelBox box);
bool Overlap(const PixelBox& a, const PixelBox& b);
// The reading's centre is the middle of its box.
void CentreOnBox(Reading* reading);
// A zbar reading with zxing-cpp's format name and data form.
void InZxingTerms(Reading* reading);

// Every symbol of a page's raster (300 dpi), the page read whole and in overlapping tiles.
std::vector<Reading> ReadPage(const Grey& image);

// `pagehost grade` (grade.cpp).
struct GradeOptions;
struct GradedSymbol;
bool GradePdf(const std::string& path, const GradeOptions& options, std::vector<GradedSymbol>* graded,
              std::string* error);

}  // namespace pagehost
