// Writes the QR table file MOIR_QR.DAT: make_qr_table OUTPUT
#include <cstdio>

#include "tools/qr_table/qr_sections.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_qr_table OUTPUT\n");
    return 2;
  }
  std::vector<uint8_t> file = qmtool::BuildTableFile(qmtool::BuildAllSections());
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    std::perror(argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
