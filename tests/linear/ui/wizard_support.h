// Shared helpers of the wizard tests: a settings record with its defaults, Shift-JIS texts written
// in UTF-8, and the hand-over of composed wizard texts to the symbology they are for.
#pragma once

#include <iconv.h>

#include <cstring>
#include <memory>
#include <string>

#include "common/text_field.h"
#include "linear/settings/quillmark_settings.h"

namespace qmtest {

inline std::unique_ptr<qm::QuillmarkSettings> DefaultSettings() {
  auto s = std::make_unique<qm::QuillmarkSettings>();
  qm::ApplyDefaultSettings(*s);
  return s;
}

// UTF-8 to code page 932 through the C library's converter (independent of our own tables).
inline std::string Sjis(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
  char* src = in.data();
  char* dst = out.data();
  size_t src_left = in.size(), dst_left = out.size();
  iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  out.resize(out.size() - dst_left);
  return out;
}

// The hand-over after a confirmed wizard of kind k: the target type, its data text, its option
// text with line breaks as backslash sequences, its human-readable switch and the binding side.
inline int HandOverForTest(qm::QuillmarkSettings& s, int kind) {
  int type = 0;
  short ocr = 1;
  switch (kind) {
    case 1: type = 2; s.barcode_toji = s.WIZ_JAN_ISBN_TOJI; break;
    case 2: type = 2; s.barcode_toji = s.WIZ_JAN_MAG_TOJI; ocr = 0; break;
    case 3: type = std::strlen(s.wizard_data_text) < 9 ? 1 : 0; break;
    case 4: type = 12; break;
    case 5: case 6: type = 18; break;
    case 7: type = s.WIZ_RSS_EAN_GTIN_TYPE >= 0 && s.WIZ_RSS_EAN_GTIN_TYPE <= 5 ? 20 + s.WIZ_RSS_EAN_GTIN_TYPE : 0; break;
    default: type = 22; break;
  }
  std::string option;
  for (const char* p = s.wizard_option_text; *p != '\0'; ++p) {
    if (qm::IsShiftJisLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0') {
      option += p[0];
      option += *++p;
    } else if (*p == '\r') {
      option += "\\r";
    } else if (*p == '\n') {
      option += "\\n";
    } else if (*p == '\t') {
      option += "\\t";
    } else {
      option += *p;
    }
  }
  s.barcode_type = static_cast<short>(type);
  qm::CopyTextField(s.params[type].barcode_text, s.wizard_data_text);
  qm::CopyTextField(s.params[type].option_text, option.c_str());
  s.params[type].fuse_ocr_text = ocr;
  return type;
}

}  // namespace qmtest
