// Helpers of the two-of-five, NW-7, Code 39, Code 11 and Code 93 encoder tests: sizing and
// encoding a symbol as the dialog would, reading its bars back as a narrow/wide element string or
// as modules, and the same from zint as a black-box reference.
#pragma once

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "linear/encode/bar_symbol.h"
#include "tests/support/bar_raster.h"
#include "tests/support/decode.h"
#include "tests/support/sized_symbol.h"

namespace charcode_test {

using Params = qmtest::Looks;

// The settings defaults of a type's ratio fields.
inline Params DefaultParams(int type) {
  Params p;
  p.width_ratios[0] = 2.5;
  p.char_gap_ratio = 1.0;
  switch (type) {
    case qm::Itf: case qm::ItfLogistics: p.char_gap_ratio = 0; break;
    case qm::Nw7: case qm::Code39: p.char_gap_ratio = 3.0; break;
    case qm::Code11: p.width_ratios[0] = 2.24; p.width_ratios[1] = 3.5; break;
    case qm::Code93: p.width_ratios[0] = 0; p.char_gap_ratio = 0; break;
    default: break;
  }
  return p;
}

inline Params WithCheck(Params p, int check) { p.fuse_check_digit = check; return p; }

// Allocated, sized and encoded as every caller does it.
inline std::unique_ptr<qm::BarSymbol> Encode(int type, const char* text, const Params& p) {
  return qmtest::SizedAndEncoded(type, p, text);
}

inline std::unique_ptr<qm::BarSymbol> Encode(int type, const char* text) {
  return Encode(type, text, DefaultParams(type));
}

// The printed characters in order.
inline std::string GlyphText(const qm::BarSymbol& s) {
  std::string text;
  for (int i = 0; i < s.glyph_count; ++i) text += s.glyphs[i].ch[0];
  return text;
}

struct Run {
  double x, width;
};

// Dark runs from left to right, touching rectangles merged.
inline std::vector<Run> DarkRuns(const qm::BarSymbol& s) {
  std::vector<Run> bars;
  for (int i = 0; i < s.bar_count; ++i) bars.push_back({s.bars[i].x, s.bars[i].width});
  std::sort(bars.begin(), bars.end(), [](const Run& a, const Run& b) { return a.x < b.x; });
  std::vector<Run> runs;
  const double tolerance = 0.01 * s.module_width;
  for (const Run& b : bars) {
    if (!runs.empty() && std::fabs(runs.back().x + runs.back().width - b.x) < tolerance) {
      runs.back().width = b.x + b.width - runs.back().x;
    } else {
      runs.push_back(b);
    }
  }
  return runs;
}

// Bars and spaces from the first bar to the last, '0' for the module width, '1' and '2' for the
// first and second wide width, '?' for anything else.
inline std::string ElementString(const qm::BarSymbol& s) {
  const auto code = [&](double w) {
    const double tolerance = 0.01 * s.module_width;
    if (std::fabs(w - s.module_width) < tolerance) return '0';
    if (std::fabs(w - s.element_width[0]) < tolerance) return '1';
    if (std::fabs(w - s.element_width[1]) < tolerance) return '2';
    return '?';
  };
  const std::vector<Run> runs = DarkRuns(s);
  std::string elements;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i > 0) elements += code(runs[i].x - (runs[i - 1].x + runs[i - 1].width));
    elements += code(runs[i].width);
  }
  return elements;
}

// The modules from the first bar to the last, '1' dark.
inline std::string ModuleString(const qm::BarSymbol& s) {
  const std::vector<Run> runs = DarkRuns(s);
  std::string modules;
  if (runs.empty()) return modules;
  const double origin = runs.front().x;
  for (const Run& r : runs) {
    const long start = std::lround((r.x - origin) / s.module_width);
    const long count = std::lround(r.width / s.module_width);
    modules.resize(start, '0');
    modules.append(count, '1');
  }
  return modules;
}

// zint's rendering of `data` as dark runs in its own units.
inline std::vector<Run> ZintRuns(int symbology, const std::string& data, int option_2) {
  zint_symbol* z = ZBarcode_Create();
  z->symbology = symbology;
  z->option_2 = option_2;
  z->show_hrt = 0;
  std::vector<Run> runs;
  if (ZBarcode_Encode_and_Buffer_Vector(z, reinterpret_cast<const unsigned char*>(data.data()),
                                        static_cast<int>(data.size()), 0) < ZINT_ERROR) {
    for (zint_vector_rect* r = z->vector->rectangles; r != nullptr; r = r->next) runs.push_back({r->x, r->width});
  }
  ZBarcode_Delete(z);
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.x < b.x; });
  return runs;
}

// zint's bars and spaces as '0' narrow, '1' wide (anything wider than the narrowest element).
inline std::string ZintElements(int symbology, const std::string& data, int option_2 = 0) {
  const std::vector<Run> runs = ZintRuns(symbology, data, option_2);
  std::vector<double> widths;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i > 0) widths.push_back(runs[i].x - (runs[i - 1].x + runs[i - 1].width));
    widths.push_back(runs[i].width);
  }
  if (widths.empty()) return "";
  const double narrow = *std::min_element(widths.begin(), widths.end());
  std::string elements;
  for (double w : widths) elements += w > 1.5 * narrow ? '1' : '0';
  return elements;
}

// zint's modules, '1' dark, taking its narrowest bar as one module.
inline std::string ZintModules(int symbology, const std::string& data, int option_2 = 0) {
  const std::vector<Run> runs = ZintRuns(symbology, data, option_2);
  if (runs.empty()) return "";
  double module = runs.front().width;
  for (const Run& r : runs) module = std::min(module, r.width);
  std::string modules;
  for (const Run& r : runs) {
    modules.resize(std::lround((r.x - runs.front().x) / module), '0');
    modules.append(std::lround(r.width / module), '1');
  }
  return modules;
}

// Our element codes with both wide widths as plain "wide", as zint draws them.
inline std::string NarrowWide(std::string elements) {
  std::replace(elements.begin(), elements.end(), '2', '1');
  return elements;
}

// Readers see the bars only, two pixels per module (the default wide ratio 2.5 is five pixels).
inline qmtest::GreyImage Raster(const qm::BarSymbol& s) { return qmtest::RasterizeBars(s, 2, 12); }

}  // namespace charcode_test
