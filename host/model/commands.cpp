/*
 * Edits to the document run here as command objects: CreateCommand makes one from a class id, the
 * caller sets its parent, items, attributes or text, and ProcessCommand calls its Do(). Do()
 * checks its input before it changes the database, then works through Create, Modify and Delete.
 * The command's item list is both input and output: commands that make items leave them there,
 * which is where the one-call forms in pm:: read them back. ProcessCommand puts Do() in a
 * transaction of its own unless a sequence is already open on that database, so a failed command
 * outside a sequence is rolled back.
 */
#include "host/sdk/commands.h"

#include <algorithm>
#include <cmath>
#include <boost/make_shared.hpp>
#include <set>
#include <span>

#include "host/model/sequences.h"
#include "host/sdk/fonts.h"
#include "host/sdk/text_layout.h"

IDataBase* ICommand::GetTargetDataBase() const {
  // The parent's database comes first, so a command that creates items is not misdirected by a
  // list left from an earlier run.
  return parent_.GetDataBase() ? parent_.GetDataBase() : items_.GetDataBase();
}

namespace {

using pm::ItemKind;
using pm::ObjectData;

// Splines and text frames are page items but cannot be parents, so creating under one fails.
bool CanHoldItems(const UIDRef& parent) {
  const ItemKind k = pm::KindOf(parent);
  return k == ItemKind::kLayer || k == ItemKind::kGroup;
}

// An empty list, or one without a database, counts as a failure; after a true result callers use
// items.GetDataBase() without a null test.
bool AllItemsAre(const UIDList& items, bool (*pred)(const UIDRef&)) {
  if (items.IsEmpty() || !items.GetDataBase()) return false;
  for (int32_t i = 0; i < items.Length(); ++i)
    if (!pred(items.GetRef(i))) return false;
  return true;
}

// The item list of a command that made one item: that item. A command processed again (as
// callers that keep their commands do) reuses the list's storage.
void SetOneResult(UIDList* items, IDataBase* db, UID uid) {
  // A list is bound to one database, so one left from another document is replaced rather than
  // cleared.
  if (items->GetDataBase() != db) *items = UIDList(db);
  items->Clear();
  items->Append(uid);
}

bool IsPageItemKind(ItemKind k) { return k == ItemKind::kSpline || k == ItemKind::kGroup || k == ItemKind::kTextFrame; }

bool IsTextFrame(const UIDRef& r) { return pm::KindOf(r) == ItemKind::kTextFrame; }

// Rejects NaN and infinities, which would otherwise spread through matrices and bounds.
bool ValidPoint(const PMPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Takes `made` (the items Create just appended, in order) off the end of `siblings` again; made
// items found elsewhere are taken out wherever they stand.
void TakeOffMade(std::vector<UID>& siblings, std::span<const UID> made) {
  // With siblings A B M N and made M N, the tail matches and the list is cut to A B. The size test
  // must come first, since it keeps end() - made.size() inside the vector.
  if (siblings.size() >= made.size() && std::equal(made.begin(), made.end(), siblings.end() - made.size())) {
    siblings.resize(siblings.size() - made.size());
    return;
  }
  // The made items are not a clean tail here, so each sibling is looked up in a set instead of
  // being compared with the whole span.
  const std::set<UID> made_set(made.begin(), made.end());
  std::erase_if(siblings, [&made_set](UID uid) { return made_set.count(uid) > 0; });
}

// Puts the items just made (`made`, in order) where the front-most member stood among `siblings`,
// or last when no member is among them, and takes the members out: the stacking-order change of
// grouping and of outlining. Only the siblings from the back-most member on change places, since
// members are usually the last ones. *members becomes the members in their stacking order.
template <typename IsMember>
void SpliceInPlaceOfMembers(std::vector<UID>& siblings, std::span<const UID> made, size_t member_count,
                            IsMember is_member, std::vector<UID>* members) {
  // The new items leave the list before the indices are taken, so that `from` and `at` count old
  // siblings only. Example: siblings A M B N C with members M and N and one new item G give from =
  // 1, at = 2, the kept list A B C, and finally A B G C with *members = M N.
  TakeOffMade(siblings, made);
  size_t from = siblings.size(), found = 0;
  // Walks from the front-most sibling backwards and stops once member_count members are found, so
  // `from` ends on the back-most one. With no member found it stays at the end, and the new items
  // are appended.
  for (size_t i = siblings.size(); i-- > 0 && found < member_count;)
    if (is_member(siblings[i])) ++found, from = i;
  members->clear();
  members->reserve(found);
  // The siblings that stay close up in place; `at` is where the front-most member was among them.
  size_t kept = from, at = from;
  for (size_t i = from; i < siblings.size(); ++i) {
    if (is_member(siblings[i])) {
      members->push_back(siblings[i]);
      // Overwritten at each member, so the last one met, the front-most, decides the place. It is
      // an index into the kept siblings, not into the old list.
      at = kept;
    } else {
      siblings[kept++] = siblings[i];
    }
  }
  // The leftover tail must be cut before the insertion; `at` is at most `kept`, so the insertion
  // point is still within the list.
  siblings.resize(kept);
  siblings.insert(siblings.begin() + std::ptrdiff_t(at), made.begin(), made.end());
}

bool IsSwatch(IDataBase* db, UID uid) {
  const ObjectData* d = db->Get(uid);
  return d && d->kind == ItemKind::kSwatch;
}

// The graphic attributes of a list, each null when the list does not set it.
struct GraphicPaint {
  const Attribute* weight = nullptr;
  const Attribute* stroke = nullptr;
  const Attribute* fill = nullptr;
};

// The pointers lead into the list's own storage: the list must outlive the result and must not
// gain attributes while the result is in use.
GraphicPaint GraphicPaintOf(const AttributeBossList& attrs) {
  return {attrs.QueryByClassID(kGraphicStyleStrokeWeightAttrBoss),
          attrs.QueryByClassID(kGraphicStyleStrokeRenderingAttrBoss),
          attrs.QueryByClassID(kGraphicStyleFillRenderingAttrBoss)};
}

// Attributes that are not set pass. Weight 0 is allowed; NaN needs the isfinite test because NaN <
// 0 is false. Swatches are looked up in the database of the items to be painted, so a uid from
// another document is not recognised as such.
bool GraphicPaintValid(IDataBase* db, const GraphicPaint& paint) {
  if (paint.weight && (!std::isfinite(paint.weight->real) || paint.weight->real < 0)) return false;
  if (paint.stroke && !IsSwatch(db, paint.stroke->uid)) return false;
  return !paint.fill || IsSwatch(db, paint.fill->uid);
}

// Does no checking of its own: callers run GraphicPaintValid first. What the paint leaves null
// keeps the object's present value.
void PaintSpline(const GraphicPaint& paint, ObjectData* d) {
  if (paint.weight) d->graphic.stroke_weight = paint.weight->real;
  if (paint.stroke) d->graphic.stroke_swatch = paint.stroke->uid;
  if (paint.fill) d->graphic.fill_swatch = paint.fill->uid;
}

// Run before a story is touched, because ApplyCharAttributes and ApplyParagraphAttributes store
// values unchecked. Attributes of other classes pass.
bool TextAttributesValid(IDataBase* db, const AttributeBossList& attrs) {
  for (int32_t i = 0; i < attrs.CountBosses(); ++i) {
    const Attribute& a = attrs.GetBoss(i);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
    // bounds themselves, 0 and 100000, are outside.
    if (a.class_id == kTextAttrPointSizeBoss && !(a.real > 0 && a.real < 100000)) return false;
    if (a.class_id == kTextAttrXGlyphScaleBoss && !(a.real > 0 && a.real < 1000)) return false;
    if (a.class_id == kTextAttrTrackKernBoss && !std::isfinite(a.real)) return false;
    // The integer is later cast straight to ParagraphAlignment, so the range has to be enforced
    // here.
    if (a.class_id == kTextAttrAlignmentBoss && (a.integer < 0 || a.integer > 2)) return false;
    if (a.class_id == kTextAttrFillColorBoss && !IsSwatch(db, a.uid)) return false;
  }
  return true;
}

// Changes just the fields the list names. Paragraph attributes in the same list fall through to
// the default case and are picked up by ApplyParagraphAttributes.
void ApplyCharAttributes(const AttributeBossList& attrs, pm::CharAttributes* c) {
  for (int32_t i = 0; i < attrs.CountBosses(); ++i) {
    const Attribute& a = attrs.GetBoss(i);
    switch (a.class_id) {
      case kTextAttrFontFamilyBoss: c->font_family = a.text; break;
      case kTextAttrFontStyleBoss: c->font_style = a.text; break;
      case kTextAttrPointSizeBoss: c->point_size = a.real; break;
      case kTextAttrXGlyphScaleBoss: c->x_scale = a.real; break;
      case kTextAttrTrackKernBoss: c->tracking = a.real; break;
      case kTextAttrFillColorBoss: c->fill_swatch = a.uid; break;
      default: break;
    }
  }
}

// These values belong to the story as a whole, so they take effect for its full text whatever
// character range a command was given.
void ApplyParagraphAttributes(const AttributeBossList& attrs, pm::Story* s) {
  for (int32_t i = 0; i < attrs.CountBosses(); ++i) {
    const Attribute& a = attrs.GetBoss(i);
    if (a.class_id == kTextAttrAlignmentBoss)
      s->alignment = pm::ParagraphAlignment(a.integer);
    else if (a.class_id == kTextAttrParagraphSettingBoss)
      s->paragraph_settings[a.class_id] = a.real;
  }
}

// Counts the contours that have points in *kept; empty ones are skipped, not refused. Contours of
// 4, 0 and 3 points give true and 2. A list of empty contours gives true and 0, so callers must
// look at *kept as well. After false the count is only partial.
bool ValidContours(const std::vector<pm::Contour>& contours, size_t* kept) {
  *kept = 0;
  for (const pm::Contour& c : contours) {
    if (c.points.empty()) continue;
    for (const PMPathPoint& p : c.points)
      if (!ValidPoint(p.anchor) || !ValidPoint(p.left) || !ValidPoint(p.right)) return false;
    ++*kept;
  }
  return true;
}

// A new spline under `parent` of the shape `assign` gives it, painted: stroke weight 1, stroke
// Black, fill None, then what `paint` sets. `d` is a new object, made on the heap where the store
// keeps it.
template <typename AssignShape>
UID MakeSpline(IDataBase* db, UID parent, const GraphicPaint& paint, AssignShape assign,
               std::unique_ptr<ObjectData> d) {
  d->kind = ItemKind::kSpline;
  d->parent = parent;
  assign(d->shape);
  d->graphic.stroke_weight = 1.0;
  d->graphic.stroke_swatch = db->GetDocument()->GetBlackSwatch().GetUID();
  d->graphic.fill_swatch = db->GetDocument()->GetNoneSwatch().GetUID();
  // Comes after the defaults so that the attributes given replace them and the rest stay.
  PaintSpline(paint, d.get());
  return db->Create(std::move(d));
}

// What both spline commands check before they make anything: a parent that holds items, at
// least one usable contour and a paint of this document. False when the command must fail.
bool SplineCommandReady(const ICommand& command, GraphicPaint* paint) {
  const UIDRef parent = command.GetParent();
  size_t kept = 0;
  if (!CanHoldItems(parent) || !ValidContours(command.GetContours(), &kept) || kept == 0) return false;
  *paint = command.GetAttributes() ? GraphicPaintOf(*command.GetAttributes()) : GraphicPaint{};
  // Without an attribute list the paint is three nulls, which is valid and leaves MakeSpline's
  // defaults in force.
  return GraphicPaintValid(parent.GetDataBase(), *paint);
}

// Puts the whole contour list into one spline, so an outer ring and its hole stay one item.
// NewSplinesCmd makes a separate item of each contour.
class NewSplineCmd : public ICommand {
 public:
  using ICommand::ICommand;
  ErrorCode Do() override {
    GraphicPaint paint;
    if (!SplineCommandReady(*this, &paint)) return kFailure;
    const UIDRef parent = GetParent();
    IDataBase* db = parent.GetDataBase();
    const UID uid = MakeSpline(db, parent.GetUID(), paint,
                               [this](pm::SplineShape& shape) { shape.Assign(GetContours()); },
                               std::make_unique<ObjectData>());
    SetOneResult(&Items(), db, uid);
    return kSuccess;
  }
};

// Makes one spline per contour that has points, with the same paint. The results stand in contour
// order, but skipped contours leave no gap, so result indices can differ from contour indices.
class NewSplinesCmd : public ICommand {
 public:
  using ICommand::ICommand;
  ErrorCode Do() override {
    GraphicPaint paint;
    if (!SplineCommandReady(*this, &paint)) return kFailure;
    const UIDRef parent = GetParent();
    IDataBase* db = parent.GetDataBase();
    UIDList& made = Items();
    if (made.GetDataBase() != db) made = UIDList(db);
    made.Clear();
    // Must use the same test as the loop below, since `next` runs through exactly this many
    // records. Contours of 4, 0 and 3 points give count 2 and use records 0 and 1.
    const size_t count = size_t(std::count_if(GetContours().begin(), GetContours().end(),
                                              [](const pm::Contour& c) { return !c.points.empty(); }));
    records_.resize(count);
    ObjectData::NewObjects(count, records_.data());
    size_t next = 0;
    for (const pm::Contour& c : GetContours())
      if (!c.points.empty())
        made.Append(MakeSpline(db, parent.GetUID(), paint, [&c](pm::SplineShape& shape) { shape.Assign(c); },
                               std::move(records_[next++])));
    // The pointers were moved into the database and are null by now. Clearing drops them but keeps
    // the vector's capacity for the next run.
    records_.clear();
    return kSuccess;
  }

 private:
  std::vector<std::unique_ptr<ObjectData>> records_;  // the new objects, all made at once
};

// The paint is checked once, before the first item changes, so Apply has no failure path and needs
// no result. Text attributes in the list are ignored.
class ApplyAttributesCmd : public ICommand {
 public:
  using ICommand::ICommand;
  ErrorCode Do() override {
    const UIDList& items = *GetItemList();
    const AttributeBossListPtr& attrs = GetAttributes();
    if (!attrs || !AllItemsAre(items, pm::IsPageItem)) return kFailure;
    IDataBase* db = items.GetDataBase();
    const GraphicPaint paint = GraphicPaintOf(*attrs);
    if (!GraphicPaintValid(db, paint)) return kFailure;
    for (UID uid : items.UIDs()) Apply(db, uid, paint.weight, paint.stroke, paint.fill);
    return kSuccess;
  }

 private:
  // Graphic attributes of a group go to its members, as when a group is painted in a layout.
  static void Apply(IDataBase* db, UID uid, const Attribute* weight, const Attribute* stroke, const Attribute* fill) {
    const ObjectData* d = db->Get(uid);
    if (d->kind == ItemKind::kGroup) {
      // Walks a copy of the child list, so the loop does not depend on the group's own storage
      // while the members are modified. Nested groups are reached by the recursion; the group
      // objects themselves are only read.
      for (UID c : std::vector<UID>(d->children.begin(), d->children.end())) Apply(db, c, weight, stroke, fill);
      return;
    }
    ObjectData* m = db->Modify(uid);
    if (m->kind == ItemKind::kTextFrame) {
      // On a text frame the fill becomes the colour of its characters. The frame's own fill is
      // untouched, and stroke and weight have no effect. A frame without text has no attributes to
      // update, so the fill is not remembered for text inserted later.
      if (fill)
        m->details->story.attributes.Update(0, m->details->story.attributes.size(),
                                    [fill](pm::CharAttributes& a) { a.fill_swatch = fill->uid; });
      return;
    }
    PaintSpline(GraphicPaint{weight, stroke, fill}, m);
  }
};

// Members must be distinct page items with one common parent. A single item is enough to form a
// group.
class GroupCmd : public ICommand {
 public:
  using ICommand::ICommand;
  ErrorCode Do() override {
    const UIDList& items = *GetItemList();
    IDataBase* db = items.GetDataBase();
    if (items.IsEmpty() || !db) return kFailure;
    // Page items of one parent, each looked up once.
    const ObjectData* first = db->Get(items[0]);
    if (!first) return kFailure;
    // The first item's kind is not tested here because the loop starts with that same item.
    const UID parent = first->parent;
    for (UID uid : items.UIDs()) {
      const ObjectData* d = db->Get(uid);
      if (!d || !IsPageItemKind(d->kind) || d->parent != parent) return kFailure;
    }
    // Members marked in a table over their UID range: a group may have tens of thousands.
    const auto [lowest, highest] = std::minmax_element(items.UIDs().begin(), items.UIDs().end());
    const UID low = *lowest;
    std::vector<uint8_t>& marks = marks_;
    // One byte per uid from the lowest to the highest member. Uids 40, 42 and 45 give low = 40 and
    // six entries, with 0, 2 and 5 marked. The size follows the spread of the uids, not the number
    // of members.
    marks.assign(size_t(*highest - low) + 1, 0);
    for (UID uid : items.UIDs()) {
      // A duplicate would make member_count larger than the number of members the splice can find.
      if (marks[uid - low]) return kFailure;  // an item given twice
      marks[uid - low] = 1;
    }
    const size_t member_count = size_t(items.Length());
    const auto is_member = [&marks, low](UID uid) {
      // Siblings outside the group can lie below or above the table, so both bounds are tested
      // before the index is used.
      return uid >= low && uid - low < marks.size() && marks[uid - low];
    };
    auto g = std::make_unique<ObjectData>();
    g->kind = ItemKind::kGroup;
    g->parent = parent;
    const UID group = db->Create(std::move(g));
    // The group takes the place of its front-most member; members keep their stacking order.
    std::vector<UID>& members = db->Modify(group)->children.Edit();
    // `members` is the new group's own child list, so the splice fills it directly while it takes
    // the same uids out of the parent.
    SpliceInPlaceOfMembers(db->Modify(parent)->children.Edit(), std::span<const UID>(&group, 1), member_count,
                           is_member, &members);
    // The child lists are settled by now; the parent links have to follow so that both directions
    // agree.
    for (UID m : members) db->Modify(m)->parent = group;
    // Overwrites the list that `items` refers to, so it must stay after the last use of the input.
    SetOneResult(&Items(), db, group);
    return kSuccess;
  }

 private:
  std::vector<uint8_t> marks_;  // kept from call to call, for callers that keep the command
};

class ScaleItemsCmd : public ICommand {
 public:
  using ICommand::ICommand;
  ErrorCode Do() override {
    const UIDList& items = *GetItemList();
    const PMReal sx = GetXFactor(), sy = GetYFactor();
    // A zero factor would flatten the item and leave its matrix without an inverse. Negative
    // factors are accepted and mirror the item.
    if (!AllItemsAre(items, pm::IsPageItem) || !std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0 ||
        !ValidPoint(GetReferencePoint()))
      return kFailure;
    IDataBase* db = items.GetDataBase();
    const PMMatrix scale = PMMatrix::ScalingAbout(GetReferencePoint(), sx, sy);
    for (UID uid : items.UIDs()) {
      ObjectData* d = db->Modify(uid);
      // The scale is applied after the item's own transform, so it works in the parent's
      // coordinates, and so does the reference point. An item shifted by 10 and scaled by 2 about
      // 0 takes its inner x = 5 to 15 and then to 30. Path points and stroke weight are not
      // rewritten.
      d->inner_to_parent = d->inner_to_parent.Then(scale);
    }
    return kSuccess;
  }
};

// The corners arrive in pasteboard coordinates and are stored as bounds in the parent's, so a
// frame made inside a transformed group still appears where it was asked for.
class NewTextFrameCmd : public ICommand {
 public:
  using ICommand::ICommand;
  ErrorCode Do() override {
    const UIDRef parent = GetParent();
    if (!CanHoldItems(parent) || !ValidPoint(GetCornerA()) || !ValidPoint(GetCornerB())) return kFailure;
    IDataBase* db = parent.GetDataBase();
    const AttributeBossListPtr& attrs = GetAttributes();
    if (attrs && !TextAttributesValid(db, *attrs)) return kFailure;
    // Both corners through one inverse of the parent's transform.
    const PMMatrix to_parent = InnerToPasteboardMatrix(parent).Inverse();
    const PMPoint a = to_parent.Transform(GetCornerA()), b = to_parent.Transform(GetCornerB());
    auto d = std::make_unique<ObjectData>();
    d->kind = ItemKind::kTextFrame;
    d->parent = parent.GetUID();
    d->details->bounds = PMRect(a, b);
    // The frame itself is unpainted. A fill colour in the attributes goes to the text, not to this
    // fill.
    d->graphic.stroke_weight = 0;
    d->graphic.stroke_swatch = db->GetDocument()->GetNoneSwatch().GetUID();
    d->graphic.fill_swatch = db->GetDocument()->GetNoneSwatch().GetUID();
    // The frame's text and style, when given, go in before it is stored: the frame then comes out
    // as an empty frame with the text inserted and the style applied to the whole story would.
    pm::Story& story = d->details->story;
    // Character attributes need characters to sit on: without text they are validated but not
    // stored. Paragraph attributes below apply either way.
    if (GetText()) {
      pm::CharAttributes chars;
      if (attrs) ApplyCharAttributes(*attrs, &chars);
      story.text = *GetText();
      // The story keeps one attribute entry per character, so the inserted run must be as long as
      // the text.
      story.attributes.Insert(0, size_t(story.text.Length()), chars);
    }
    if (attrs) ApplyParagraphAttributes(*attrs, &story);
    const UID uid = db->Create(std::move(d));
    SetOneResult(&Items(), db, uid);
    return kSuccess;
  }
};

class InsertTextCmd : public ICommand {
 public:
  using ICommand::ICommand;
  ErrorCode Do() override {
    const UIDList& items = *GetItemList();
    if (items.Length() != 1 || !IsTextFrame(items.GetRef(0)) || !GetText()) return kFailure;
    IDataBase* db = items.GetDataBase();
    const ObjectData* cur = db->Get(items[0]);
    const int32_t pos = GetTextPosition();
    // The position may equal the length, which appends. This is tested on the read-only object,
    // before Modify is called.
    if (pos < 0 || pos > cur->details->story.text.Length()) return kFailure;
    ObjectData* d = db->Modify(items[0]);
    pm::Story& s = d->details->story;
    // Inserted text takes the attributes of the character before it (or after it at the start).
    pm::CharAttributes attrs;
    // Position 3 takes the attributes at index 2, and position 0 those at index 0. An empty story
    // has none to copy, so the text gets default attributes.
    if (!s.attributes.empty()) attrs = s.attributes[size_t(pos > 0 ? pos - 1 : 0)];
    // Text and attributes are inserted at the same position with the same length; doing only one
    // would shift styles against characters.
    s.text.Insert(*GetText(), pos);
    s.attributes.Insert(size_t(pos), size_t(GetText()->Length()), attrs);
    return kSuccess;
  }
};

class ApplyTextAttributesCmd : public ICommand {
 public:
  using ICommand::ICommand;
  ErrorCode Do() override {
    const UIDList& items = *GetItemList();
    const AttributeBossListPtr& attrs = GetAttributes();
    if (!attrs || !AllItemsAre(items, IsTextFrame)) return kFailure;
    IDataBase* db = items.GetDataBase();
    if (!TextAttributesValid(db, *attrs)) return kFailure;
    for (UID uid : items.UIDs()) {
      ObjectData* d = db->Modify(uid);
      pm::Story& s = d->details->story;
      const int32_t n = s.text.Length();
      int32_t start = GetRangeStart(), end = GetRangeEnd();
      // Two negative ends stand for the whole story. The range is worked out anew for each frame
      // because the text lengths differ.
      if (start < 0 && end < 0) start = 0, end = n;
      // For 10 characters, 4..50 becomes 4..10, -1..5 becomes 0..5, and 8..3 becomes the empty
      // range 8..8. Clamping `end` from `start` keeps the range from running backwards.
      start = std::clamp(start, 0, n);
      end = std::clamp(end, start, n);
      s.attributes.Update(size_t(start), size_t(end),
                          [&attrs](pm::CharAttributes& c) { ApplyCharAttributes(*attrs, &c); });
      // Runs even when the character range is empty.
      ApplyParagraphAttributes(*attrs, &s);
    }
    return kSuccess;
  }
};

// Replaces one text frame by a spline for each glyph that has an outline. A frame that yields
// none, such as one holding only spaces, is still deleted, and the command succeeds with an empty
// list.
class CreateOutlinesCmd : public ICommand {
 public:
  using ICommand::ICommand;
  ErrorCode Do() override {
    const UIDList& items = *GetItemList();
    if (items.Length() != 1 || !IsTextFrame(items.GetRef(0))) return kFailure;
    IDataBase* db = items.GetDataBase();
    // A copy, because it is read after new objects are created and its uid and parent are still
    // needed while the frame is being removed.
    const ObjectData frame = *db->Get(items[0]);
    IDocument* doc = db->GetDocument();
    UIDList made(db);
    for (const pm::PlacedLine& line : pm::LayoutFrameText(frame)) {
      for (const pm::PlacedGlyph& g : line.glyphs) {
        IFontInstancePtr inst = GetFontMgr()->QueryFontInstance(g.font, g.size);
        if (!inst) continue;
        std::vector<pm::Contour> contours = inst->GetGlyphOutline(g.glyph);
        if (contours.empty()) continue;
        // Glyph space -> frame space -> parent space.
        const PMMatrix m =
            PMMatrix(g.x_scale, 0, 0, 1, g.origin.x, g.origin.y).Then(frame.inner_to_parent);
        // Anchors and both handles must pass through the same matrix or the curves change shape.
        // With x_scale 0.5, origin (100, 200) and an identity frame transform, the glyph point
        // (10, -8) lands on (105, 192).
        for (pm::Contour& c : contours)
          for (PMPathPoint& p : c.points) {
            m.TransformPoint(&p.anchor);
            m.TransformPoint(&p.left);
            m.TransformPoint(&p.right);
          }
        ObjectData d;
        d.kind = ItemKind::kSpline;
        d.parent = frame.parent;
        d.shape.Assign(std::move(contours));
        // With the non-zero rule, overlapping contours that run the same way stay filled instead
        // of cutting a hole where they cross.
        d.fill_rule = pm::FillRule::kNonZero;
        d.graphic.stroke_weight = 0;
        d.graphic.stroke_swatch = doc->GetNoneSwatch().GetUID();
        // Text without a colour of its own is outlined in Black. The stroke stays off, so the
        // glyphs do not grow heavier.
        d.graphic.fill_swatch = g.fill_swatch != kInvalidUID ? g.fill_swatch : doc->GetBlackSwatch().GetUID();
        d.details->names->outline_of = pm::CodePointToUTF8(g.code_point);
        made.Append(db->Create(std::move(d)));
      }
    }
    // The outlines take the frame's place in the stacking order.
    const UID frame_uid = frame.uid;
    std::vector<UID> members;
    // Expects the outlines at the end of the parent's children, in the order of `made`. The count
    // of 1 ends the search as soon as the frame is found.
    SpliceInPlaceOfMembers(db->Modify(frame.parent)->children.Edit(), std::span<const UID>(made.UIDs()), 1,
                           [frame_uid](UID uid) { return uid == frame_uid; }, &members);
    // The frame is out of its parent's children already: unlinked first, its deletion does not
    // search them again.
    db->Modify(frame.uid)->parent = kInvalidUID;
    db->Delete(frame.uid);
    // `items` refers to this same list, so the frame's uid is replaced only after the deletion.
    Items() = made;
    return kSuccess;
  }
};

class DeleteCmd : public ICommand {
 public:
  using ICommand::ICommand;
  ErrorCode Do() override {
    const UIDList& items = *GetItemList();
    // One item that is not a page item fails the command before anything is deleted.
    if (!AllItemsAre(items, pm::IsPageItem)) return kFailure;
    IDataBase* db = items.GetDataBase();
    for (UID uid : items.UIDs()) db->Delete(uid);
    // Leaves an empty list bound to the database, so no uid of a deleted item is handed back.
    Items() = UIDList(db);
    return kSuccess;
  }
};

class NewPageCmd : public ICommand {
 public:
  using ICommand::ICommand;
  ErrorCode Do() override {
    IDataBase* db = GetParent().GetDataBase();
    // Pages go directly under the database's root object; another parent is refused. The null test
    // on db has to come first.
    if (!db || GetParent().GetUID() != db->GetRootUID() || !db->GetDocument()) return kFailure;
    SetOneResult(&Items(), db, db->Create(pm::NewPageData(db->GetDocument())));
    return kSuccess;
  }
};

// The transaction name used when the command carries none of its own. An id not listed gives an
// empty name rather than an error.
const char* CommandName(ClassID id) {
  switch (id) {
    case kNewSplineCmdBoss: return "New Path";
    case kApplyAttributesCmdBoss: return "Apply Attributes";
    case kGroupCmdBoss: return "Group";
    case kScaleItemsCmdBoss: return "Scale";
    case kNewTextFrameCmdBoss: return "New Text Frame";
    case kInsertTextCmdBoss: return "Insert Text";
    case kApplyTextAttributesCmdBoss: return "Apply Text Attributes";
    case kCreateOutlinesCmdBoss: return "Create Outlines";
    case kDeleteCmdBoss: return "Delete";
    case kNewSplinesCmdBoss: return "New Paths";
    case kNewPageCmdBoss: return "New Page";
    default: return "";
  }
}

}  // namespace

namespace CmdUtils {

// An unknown id gives a null pointer, which ProcessCommand turns into kFailure; code that sets
// parameters first must pass a listed id. The id is handed to the command so that CommandName can
// find it later, and a new command therefore needs an entry in both switches.
ICommandPtr CreateCommand(ClassID id) {
  switch (id) {
    case kNewSplineCmdBoss: return boost::make_shared<NewSplineCmd>(id);
    case kApplyAttributesCmdBoss: return boost::make_shared<ApplyAttributesCmd>(id);
    case kGroupCmdBoss: return boost::make_shared<GroupCmd>(id);
    case kScaleItemsCmdBoss: return boost::make_shared<ScaleItemsCmd>(id);
    case kNewTextFrameCmdBoss: return boost::make_shared<NewTextFrameCmd>(id);
    case kInsertTextCmdBoss: return boost::make_shared<InsertTextCmd>(id);
    case kApplyTextAttributesCmdBoss: return boost::make_shared<ApplyTextAttributesCmd>(id);
    case kCreateOutlinesCmdBoss: return boost::make_shared<CreateOutlinesCmd>(id);
    case kDeleteCmdBoss: return boost::make_shared<DeleteCmd>(id);
    case kNewSplinesCmdBoss: return boost::make_shared<NewSplinesCmd>(id);
    case kNewPageCmdBoss: return boost::make_shared<NewPageCmd>(id);
    default: return {};
  }
}

ErrorCode ProcessCommand(ICommand* command) {
  if (!command) return kFailure;
  IDataBase* db = command->GetTargetDataBase();
  if (!db) return kFailure;
  // Within an open sequence the command gets no transaction of its own, so a failure is only
  // returned here and nothing is rolled back at this point.
  if (pm::JoinOpenSequence(db)) return command->Do();
  db->BeginTransaction(command->GetName().empty() ? CommandName(command->GetClassID()) : command->GetName());
  const ErrorCode status = command->Do();
  // Do() may fail after it has begun to change objects; aborting discards those changes, while
  // success commits them as one step.
  if (status == kSuccess)
    db->EndTransaction();
  else
    db->AbortTransaction();
  return status;
}

ErrorCode ProcessCommand(const ICommandPtr& command) { return ProcessCommand(command.get()); }

}  // namespace CmdUtils

// ---------------------------------------------------------------------------------------------
// One-call forms

namespace pm {

namespace {
// Returns a null reference both when the command fails and when it succeeds without a result.
UIDRef FirstResult(const ICommandPtr& cmd) {
  if (CmdUtils::ProcessCommand(cmd) != kSuccess || cmd->GetItemList()->IsEmpty()) return UIDRef::gNull;
  return cmd->GetItemList()->GetRef(0);
}
}  // namespace

UIDRef NewSpline(const UIDRef& parent, const std::vector<Contour>& contours) {
  ICommandPtr cmd = CmdUtils::CreateCommand(kNewSplineCmdBoss);
  cmd->SetParent(parent);
  cmd->SetContours(contours);
  return FirstResult(cmd);
}

UIDRef NewPath(const UIDRef& parent, const PMPathPointList& points, bool closed) {
  return NewSpline(parent, {Contour{points, closed}});
}

// The four corners go round in order and the path is closed, so the edge from left-bottom back to
// left-top needs no fifth point.
UIDRef NewRectangle(const UIDRef& parent, const PMRect& r) {
  return NewPath(parent,
                 {PMPathPoint(PMPoint(r.left, r.top)), PMPathPoint(PMPoint(r.right, r.top)),
                  PMPathPoint(PMPoint(r.right, r.bottom)), PMPathPoint(PMPoint(r.left, r.bottom))},
                 true);
}

// Sets stroke weight, stroke and fill together, so one bad swatch leaves the item's paint
// unchanged. Only the swatches' uids are passed on, so they must belong to the item's own
// document.
ErrorCode ApplyPaint(const UIDRef& item, PMReal stroke_weight, const UIDRef& stroke_swatch, const UIDRef& fill_swatch) {
  auto attrs = boost::make_shared<AttributeBossList>();
  attrs->ApplyReal(kGraphicStyleStrokeWeightAttrBoss, stroke_weight);
  attrs->ApplyUID(kGraphicStyleStrokeRenderingAttrBoss, stroke_swatch.GetUID());
  attrs->ApplyUID(kGraphicStyleFillRenderingAttrBoss, fill_swatch.GetUID());
  ICommandPtr cmd = CmdUtils::CreateCommand(kApplyAttributesCmdBoss);
  cmd->SetItemList(UIDList(item));
  cmd->SetAttributes(attrs);
  return CmdUtils::ProcessCommand(cmd);
}

UIDRef Group(const UIDList& items) {
  ICommandPtr cmd = CmdUtils::CreateCommand(kGroupCmdBoss);
  cmd->SetItemList(items);
  return FirstResult(cmd);
}

// `about` is in the coordinates of the item's parent, as ScaleItemsCmd applies it.
ErrorCode Scale(const UIDRef& item, const PMPoint& about, PMReal x_factor, PMReal y_factor) {
  ICommandPtr cmd = CmdUtils::CreateCommand(kScaleItemsCmdBoss);
  cmd->SetItemList(UIDList(item));
  cmd->SetScale(about, x_factor, y_factor);
  return CmdUtils::ProcessCommand(cmd);
}

UIDRef NewTextFrame(const UIDRef& parent, const PMPoint& a, const PMPoint& b) {
  // The corners are given in the parent's coordinates but the command expects pasteboard ones.
  // Copies are converted because the transform works in place.
  PMPoint pa = a, pb = b;
  TransformParentPointToPasteboard(parent, &pa);
  TransformParentPointToPasteboard(parent, &pb);
  ICommandPtr cmd = CmdUtils::CreateCommand(kNewTextFrameCmdBoss);
  cmd->SetParent(parent);
  cmd->SetCorners(pa, pb);
  return FirstResult(cmd);
}

ErrorCode InsertText(const UIDRef& frame, int32_t position, const WideString& text) {
  ICommandPtr cmd = CmdUtils::CreateCommand(kInsertTextCmdBoss);
  cmd->SetItemList(UIDList(frame));
  cmd->SetText(boost::make_shared<WideString>(text), position);
  return CmdUtils::ProcessCommand(cmd);
}

ErrorCode ApplyTextAttributes(const UIDRef& frame, const AttributeBossListPtr& attributes) {
  ICommandPtr cmd = CmdUtils::CreateCommand(kApplyTextAttributesCmdBoss);
  cmd->SetItemList(UIDList(frame));
  cmd->SetAttributes(attributes);
  return CmdUtils::ProcessCommand(cmd);
}

UIDList CreateOutlines(const UIDRef& frame) {
  ICommandPtr cmd = CmdUtils::CreateCommand(kCreateOutlinesCmdBoss);
  cmd->SetItemList(UIDList(frame));
  // An empty list can mean failure or a frame without outlines; callers that must tell them apart
  // need the command's status.
  if (CmdUtils::ProcessCommand(cmd) != kSuccess) return UIDList(frame.GetDataBase());
  return *cmd->GetItemList();
}

ErrorCode DeleteItems(const UIDList& items) {
  ICommandPtr cmd = CmdUtils::CreateCommand(kDeleteCmdBoss);
  cmd->SetItemList(items);
  return CmdUtils::ProcessCommand(cmd);
}

}  // namespace pm
