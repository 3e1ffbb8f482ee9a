#include "host/render/render_common.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace pm {

OutputFormat FormatForPath(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return OutputFormat::kUnknown;
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == "pdf") return OutputFormat::kPdf;
  if (ext == "eps") return OutputFormat::kEps;
  if (ext == "png") return OutputFormat::kPng;
  if (ext == "svg") return OutputFormat::kSvg;
  return OutputFormat::kUnknown;
}

PMRect RenderArea(const IDocument* document, const RenderOptions& options) {
  if (!options.item.IsNull()) {
    PMRect r = BoundsOnPasteboard(options.item);
    return PMRect(r.left - options.margin, r.top - options.margin, r.right + options.margin,
                  r.bottom + options.margin);
  }
  if (options.area.Width() > 0 && options.area.Height() > 0) return options.area;
  return document->PageBoundsOnPasteboard(std::max(0, options.page));
}

namespace {

bool Overlap(const PMRect& a, const PMRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// An item's bounds on the pasteboard, with a degenerate side (a line) widened to overlap what it
// lies in.
PMRect ReachOf(const UIDRef& item) {
  PMRect b = BoundsOnPasteboard(item);
  constexpr PMReal kHair = 1e-6;
  if (!(b.right - b.left > kHair)) b.left -= kHair, b.right += kHair;
  if (!(b.bottom - b.top > kHair)) b.top -= kHair, b.bottom += kHair;
  return b;
}

// Every layer's children, in painting order.
UIDList AllRoots(const IDocument* document) {
  IDataBase* db = GetDataBase(document);
  UIDList roots(db);
  for (int i = 0; i < document->LayerCount(); ++i)
    for (UID c : db->Get(document->GetLayer(i).GetUID())->children) roots.Append(c);
  return roots;
}

}  // namespace


RenderOptions FitToItems(const IDocument* document, const UIDRef& item, RenderOptions options) {
  options.item = UIDRef::gNull;
  options.margin = 0;
  options.area = PMRect();
  bool any = false;
  auto take = [&](const PMRect& b) {
    options.area = any ? PMRect(std::min(options.area.left, b.left), std::min(options.area.top, b.top),
                                std::max(options.area.right, b.right), std::max(options.area.bottom, b.bottom))
                       : b;
    any = true;
  };
  if (!item.IsNull()) {
    take(BoundsOnPasteboard(item));
  } else {
    const UIDList roots = AllRoots(document);
    for (UID uid : roots.UIDs()) take(BoundsOnPasteboard(UIDRef(GetDataBase(document), uid)));
  }
  return options;
}

UIDList RenderRoots(const IDocument* document, const RenderOptions& options) {
  IDataBase* db = GetDataBase(document);
  UIDList roots(db);
  if (!options.item.IsNull()) {
    if (options.item.GetDataBase() == db && IsPageItem(options.item)) roots.Append(options.item.GetUID());
    return roots;
  }
  if (options.roots != nullptr) return *options.roots;
  const PMRect page = RenderArea(document, options);
  for (int i = 0; i < document->LayerCount(); ++i)
    for (UID c : db->Get(document->GetLayer(i).GetUID())->children)
      if (Overlap(ReachOf(UIDRef(db, c)), page)) roots.Append(c);
  return roots;
}

std::vector<UIDList> RootsByPage(const IDocument* document) {
  IDataBase* db = GetDataBase(document);
  const int32_t count = document->PageCount();
  std::vector<UIDList> pages(size_t(std::max(0, count)), UIDList(db));
  if (count <= 0) return pages;
  std::vector<PMRect> bounds;
  for (int32_t i = 0; i < count; ++i) bounds.push_back(document->PageBoundsOnPasteboard(i));
  const PMReal pitch = count > 1 ? bounds[1].top - bounds[0].top : 0;
  for (int i = 0; i < document->LayerCount(); ++i)
    for (UID c : db->Get(document->GetLayer(i).GetUID())->children) {
      const PMRect reach = ReachOf(UIDRef(db, c));
      // The pages lie one below the other at one pitch: none above the one at the item's top
      // reaches it.
      int32_t first = 0;
      if (pitch > 0 && reach.top > bounds[0].top)
        first = int32_t(std::min<PMReal>(count - 1, std::floor((reach.top - bounds[0].top) / pitch)));
      for (int32_t p = first; p < count && bounds[size_t(p)].top < reach.bottom; ++p)
        if (Overlap(reach, bounds[size_t(p)])) pages[size_t(p)].Append(c);
    }
  return pages;
}

std::string PagePath(const std::string& path, int32_t index) {
  if (index <= 0) return path;
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  const std::string suffix = "-" + std::to_string(index + 1);
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
    return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

bool SwatchGrey(const IDocument* document, UID swatch, PMReal* grey) {
  const ObjectData* d = GetDataBase(document)->Get(swatch);
  if (!d || d->kind != ItemKind::kSwatch || d->details->names->swatch.is_none) return false;
  *grey = d->details->names->swatch.grey;
  return true;
}

}  // namespace pm
