// pagehost grade FILE.pdf [--dpi N] [--gain MM] [--contrast LIGHT/DARK] [--aperture MM]: every
// linear symbol (ISO/IEC 15416) and QR Code (in part, ISO/IEC 15415) of a PDF graded on a simulated
// print, one line per symbol found:
// page, centre in points, format, data, grade letter, numeric grade and each parameter with its
// grade, separated by tabs.
#include <cstdio>

#include "pagehost/app.h"
#include "pagehost/grade_placed.h"
#include "pagehost/verify_loader.h"

namespace {

constexpr double kMinDpi = 150, kMaxDpi = 2400;

// "--name VALUE" at args[*i]; false (message printed) when the value is missing.
bool OptionValue(const std::vector<std::string>& args, size_t* i, std::string* value) {
  if (*i + 1 >= args.size()) return false;
  *value = args[++*i];
  return true;
}

int RunGrade(pagehost::Context&, const std::vector<std::string>& args) {
  pagehost::GradeOptions options;
  std::string file, v;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--dpi") {
      if (!OptionValue(args, &i, &v) || !pagehost::ParseNumber(v, &options.dpi) || options.dpi < kMinDpi ||
          options.dpi > kMaxDpi)
        return pagehost::UsageError("grade --dpi '" + v + "': expected a resolution from 150 to 2400");
    } else if (a == "--gain") {
      if (!OptionValue(args, &i, &v) || !pagehost::ParseNumber(v, &options.gain_mm) || options.gain_mm < -1 ||
          options.gain_mm > 1)
        return pagehost::UsageError("grade --gain '" + v + "': expected an ink spread in millimetres from -1 to 1");
    } else if (a == "--aperture") {
      if (!OptionValue(args, &i, &v) || !pagehost::ParseNumber(v, &options.aperture_mm) ||
          !(options.aperture_mm > 0) || options.aperture_mm > 2)
        return pagehost::UsageError("grade --aperture '" + v + "': expected a diameter in millimetres above 0 and at most 2");
    } else if (a == "--contrast") {
      const size_t slash = OptionValue(args, &i, &v) ? v.find('/') : std::string::npos;
      if (slash == std::string::npos || !pagehost::ParseNumber(v.substr(0, slash), &options.light) ||
          !pagehost::ParseNumber(v.substr(slash + 1), &options.dark) || options.light > 1 || options.dark < 0 ||
          !(options.dark < options.light))
        return pagehost::UsageError("grade --contrast '" + v +
                                    "': expected LIGHT/DARK reflectances from 0 to 1, the light one the larger, e.g. 0.85/0.05");
    } else if (!a.empty() && a[0] == '-') {
      return pagehost::UsageError("grade: unknown option '" + a + "'");
    } else if (file.empty()) {
      file = a;
    } else {
      return pagehost::UsageError("grade needs one PDF file");
    }
  }
  if (file.empty()) return pagehost::UsageError("grade needs one PDF file");
  std::string error;
  const pagehost::VerifyApi* api = pagehost::LoadVerifyApi(&error);
  if (!api) return pagehost::Failure(error);
  std::vector<pagehost::GradedSymbol> graded;
  if (!api->grade_pdf(file, options, &graded, &error)) return pagehost::Failure(error);
  pagehost::PrintGradeLines("", graded);
  return pagehost::kExitOk;
}

pagehost::PagehostCommand kGrade("grade",
                                 "FILE.pdf [--dpi N] [--gain MM] [--contrast LIGHT/DARK] [--aperture MM]  grades "
                                 "every linear symbol and QR Code of a PDF on a simulated print (ISO/IEC 15416, 15415)",
                                 RunGrade);

}  // namespace
