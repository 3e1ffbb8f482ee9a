// What makes the host's PDF a PDF/X-4 file (ISO 15930-7): the document information and its XMP
// metadata, the file identifier, and the output intent with its embedded CMYK profile. The page
// content is already within PDF/X-4 (DeviceGray only, no transparency, every font embedded), and
// the writer gives every page a TrimBox and a BleedBox.
#pragma once

#include <ctime>
#include <string>

namespace pm {

// The output intent's condition and its profile: the CMYK profile of ghostscript's Debian package
// (libgs-common), the one free CMYK printing profile Debian has.
constexpr const char* kPdfxProfilePath = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
constexpr const char* kPdfxOutputCondition = "Artifex CMYK SWOP Profile";
constexpr const char* kPdfxConditionIdentifier = "Custom";

struct PdfxDocument {
  std::string title;
  std::time_t created = 0;  // the creation and modification time
  std::string id;           // 32 hex digits: the trailer's /ID, twice
};

// The file's identifier: 16 bytes derived from what the file holds and when it was made.
std::string PdfxIdentifier(const std::string& seed);
// /Info's dictionary.
std::string PdfxInfo(const PdfxDocument& doc);
// The XMP packet of the catalog's /Metadata stream, saying the same as /Info.
std::string PdfxMetadata(const PdfxDocument& doc);
// The output intent dictionary; `profile` the number of the profile's stream object.
std::string PdfxOutputIntent(int profile);
// The profile's bytes, or false with a one-line `error`.
bool ReadPdfxProfile(std::string* data, std::string* error);

}  // namespace pm
