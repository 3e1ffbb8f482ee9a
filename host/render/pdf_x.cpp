/*
 * Builds the parts of a PDF/X-4 file that are plain text: the Info dictionary, the XMP metadata
 * packet, the output intent and the file identifier, and loads the CMYK profile that the intent
 * points to. The functions return strings or fill one; WritePdf numbers the objects and writes
 * them. It reads the profile before it begins the output, and computes the identifier before the
 * metadata, which embeds it. Info and metadata are made from the same PdfxDocument, so title and
 * dates agree between them, each in its own syntax.
 */
#include "host/render/pdf_x.h"

#include <cstdio>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace pm {

namespace {

// UTC is what makes the fixed zero offsets in both date formats true. gmtime_r fills the caller's
// struct, so no static buffer is shared between threads.
std::tm Utc(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}

// D:YYYYMMDDHHmmSS+00'00'
std::string PdfDate(std::time_t t) {
  const std::tm tm = Utc(t);
  char buf[32];
  // tm counts years from 1900 and months from 0: time 0 gives D:19700101000000+00'00'.
  std::snprintf(buf, sizeof buf, "D:%04d%02d%02d%02d%02d%02d+00'00'", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// YYYY-MM-DDThh:mm:ss+00:00
std::string XmpDate(std::time_t t) {
  const std::tm tm = Utc(t);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d+00:00", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// A PDF text string in UTF-16BE with its byte-order mark, as hex: any title goes in unchanged.
std::string PdfTextString(const std::string& utf8) {
  std::string hex = "<FEFF";
  auto put = [&hex](unsigned unit) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", unit & 0xFFFF);
    hex += buf;
  };
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // What stands for a byte that starts no sequence, or whose sequence runs past the end of the
    // string; n stays 1, so decoding resumes at the next byte.
    char32_t cp = 0xFFFD;
    size_t n = 1;
    if (c < 0x80) cp = c;
    else if ((c >> 5) == 6 && i + 1 < utf8.size()) cp = char32_t(c & 0x1F) << 6 | (utf8[i + 1] & 0x3F), n = 2;
    else if ((c >> 4) == 14 && i + 2 < utf8.size())
      cp = char32_t(c & 0x0F) << 12 | char32_t(utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F), n = 3;
    else if ((c >> 3) == 30 && i + 3 < utf8.size())
      cp = char32_t(c & 0x07) << 18 | char32_t(utf8[i + 1] & 0x3F) << 12 | char32_t(utf8[i + 2] & 0x3F) << 6 |
           (utf8[i + 3] & 0x3F),
      n = 4;
    i += n;
    // Beyond 16 bits a character takes a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose top
    // bits (0x3D) give D83D and low ten bits (0x200) give DE00.
    if (cp >= 0x10000) {
      put(0xD800 + ((cp - 0x10000) >> 10));
      put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      put(unsigned(cp));
    }
  }
  return hex + ">";
}

std::string XmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control characters other than tab are dropped, line breaks included. Without the cast,
        // UTF-8 bytes from 0x80 up would be negative where char is signed, and lost as well.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out.push_back(c);
    }
  }
  return out;
}

// uuid:8-4-4-4-12 of the 32 hex digits.
std::string Uuid(const std::string& hex) {
  return "uuid:" + hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
         "-" + hex.substr(20, 12);
}

// Goes unescaped into PDF literal strings and into XML, so it must stay free of parentheses,
// backslashes and markup characters.
constexpr const char* kProducer = "pagehost";

}  // namespace

// The same seed gives the same identifier; WritePdf mixes path, time and bytes written so far into
// it.
std::string PdfxIdentifier(const std::string& seed) {
  // Two 64-bit FNV-1a hashes of the seed, each with its own start.
  uint64_t a = 14695981039346656037ull, b = 1099511628211ull * 31 + 7;
  for (unsigned char c : seed) {
    a = (a ^ c) * 1099511628211ull;
    b = (b ^ c) * 1099511628211ull + 0x9E3779B97F4A7C15ull;
  }
  char buf[40];
  // Zero padding keeps each half at 16 digits, so the result has the 32 that Uuid cuts up.
  std::snprintf(buf, sizeof buf, "%016llX%016llX", (unsigned long long)a, (unsigned long long)b);
  return buf;
}

