// A text written into a preferences file by WritePrefsText and read back by the line reader: the
// writer's escapes (quotes, TAB, CR, LF) must bring every text back byte for byte, on one line.
#include <cstring>
#include <string>

#include "common/prefs_syntax.h"
#include "fuzz/fuzz_entries.h"

namespace qmfuzz {

namespace {

constexpr const char* kFileName = "text.ini";
constexpr size_t kLineLimit = qm::kMaxPrefsLineChars;

}  // namespace

int PrefsTextEntry(const uint8_t* data, size_t size) {
  UseDocuments();
  // The text up to its first NUL, as a text field holds it; at most what one line can carry.
  const size_t length = strnlen(reinterpret_cast<const char*>(data), size);
  const std::string text(reinterpret_cast<const char*>(data), length < kLineLimit - 8 ? length : kLineLimit - 8);
  qm::PrefsWriter writer;
  Require(qm::BeginPrefsWrite(writer, kFileName), "the preferences file cannot be written");
  qm::WritePrefsText(writer, "k", text.c_str());
  Require(qm::EndPrefsWrite(writer), "the preferences file was not replaced");
  const std::string file = ReadInputFile(PrefsFolder() + "/" + kFileName);
  Require(file.find_first_of("\t\n") == file.size() - 1 && file.find('\r') == file.size() - 2,
          "a text broke its line");
  qm::PrefsReader reader = qm::BeginPrefsRead(file.c_str(), kLineLimit);
  static qm::PrefsEntry entry;
  const bool found = qm::NextPrefsEntry(reader, entry);
  // An empty text is written as "" and read as no entry.
  Require(found == !text.empty(), "a written text was skipped, or an empty one read");
  if (found) Require(text == entry.value, "a text read back otherwise than it was written");
  Require(!qm::NextPrefsEntry(reader, entry), "one text read as two entries");
  return 0;
}

}  // namespace qmfuzz
