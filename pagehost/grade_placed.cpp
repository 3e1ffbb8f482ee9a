/*
 * Grades a document by way of a temporary PDF: GradeDocument loads the verify library, writes the
 * document into a fresh scratch folder, has the library grade that file and hands the symbols to
 * PrintGradeLines. The folder is removed before the outcome is looked at, so a failed write or
 * grading takes the same cleanup as a success.
 */
#include "pagehost/grade_placed.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "host/sdk/render.h"
#include "pagehost/app.h"
#include "pagehost/verify_loader.h"

namespace pagehost {

int GradeDocument(const IDocument* document) {
  std::string error;
  const VerifyApi* api = LoadVerifyApi(&error);
  if (!api) return Failure(error);
  std::string folder = (std::filesystem::temp_directory_path() / "pagehost-grade-XXXXXX").string();
  if (!mkdtemp(folder.data())) return Failure("--grade: cannot make a scratch folder");
  const std::string pdf = folder + "/graded.pdf";
  pm::RenderOptions options;
  std::vector<GradedSymbol> graded;
  const bool written = pm::WriteDocument(document, pdf, options, &error);
  // A failed write skips the grading, so `error` still holds the writer's message.
  const bool read = written && api->grade_pdf(pdf, GradeOptions{}, &graded, &error);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (!read) return Failure("--grade: " + error);
  PrintGradeLines("grade: ", graded);
  return kExitOk;
}

void PrintGradeLines(const char* prefix, const std::vector<GradedSymbol>& graded) {
  for (const GradedSymbol& s : graded) {
    std::printf("%s%d\t%.1f,%.1f\t%s\t%s\t", prefix, s.page, s.centre.x, s.centre.y, s.format.c_str(),
                s.data.c_str());
    if (!s.graded) {
      std::printf("-\t-\tnot graded\n");
      continue;
    }
    std::printf("%c\t%.1f", s.letter, s.numeric);
    for (const std::string& p : s.parameters) std::printf("\t%s", p.c_str());
    std::printf("\n");
  }
}

}  // namespace pagehost
