// pagehost sample: a few items of every kind on the first page (rectangles, a ring, a path with
// curves, a group, text frames, text converted to outlines), as one undoable step.
#include <boost/make_shared.hpp>

#include "pagehost/app.h"

namespace {

// A one-line text frame with its baseline at `baseline`, starting at `x`.
UIDRef SampleText(const UIDRef& layer, const std::string& font_name, const std::string& text, PMReal x,
                  PMReal baseline, PMReal size) {
  IFontMgr* mgr = GetFontMgr();
  const IPMFont* font = mgr->QueryFont(font_name);
  if (!font) font = mgr->GetDefaultFont();
  IFontInstancePtr inst = mgr->QueryFontInstance(font, size);
  if (!inst) return UIDRef::gNull;
  const WideString wide = WideString::FromUTF8(text);
  const PMReal w = inst->GetAdvanceWidth(wide);
  const UIDRef frame = pm::NewTextFrame(layer, PMPoint(x, baseline - inst->GetAscent()),
                                        PMPoint(x + w + 0.1, baseline + inst->GetDescent()));
  if (frame.IsNull() || pm::InsertText(frame, 0, wide) != kSuccess) return UIDRef::gNull;
  auto attrs = boost::make_shared<AttributeBossList>();
  attrs->ApplyText(kTextAttrFontFamilyBoss, font->GetFamilyName());
  attrs->ApplyText(kTextAttrFontStyleBoss, font->GetStyleName());
  attrs->ApplyReal(kTextAttrPointSizeBoss, size);
  attrs->ApplyInteger(kTextAttrAlignmentBoss, 0);
  pm::ApplyTextAttributes(frame, attrs);
  return frame;
}

int RunSample(pagehost::Context& ctx, const std::vector<std::string>& args) {
  if (!args.empty()) return pagehost::UsageError("sample takes no arguments, got '" + args[0] + "'");
  IDocument* doc = ctx.document;
  const UIDRef layer = doc->GetActiveLayer();
  const UIDRef black = doc->GetBlackSwatch(), none = doc->GetNoneSwatch();
  const PMRect page = doc->PageBoundsOnPasteboard(0);
  const PMReal x0 = page.left + 36, y0 = page.top + 36;

  ICommandSequence* seq = CmdUtils::BeginCommandSequence();
  seq->SetName("Sample");

  SampleText(layer, "OCRBBU", "pagehost sample 0123456789", x0, y0 + 14, 14);
  SampleText(layer, "MS-Gothic", "\xE3\x82\xB5\xE3\x83\xB3\xE3\x83\x97\xE3\x83\xAB", x0, y0 + 34, 12);  // サンプル

  // A box with a stroked frame and a filled ring of the same size beside it.
  const UIDRef box = pm::NewRectangle(layer, PMRect(x0, y0 + 50, x0 + 100, y0 + 110));
  pm::ApplyPaint(box, 2, black, none);
  const PMReal L = x0 + 120, T = y0 + 50, R = x0 + 220, B = y0 + 110, F = 3;
  PMPathPointList ring;
  for (PMPoint p : {PMPoint(L - F, T - F), PMPoint(R + F, T - F), PMPoint(R + F, B + F), PMPoint(L - F, B + F),
                    PMPoint(L - F, T - F), PMPoint(L + F, T + F), PMPoint(L + F, B - F), PMPoint(R - F, B - F),
                    PMPoint(R - F, T + F), PMPoint(L + F, T + F)})
    ring.push_back(PMPathPoint(p));
  pm::ApplyPaint(pm::NewPath(layer, ring, true), 0, none, black);

  // A shape with quarter-circle corners (Bezier handles 0.5523 of the radius).
  const PMReal r = 12, k = 0.5523 * r, cx = x0 + 240, cy = y0 + 50;
  const PMPathPointList rounded = {
      PMPathPoint(PMPoint(cx + r, cy), PMPoint(cx + r - k, cy), PMPoint(cx + r, cy)),
      PMPathPoint(PMPoint(cx + 60 - r, cy), PMPoint(cx + 60 - r, cy), PMPoint(cx + 60 - r + k, cy)),
      PMPathPoint(PMPoint(cx + 60, cy + r), PMPoint(cx + 60, cy + r - k), PMPoint(cx + 60, cy + r)),
      PMPathPoint(PMPoint(cx + 60, cy + 60 - r), PMPoint(cx + 60, cy + 60 - r), PMPoint(cx + 60, cy + 60 - r + k)),
      PMPathPoint(PMPoint(cx + 60 - r, cy + 60), PMPoint(cx + 60 - r + k, cy + 60), PMPoint(cx + 60 - r, cy + 60)),
      PMPathPoint(PMPoint(cx + r, cy + 60), PMPoint(cx + r, cy + 60), PMPoint(cx + r - k, cy + 60)),
      PMPathPoint(PMPoint(cx, cy + 60 - r), PMPoint(cx, cy + 60 - r + k), PMPoint(cx, cy + 60 - r)),
      PMPathPoint(PMPoint(cx, cy + r), PMPoint(cx, cy + r), PMPoint(cx, cy + r - k)),
  };
  pm::ApplyPaint(pm::NewPath(layer, rounded, true), 1, black, none);

  // A group of bars under a line of outlined text, scaled to 80 % about its centre.
  UIDList bars(layer.GetDataBase());
  for (int i = 0; i < 12; ++i) {
    const PMReal w = 1 + (i % 3);
    const UIDRef bar = pm::NewRectangle(layer, PMRect(x0 + i * 6, y0 + 130, x0 + i * 6 + w, y0 + 170));
    pm::ApplyPaint(bar, 0, none, black);
    bars.Append(bar);
  }
  const UIDRef text = SampleText(layer, "OCRBBU", "OUTLINED", x0, y0 + 182, 10);
  UIDList outlines = pm::CreateOutlines(text);
  UIDList all = bars;
  for (UID o : outlines.UIDs()) all.Append(o);
  const UIDRef group = pm::Group(all);
  const PMRect gb = pm::BoundsInParent(group);
  pm::Scale(group, gb.GetCenter(), 0.8, 0.8);

  CmdUtils::EndCommandSequence(seq);
  return pagehost::kExitOk;
}

pagehost::PagehostCommand kSample("sample", "draws a few items of every kind on the page", RunSample);

}  // namespace