std::string PdfxInfo(const PdfxDocument& doc) {
  const std::string date = PdfDate(doc.created);
  return "<< /Title " + PdfTextString(doc.title) + " /Creator (" + kProducer + ") /Producer (" + kProducer +
         ") /CreationDate (" + date + ") /ModDate (" + date + ") /Trapped /False /GTS_PDFXVersion (PDF/X-4) >>";
}

// Only the title is escaped here; the id is hex and the dates are digits and punctuation.
std::string PdfxMetadata(const PdfxDocument& doc) {
  const std::string date = XmpDate(doc.created);
  const std::string title = XmlEscape(doc.title);
  return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
         " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
         "  <rdf:Description rdf:about=\"\"\n"
         "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
         "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
         "    xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"\n"
         "    xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\"\n"
         "    xmlns:pdfxid=\"http://www.npes.org/pdfx/ns/id/\">\n"
         "   <dc:format>application/pdf</dc:format>\n"
         "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + title + "</rdf:li></rdf:Alt></dc:title>\n"
         "   <xmp:CreateDate>" + date + "</xmp:CreateDate>\n"
         "   <xmp:ModifyDate>" + date + "</xmp:ModifyDate>\n"
         "   <xmp:MetadataDate>" + date + "</xmp:MetadataDate>\n"
         "   <xmp:CreatorTool>" + kProducer + "</xmp:CreatorTool>\n"
         "   <pdf:Producer>" + kProducer + "</pdf:Producer>\n"
         "   <pdf:Trapped>False</pdf:Trapped>\n"
         "   <xmpMM:DocumentID>" + Uuid(doc.id) + "</xmpMM:DocumentID>\n"
         "   <xmpMM:InstanceID>" + Uuid(doc.id) + "</xmpMM:InstanceID>\n"
         "   <xmpMM:VersionID>1</xmpMM:VersionID>\n"
         "   <xmpMM:RenditionClass>default</xmpMM:RenditionClass>\n"
         "   <pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion>\n"
         "  </rdf:Description>\n"
         " </rdf:RDF>\n"
         "</x:xmpmeta>\n"
         "<?xpacket end=\"w\"?>";
}

// `profile` is the object number of the ICC stream, not its data. The dictionary is returned bare,
// to stand directly in the catalog's /OutputIntents array.
std::string PdfxOutputIntent(int profile) {
  return std::string("<< /Type /OutputIntent /S /GTS_PDFX /OutputConditionIdentifier (") + kPdfxConditionIdentifier +
         ") /OutputCondition (" + kPdfxOutputCondition + ") /Info (" + kPdfxOutputCondition +
         ") /RegistryName (http://www.color.org) /DestOutputProfile " + std::to_string(profile) + " 0 R >>";
}

// The CMYK test matches the /N 4 that WritePdf declares for the profile's stream.
bool ReadPdfxProfile(std::string* data, std::string* error) {
  std::ifstream in(kPdfxProfilePath, std::ios::binary);
  if (in) data->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An ICC profile: its size in the first four bytes, "acsp" at 36, a CMYK colour space at 16.
  const bool cmyk = data->size() > 128 && data->compare(36, 4, "acsp") == 0 && data->compare(16, 4, "CMYK") == 0;
  // A file that did not open ends here too: the caller's empty string fails the size test, which
  // comes first so that neither compare starts past the end.
  if (!cmyk) {
    *error = std::string("the PDF/X output profile ") + kPdfxProfilePath + " cannot be read as a CMYK profile";
    return false;
  }
  return true;
}

}  // namespace pm
