#include "host/render/render_common.h"

#include <algorithm>
#include <cctype>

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
    const UIDList roots = RenderRoots(document, RenderOptions());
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
  for (int i = 0; i < document->LayerCount(); ++i)
    for (UID c : db->Get(document->GetLayer(i).GetUID())->children) roots.Append(c);
  return roots;
}

bool SwatchGrey(const IDocument* document, UID swatch, PMReal* grey) {
  const ObjectData* d = GetDataBase(document)->Get(swatch);
  if (!d || d->kind != ItemKind::kSwatch || d->details->names->swatch.is_none) return false;
  *grey = d->details->names->swatch.grey;
  return true;
}

}  // namespace pm
