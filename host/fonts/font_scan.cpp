// The fontconfig scan, loaded only when the font-list cache is missing or stale: fontconfig's
// start (parsing its configuration) costs more than the rest of a one-symbol command.
#include <fontconfig/fontconfig.h>

#include <cstdlib>

#include "host/fonts/font_list.h"

namespace {

std::string FcString(FcPattern* p, const char* object, int index) {
  FcChar8* s = nullptr;
  if (FcPatternGetString(p, object, index, &s) != FcResultMatch || !s) return {};
  return reinterpret_cast<const char*>(s);
}

int FcInt(FcPattern* p, const char* object, int fallback) {
  int v = 0;
  return FcPatternGetInteger(p, object, 0, &v) == FcResultMatch ? v : fallback;
}

void AddAll(FcStrList* list, std::vector<std::string>* out) {
  if (!list) return;
  while (FcChar8* s = FcStrListNext(list)) out->push_back(reinterpret_cast<const char*>(s));
  FcStrListDone(list);
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Configuration that fontconfig reads when it exists (included with ignore_missing): listed so
// that creating one is seen as a change.
void AddOptionalConfig(std::vector<std::string>* out) {
  const std::string home = Env("HOME");
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = home + "/.config";
  std::string data = Env("XDG_DATA_HOME");
  if (data.empty() && !home.empty()) data = home + "/.local/share";
  if (!config.empty()) {
    out->push_back(config);
    out->push_back(config + "/fontconfig");
    out->push_back(config + "/fontconfig/fonts.conf");
    out->push_back(config + "/fontconfig/conf.d");
  }
  if (!home.empty()) {
    out->push_back(home + "/.fonts.conf");
    out->push_back(home + "/.fonts.conf.d");
    out->push_back(home + "/.fonts");
  }
  if (!data.empty()) out->push_back(data + "/fonts");
}

pm::FontRecord Record(FcPattern* p) {
  pm::FontRecord f;
  f.postscript_name = FcString(p, FC_POSTSCRIPT_NAME, 0);
  f.family[0] = FcString(p, FC_FAMILY, 0);
  f.family[1] = FcString(p, FC_FAMILY, 1);
  f.style[0] = FcString(p, FC_STYLE, 0);
  f.style[1] = FcString(p, FC_STYLE, 1);
  f.full_name = FcString(p, FC_FULLNAME, 0);
  f.file = FcString(p, FC_FILE, 0);
  f.face_index = FcInt(p, FC_INDEX, 0);
  f.weight = FcInt(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
  f.slant = FcInt(p, FC_SLANT, FC_SLANT_ROMAN);
  return f;
}

// Named instances of variable fonts carry the instance in the upper bits of the index; this host
// sets only plain faces.
bool Usable(const pm::FontRecord& f) {
  return !f.postscript_name.empty() && !f.family[0].empty() && !f.file.empty() && (f.face_index >> 16) == 0;
}

void FillDefaults(pm::FontRecord* f) {
  if (f->family[1].empty()) f->family[1] = f->family[0];
  if (f->style[0].empty()) f->style[0] = "Regular";
  if (f->style[1].empty()) f->style[1] = f->style[0];
  if (f->full_name.empty()) f->full_name = f->family[0] + " " + f->style[0];
}

void ListFaces(pm::FontList* out) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX,
                                          FC_WEIGHT, FC_SLANT, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  for (int i = 0; set && i < set->nfont; ++i) {
    pm::FontRecord f = Record(set->fonts[i]);
    if (!Usable(f)) continue;
    FillDefaults(&f);
    out->faces.push_back(std::move(f));
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
}

// What fontconfig gives for a Japanese sans-serif: the documents and the plug-ins' texts are
// Japanese, and a Latin face would set their Kanji and kana as boxes.
std::string DefaultFont() {
  std::string name;
  FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
  FcConfigSubstitute(nullptr, want, FcMatchPattern);
  FcDefaultSubstitute(want);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, want, &result)) {
    name = FcString(match, FC_POSTSCRIPT_NAME, 0);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(want);
  return name;
}

bool Scan(pm::FontList* out, std::string* error) {
  if (!FcInit()) {
    if (error) *error = "fontconfig cannot start";
    return false;
  }
  ListFaces(out);
  out->default_font = DefaultFont();
  FcConfig* config = FcConfigGetCurrent();
  AddAll(FcConfigGetConfigFiles(config), &out->inputs);
  AddAll(FcConfigGetConfigDirs(config), &out->inputs);
  AddAll(FcConfigGetFontDirs(config), &out->inputs);
  AddOptionalConfig(&out->inputs);
  return true;
}

const pm::FontScanApi kApi = {Scan};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* PmFontScanApi() { return &kApi; }
