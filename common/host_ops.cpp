#include "common/host_ops.h"

#include <cstring>

#include <boost/make_shared.hpp>

namespace qm {

namespace {

// The paragraph setting every text frame of the system carries; it has no meaning of its own here.
constexpr PMReal kFixedParagraphSetting = 8209;
constexpr PMReal kFontLookupSize = 10;

ILayoutControlData* FrontLayout() {
  ISession* session = GetExecutionContextSession();
  if (session == nullptr || session->GetActiveContext() == nullptr) return nullptr;
  return session->GetActiveContext()->GetContextView();
}

UIDRef FirstItem(const ICommandPtr& command) {
  if (CmdUtils::ProcessCommand(command) != kSuccess) return UIDRef::gNull;
  const UIDList* items = command->GetItemList();
  return items->IsEmpty() ? UIDRef::gNull : items->GetRef(0);
}

// A placement makes and paints tens of thousands of items, one command each. The commands of the
// operations a symbol calls for every item (paths, paint, text frames, text, text style, groups),
// with their attribute lists, item lists, texts and contours, are kept from call to call and filled
// anew, so that a call allocates nothing of its own (and touches no reference count); a
// kept object that someone else holds as well is not reused. Commands never call back into these
// operations, so a kept command is never in use twice.
const ICommandPtr& ReusableCommand(ICommandPtr* kept, ClassID command_class) {
  if (!*kept || kept->use_count() > 1) *kept = CmdUtils::CreateCommand(command_class);
  return *kept;
}

// `list` becomes the one-item list of `item`, keeping its storage.
void SetOneItem(UIDList* list, const UIDRef& item) {
  if (list->GetDataBase() != item.GetDataBase()) *list = UIDList(item.GetDataBase());
  list->Clear();
  list->Append(item.GetUID());
}

// The kept command's attribute list, a fresh one unless the kept one is the command's alone.
AttributeBossList& KeptAttributes(const ICommandPtr& command, bool fresh = false) {
  if (fresh || !command->GetAttributes() || command->GetAttributes().use_count() > 1)
    command->SetAttributes(boost::make_shared<AttributeBossList>());
  return *command->GetAttributes();
}

// The list always holds these three classes, so applying them again replaces all three.
void FillPaint(AttributeBossList& attributes, PMReal stroke_weight, const UIDRef& stroke_swatch,
               const UIDRef& fill_swatch) {
  attributes.ApplyReal(kGraphicStyleStrokeWeightAttrBoss, stroke_weight);
  attributes.ApplyUID(kGraphicStyleStrokeRenderingAttrBoss, stroke_swatch.GetUID());
  attributes.ApplyUID(kGraphicStyleFillRenderingAttrBoss, fill_swatch.GetUID());
}

// A spline painted by `paint`, or with the host's first paint when it is null.
UIDRef NewSpline(const UIDRef& parent, const PMPathPoint* points, size_t count, bool closed, const HostPaint* paint) {
  if (parent.IsNull() || count == 0) return UIDRef::gNull;
  static ICommandPtr kept_plain, kept_painted;
  static std::vector<pm::Contour> contours(1);
  const ICommandPtr& command = ReusableCommand(paint ? &kept_painted : &kept_plain, kNewSplineCmdBoss);
  if (!command) return UIDRef::gNull;
  contours.resize(1);
  contours[0].points.assign(points, points + count);
  contours[0].closed = closed;
  command->SetParent(parent);
  command->SetContours(contours);
  if (paint) FillPaint(KeptAttributes(command), paint->stroke_weight, paint->stroke, paint->fill);
  return FirstItem(command);
}

PMPathPoint RectangleCorner(PMReal x, PMReal y) { return PMPathPoint(PMPoint(x, y)); }

// The four corners (left, top), (right, top), (right, bottom), (left, bottom).
void SetRectangle(PMPathPointList* corners, const PMRect& rect) {
  corners->resize(4);
  (*corners)[0] = RectangleCorner(rect.left, rect.top);
  (*corners)[1] = RectangleCorner(rect.right, rect.top);
  (*corners)[2] = RectangleCorner(rect.right, rect.bottom);
  (*corners)[3] = RectangleCorner(rect.left, rect.bottom);
}

UIDRef NewRectangle(const UIDRef& parent, const PMRect& rect, const HostPaint* paint) {
  const PMPathPoint corners[4] = {RectangleCorner(rect.left, rect.top), RectangleCorner(rect.right, rect.top),
                                  RectangleCorner(rect.right, rect.bottom), RectangleCorner(rect.left, rect.bottom)};
  return NewSpline(parent, corners, 4, true, paint);
}

// The text attributes of a style: every frame of a placement is styled alike, so a kept list is
// refilled with the same classes, which replaces them all. A style without a font names no family
// and takes a fresh list after one that named it.
void FillTextStyle(const ICommandPtr& command, bool* kept_names_font, const IPMFont* font, PMReal size,
                   PMReal x_scale, PMReal tracking, int alignment) {
  AttributeBossList& attributes = KeptAttributes(command, *kept_names_font && !font);
  *kept_names_font = font != nullptr;
  attributes.ApplyReal(kTextAttrPointSizeBoss, size);
  attributes.ApplyReal(kTextAttrXGlyphScaleBoss, x_scale);
  attributes.ApplyReal(kTextAttrTrackKernBoss, tracking);
  if (font != nullptr) {
    attributes.ApplyText(kTextAttrFontFamilyBoss, font->GetFamilyName());
    attributes.ApplyText(kTextAttrFontStyleBoss, font->GetStyleName());
  }
  // The host counts paragraph alignment from 0 (left, centre, right).
  const int32_t host_alignment = alignment == kAlignCenter ? 1 : alignment == kAlignRight ? 2 : 0;
  attributes.ApplyInteger(kTextAttrAlignmentBoss, host_alignment);
  attributes.ApplyReal(kTextAttrParagraphSettingBoss, kFixedParagraphSetting);
}

// A text style as FillTextStyle wrote it into an attribute list.
struct KeptStyle {
  const IPMFont* font = nullptr;
  PMReal size = 0, x_scale = 0, tracking = 0;
  int alignment = -1;
  const AttributeBossList* list = nullptr;  // the list it was written into
  bool operator==(const KeptStyle&) const = default;
};

const IPMFont* StyleFont(const char* font_name) {
  return font_name != nullptr && font_name[0] != 0 ? GetFontMgr()->QueryFont(font_name) : nullptr;
}

// The kept command's text refilled in place, unless someone else holds it; at position 0.
void SetKeptText(const ICommandPtr& command, const WideString& text) {
  if (!command->GetText() || command->GetText().use_count() > 1) {
    command->SetText(boost::make_shared<WideString>(text), 0);
    return;
  }
  *command->GetText() = text;
  if (command->GetTextPosition() != 0) command->SetText(command->GetText(), 0);
}

}  // namespace

ICommandSequence* HostBeginCommandSequence(const char* name) {
  ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
  sequence->SetName(name != nullptr ? name : "");
  return sequence;
}

void HostEndCommandSequence(ICommandSequence* sequence) {
  if (sequence != nullptr) CmdUtils::EndCommandSequence(sequence);
}

IDataBase* HostFrontDocument() {
  ISession* session = GetExecutionContextSession();
  if (session == nullptr || session->GetActiveContext() == nullptr) return nullptr;
  return GetDataBase(session->GetActiveContext()->GetContextDocument());
}

bool HostPlacementArea(PMRect* area) {
  ILayoutControlData* layout = FrontLayout();
  if (layout == nullptr) return false;
  UIDList list;
  layout->FillPlacementArea(&list, true, false, true);
  if (list.IsEmpty()) return false;
  const UIDRef first = list.GetRef(0);
  if (area != nullptr) *area = InnerToParentMatrix(first).Transform(pm::InnerBounds(first));
  return true;
}

UIDRef HostActiveParent() {
  ILayoutControlData* layout = FrontLayout();
  return layout != nullptr ? layout->GetActiveLayerRef() : UIDRef::gNull;
}

bool HostPageAt(const PMPoint& point, PMRect* page) {
  ILayoutControlData* layout = FrontLayout();
  const IDocument* document = layout != nullptr ? layout->GetDocument() : nullptr;
  const int32_t index = document != nullptr ? document->PageIndexAt(point) : -1;
  if (index < 0) return false;
  if (page != nullptr) *page = document->PageBoundsOnPasteboard(index);
  return true;
}

bool HostNextPage(const PMPoint& point, PMRect* next) {
  ILayoutControlData* layout = FrontLayout();
  IDocument* document = layout != nullptr ? layout->GetDocument() : nullptr;
  const int32_t index = document != nullptr ? document->PageIndexAt(point) : -1;
  if (index < 0) return false;
  if (index + 1 >= document->PageCount()) {
    static ICommandPtr kept;
    const ICommandPtr& command = ReusableCommand(&kept, kNewPageCmdBoss);
    if (!command) return false;
    IDataBase* db = document->GetDataBase();
    command->SetParent(UIDRef(db, db->GetRootUID()));
    if (FirstItem(command).IsNull() || index + 1 >= document->PageCount()) return false;
  }
  if (next != nullptr) *next = document->PageBoundsOnPasteboard(index + 1);
  return true;
}

UIDRef HostNewRectangle(const UIDRef& parent, const PMRect& rect) { return NewRectangle(parent, rect, nullptr); }

UIDRef HostNewPath(const UIDRef& parent, const PMPathPointList& points, bool closed) {
  return NewSpline(parent, points.data(), points.size(), closed, nullptr);
}

UIDRef HostNewRectangle(const UIDRef& parent, const PMRect& rect, const HostPaint& paint) {
  return NewRectangle(parent, rect, &paint);
}

UIDRef HostNewPath(const UIDRef& parent, const PMPathPointList& points, bool closed, const HostPaint& paint) {
  return NewSpline(parent, points.data(), points.size(), closed, &paint);
}

ErrorCode HostNewRectangles(const UIDRef& parent, const PMRect* rects, size_t count, const HostPaint& paint,
                            UIDList* made) {
  if (parent.IsNull() || count == 0) return kFailure;
  static ICommandPtr kept;
  static std::vector<pm::Contour> contours;
  const ICommandPtr& command = ReusableCommand(&kept, kNewSplinesCmdBoss);
  if (!command) return kFailure;
  contours.resize(count);
  for (size_t i = 0; i < count; ++i) {
    SetRectangle(&contours[i].points, rects[i]);
    contours[i].closed = true;
  }
  command->SetParent(parent);
  command->SetContours(contours);
  FillPaint(KeptAttributes(command), paint.stroke_weight, paint.stroke, paint.fill);
  if (CmdUtils::ProcessCommand(command) != kSuccess) return kFailure;
  if (made != nullptr)
    for (UID uid : command->GetItemList()->UIDs()) made->Append(uid);
  return kSuccess;
}

HostSwatchPair HostSwatches(IDataBase* database) {
  if (database == nullptr || database->GetDocument() == nullptr) return {};
  return {database->GetDocument()->GetBlackSwatch(), database->GetDocument()->GetNoneSwatch()};
}

ErrorCode HostApplyPaint(const UIDRef& item, PMReal stroke_weight, const UIDRef& stroke_swatch,
                         const UIDRef& fill_swatch, int option1, int option2) {
  (void)option1;
  (void)option2;
  if (item.IsNull()) return kFailure;
  static ICommandPtr kept;
  static UIDList items;
  const ICommandPtr& command = ReusableCommand(&kept, kApplyAttributesCmdBoss);
  if (!command) return kFailure;
  FillPaint(KeptAttributes(command), stroke_weight, stroke_swatch, fill_swatch);
  SetOneItem(&items, item);
  command->SetItemList(items);
  return CmdUtils::ProcessCommand(command);
}

UIDRef HostGroup(const UIDList& items) {
  if (items.IsEmpty()) return UIDRef::gNull;
  static ICommandPtr kept;
  const ICommandPtr& command = ReusableCommand(&kept, kGroupCmdBoss);
  if (!command) return UIDRef::gNull;
  command->SetItemList(items);
  return FirstItem(command);
}

ErrorCode HostScale(const UIDRef& item, const PMPoint& about, PMReal factor) {
  if (item.IsNull()) return kFailure;
  ICommandPtr command = CmdUtils::CreateCommand(kScaleItemsCmdBoss);
  if (!command) return kFailure;
  command->SetItemList(UIDList(item));
  command->SetScale(about, factor, factor);
  return CmdUtils::ProcessCommand(command);
}

namespace {

// A new frame's corners in pasteboard coordinates, and *frame cleared; false without a parent.
bool StartNewFrame(const UIDRef& parent, PMPoint* a, PMPoint* b, UIDRef* frame) {
  if (frame != nullptr) *frame = UIDRef::gNull;
  if (parent.IsNull()) return false;
  TransformParentPointToPasteboard(parent, a);
  TransformParentPointToPasteboard(parent, b);
  return true;
}

// Runs the new-frame command and hands out what it made.
ErrorCode FinishNewFrame(const ICommandPtr& command, UIDRef* frame) {
  const UIDRef made = FirstItem(command);
  if (made.IsNull()) return kFailure;
  if (frame != nullptr) *frame = made;
  return kSuccess;
}

}  // namespace

ErrorCode HostNewTextFrame(const UIDRef& parent, const PMPoint& corner_a, const PMPoint& corner_b, UIDRef* frame) {
  PMPoint a = corner_a, b = corner_b;
  if (!StartNewFrame(parent, &a, &b, frame)) return kFailure;
  static ICommandPtr kept;
  const ICommandPtr& command = ReusableCommand(&kept, kNewTextFrameCmdBoss);
  if (!command) return kFailure;
  command->SetParent(parent);
  command->SetCorners(a, b);
  return FinishNewFrame(command, frame);
}

ErrorCode HostInsertText(const UIDRef& frame, const WideString& text) {
  if (frame.IsNull()) return kFailure;
  static ICommandPtr kept;
  static UIDList items;
  const ICommandPtr& command = ReusableCommand(&kept, kInsertTextCmdBoss);
  if (!command) return kFailure;
  SetKeptText(command, text);
  SetOneItem(&items, frame);
  command->SetItemList(items);
  return CmdUtils::ProcessCommand(command);
}

ErrorCode HostApplyTextStyle(const UIDRef& frame, const char* font_name, PMReal size, PMReal x_scale,
                             PMReal tracking, int alignment) {
  if (frame.IsNull()) return kFailure;
  const IPMFont* font = StyleFont(font_name);
  static ICommandPtr kept;
  static UIDList items;
  static bool kept_names_font = false;
  const ICommandPtr& command = ReusableCommand(&kept, kApplyTextAttributesCmdBoss);
  if (!command) return kFailure;
  FillTextStyle(command, &kept_names_font, font, size, x_scale, tracking, alignment);
  SetOneItem(&items, frame);
  command->SetItemList(items);
  command->SetTextRange(-1, -1);
  return CmdUtils::ProcessCommand(command);
}

ErrorCode HostNewTextFrame(const UIDRef& parent, const PMPoint& corner_a, const PMPoint& corner_b,
                           const WideString& text, const HostTextStyle& style, UIDRef* frame) {
  PMPoint a = corner_a, b = corner_b;
  if (!StartNewFrame(parent, &a, &b, frame)) return kFailure;
  static ICommandPtr kept;
  static bool kept_names_font = false;
  // The style the kept list holds: the frames of a placement are mostly set alike, and the list
  // then stays as it is.
  static KeptStyle kept_style;
  const ICommandPtr& command = ReusableCommand(&kept, kNewTextFrameCmdBoss);
  if (!command) return kFailure;
  command->SetParent(parent);
  command->SetCorners(a, b);
  SetKeptText(command, text);
  const KeptStyle wanted{StyleFont(style.font_name), style.size, style.x_scale, style.tracking, style.alignment,
                         command->GetAttributes().get()};
  if (!(wanted == kept_style) || command->GetAttributes().use_count() > 1) {
    FillTextStyle(command, &kept_names_font, wanted.font, style.size, style.x_scale, style.tracking, style.alignment);
    kept_style = wanted;
    kept_style.list = command->GetAttributes().get();
  }
  return FinishNewFrame(command, frame);
}

UIDList HostCreateOutlines(const UIDRef& frame) {
  ICommandPtr command = CmdUtils::CreateCommand(kCreateOutlinesCmdBoss);
  if (!command || frame.IsNull()) return UIDList(frame.GetDataBase());
  command->SetItemList(UIDList(frame));
  if (CmdUtils::ProcessCommand(command) != kSuccess) return UIDList(frame.GetDataBase());
  return *command->GetItemList();
}

IFontInstancePtr HostFindFont(const char* font_name) {
  if (font_name == nullptr) return {};
  IFontMgr* manager = GetFontMgr();
  if (manager == nullptr) return {};
  const IPMFont* font = manager->QueryFont(font_name);
  if (font == nullptr) return {};
  return manager->QueryFontInstance(font, kFontLookupSize);
}

std::string HostDefaultFontName() {
  IFontMgr* manager = GetFontMgr();
  return manager != nullptr ? manager->GetDefaultFontName() : std::string();
}

namespace {
HostFontName FontNameOf(const std::string& name, const IPMFont* face) {
  return HostFontName{name, {face->GetFamilyName(0), face->GetFamilyName(1)},
                      {face->GetStyleName(0), face->GetStyleName(1)}};
}
}  // namespace

std::vector<HostFontName> HostFontNames() {
  std::vector<HostFontName> names;
  IFontMgr* manager = GetFontMgr();
  if (manager == nullptr) return names;
  for (int32_t f = 0; f < manager->GetNumFamilies(); ++f) {
    const IFontFamily* family = manager->GetFontFamily(f);
    for (int32_t i = 0; i < family->GetNumFaces(); ++i) {
      const IPMFont* face = family->GetFace(i);
      names.push_back(FontNameOf(face->GetFontName(), face));
    }
  }
  // The documents name fonts of the machines they were made on (OCRBBU, MS-Gothic); the host sets
  // them in installed faces. Those names are fonts the host knows, so settings that hold them keep
  // them when a dialog fills its font lists from here and saves the selection.
  for (const pm::FontAlias& alias : pm::FontAliases()) {
    const IPMFont* face = manager->QueryFont(alias.name);
    if (face != nullptr) names.push_back(FontNameOf(alias.name, face));
  }
  return names;
}

int HostFontNameOf(const char* family, const char* style, char* buffer, size_t buffer_size) {
  if (buffer != nullptr && buffer_size > 0) buffer[0] = 0;
  if (family == nullptr || style == nullptr || buffer == nullptr || buffer_size == 0) return -1;
  const std::vector<HostFontName> fonts = HostFontNames();
  // A face whose own names are these comes first: fontconfig lists further name forms, and the
  // style "Regular" is also a second form of faces such as "OCR B Inverted".
  const HostFontName* found = nullptr;
  for (const HostFontName& font : fonts)
    if (found == nullptr && font.family[0] == family && font.style[0] == style) found = &font;
  for (const HostFontName& font : fonts) {
    if (found != nullptr) break;
    const bool family_matches = font.family[0] == family || font.family[1] == family;
    const bool style_matches = font.style[0] == style || font.style[1] == style;
    if (family_matches && style_matches) found = &font;
  }
  // A cut name would name another font or none: report the font as not found instead.
  if (found == nullptr || found->name.size() >= buffer_size) return -1;
  std::memcpy(buffer, found->name.c_str(), found->name.size() + 1);
  return 0;
}

std::unique_ptr<RangeProgressBar> HostOpenProgress(int32_t min, int32_t max) {
  return std::make_unique<RangeProgressBar>(PMString(), min, max, true);
}

void HostSetProgress(RangeProgressBar* bar, int32_t position) {
  if (bar != nullptr) bar->SetPosition(position);
}

bool HostProgressCancelled(const RangeProgressBar* bar) { return bar != nullptr && bar->WasCancelled(); }

namespace {
PreviewOp MakeOp(PreviewOp::Kind kind) {
  PreviewOp op;
  op.kind = kind;
  return op;
}
}  // namespace

HostPreviewPort HostOpenPreviewPort(const PMRect& widget_bbox) { return HostPreviewPort{widget_bbox, {}}; }

void PreviewSetGrey(HostPreviewPort& port, PMReal grey) {
  PreviewOp op = MakeOp(PreviewOp::kGrey);
  op.grey = grey;
  port.ops.push_back(std::move(op));
}

void PreviewFillRect(HostPreviewPort& port, const PMRect& rect) {
  PreviewOp op = MakeOp(PreviewOp::kFillRect);
  op.rect = rect;
  port.ops.push_back(std::move(op));
}

void PreviewStrokeRect(HostPreviewPort& port, const PMRect& rect, PMReal weight) {
  PreviewOp op = MakeOp(PreviewOp::kStrokeRect);
  op.rect = rect;
  op.grey = weight;
  port.ops.push_back(std::move(op));
}

void PreviewFillPath(HostPreviewPort& port, const std::vector<pm::Contour>& contours) {
  PreviewOp op = MakeOp(PreviewOp::kFillPath);
  op.contours = contours;
  port.ops.push_back(std::move(op));
}

void PreviewSetTransform(HostPreviewPort& port, const PMMatrix& transform) {
  PreviewOp op = MakeOp(PreviewOp::kTransform);
  op.transform = transform;
  port.ops.push_back(std::move(op));
}

void PreviewSetFont(HostPreviewPort& port, const std::string& font_name, PMReal size) {
  PreviewOp op = MakeOp(PreviewOp::kFont);
  op.font_name = font_name;
  op.size = size;
  port.ops.push_back(std::move(op));
}

void PreviewShowText(HostPreviewPort& port, const PMPoint& baseline_left, const WideString& text) {
  PreviewOp op = MakeOp(PreviewOp::kText);
  op.at = baseline_left;
  op.text = text;
  port.ops.push_back(std::move(op));
}

void PreviewSave(HostPreviewPort& port) { port.ops.push_back(MakeOp(PreviewOp::kSave)); }
void PreviewRestore(HostPreviewPort& port) { port.ops.push_back(MakeOp(PreviewOp::kRestore)); }

namespace {

void PlayPath(IGraphicsPort* g, const std::vector<pm::Contour>& contours) {
  g->newpath();
  for (const pm::Contour& c : contours) {
    if (c.points.empty()) continue;
    const PMPathPoint& first = c.points.front();
    g->moveto(first.anchor.x, first.anchor.y);
    const size_t segments = c.closed ? c.points.size() : c.points.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
      const PMPathPoint& a = c.points[i];
      const PMPathPoint& b = c.points[(i + 1) % c.points.size()];
      g->curveto(a.right.x, a.right.y, b.left.x, b.left.y, b.anchor.x, b.anchor.y);
    }
    if (c.closed) g->closepath();
  }
  g->eofill();
}

void PlayOp(IGraphicsPort* g, const PreviewOp& op) {
  switch (op.kind) {
    case PreviewOp::kGrey: g->setgray(op.grey); break;
    case PreviewOp::kFillRect: g->rectfill(op.rect); break;
    case PreviewOp::kStrokeRect:
      g->setlinewidth(op.grey);
      g->rectstroke(op.rect);
      break;
    case PreviewOp::kFillPath: PlayPath(g, op.contours); break;
    case PreviewOp::kTransform: g->concat(op.transform); break;
    case PreviewOp::kFont: {
      IFontMgr* manager = GetFontMgr();
      g->selectfont(manager != nullptr ? manager->QueryFont(op.font_name) : nullptr, op.size);
      break;
    }
    case PreviewOp::kText: g->show(op.at.x, op.at.y, op.text); break;
    case PreviewOp::kSave: g->gsave(); break;
    case PreviewOp::kRestore: g->grestore(); break;
  }
}

}  // namespace

void HostDrawPreviewPort(IViewPort* view_port, const HostPreviewPort& port) {
  IGraphicsPort* g = view_port != nullptr ? view_port->GetGraphicsPort() : nullptr;
  if (g == nullptr) return;
  for (const PreviewOp& op : port.ops) PlayOp(g, op);
}

// --- symbol reports ---

void HostReportSymbol(const UIDRef& group, const char* product, int type, const char* data, size_t length) {
  if (!pm::SymbolReportsWanted() || group.IsNull()) return;
  pm::ReportSymbol(pm::SymbolReport{group, product, type, data != nullptr ? data : "", data != nullptr ? length : 0});
}

bool HostSymbolReportsWanted() { return pm::SymbolReportsWanted(); }

}  // namespace qm
