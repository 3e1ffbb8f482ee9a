// pagehost fonts: every font the host knows, family by family and face by face, as
// "<font name>\t<family>\t<style>", then the aliases and the default font.
#include <cstdio>

#include "pagehost/app.h"

namespace {

int RunFonts(pagehost::Context&, const std::vector<std::string>& args) {
  if (!args.empty()) return pagehost::UsageError("fonts takes no arguments, got '" + args[0] + "'");
  IFontMgr* mgr = GetFontMgr();
  for (int32_t i = 0; i < mgr->GetNumFamilies(); ++i) {
    const IFontFamily* family = mgr->GetFontFamily(i);
    for (int32_t k = 0; k < family->GetNumFaces(); ++k) {
      const IPMFont* f = family->GetFace(k);
      std::printf("%s\t%s\t%s\n", f->GetFontName().c_str(), f->GetFamilyName().c_str(), f->GetStyleName().c_str());
    }
  }
  for (const pm::FontAlias& a : pm::FontAliases()) {
    const IPMFont* f = mgr->QueryFont(a.name);
    std::printf("alias\t%s\t%s\n", a.name, f ? f->GetFontName().c_str() : "(not installed: default font)");
  }
  std::printf("default\t%s\n", mgr->GetDefaultFontName().c_str());
  return pagehost::kExitOk;
}

pagehost::PagehostCommand kFonts("fonts", "lists the fonts the host knows", RunFonts);

}  // namespace
