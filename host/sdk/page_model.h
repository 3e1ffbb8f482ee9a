// The page model: a document is a database of objects (pages, layers, page items, swatches) named
// by UID. Page items live on layers; a layer's coordinates are the pasteboard's, on which the pages
// lie one below the other. Every change goes through a command (commands.h) so that it can be undone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "host/sdk/pm_geometry.h"
#include "host/sdk/uid.h"
#include "host/sdk/wide_string.h"

using ClassID = uint32_t;
using ErrorCode = int32_t;
constexpr ErrorCode kSuccess = 0;
constexpr ErrorCode kFailure = 1;

class IDocument;

namespace pm {

enum class ItemKind : uint8_t {
  kNone,
  kDocument,   // the root object of a database
  kPage,
  kLayer,
  kSpline,     // closed or open path of one or more contours; rectangles are four-corner splines
  kGroup,
  kTextFrame,
  kSwatch,
};

struct Contour {
  PMPathPointList points;
  bool closed = true;
  bool operator==(const Contour&) const = default;
};

// The contours of a spline. Most splines of a document are bars: one closed contour through the four
// corners (left, top), (right, top), (right, bottom), (left, bottom) without handles. Such a shape
// is kept as those four numbers, with no contour list on the heap; any other as its contours.
class SplineShape {
 public:
  SplineShape() = default;
  explicit SplineShape(const std::vector<Contour>& contours) { Assign(contours); }
  // Empty contours are dropped.
  void Assign(std::vector<Contour>&& contours);
  void Assign(const std::vector<Contour>& contours);
  // The shape of one contour (not empty).
  void Assign(const Contour& contour);
  // The four-corner form: *corners holds the corners as given, in the order above (left may lie
  // right of right, top below bottom).
  bool IsRectangle(PMRect* corners) const;
  // The contours, whichever form holds them.
  std::vector<Contour> Contours() const;
  size_t ContourCount() const;
  bool operator==(const SplineShape&) const = default;

 private:
  std::variant<std::vector<Contour>, PMRect> shape_;
};

enum class FillRule : uint8_t { kEvenOdd, kNonZero };

struct GraphicAttributes {
  PMReal stroke_weight = 1.0;
  UID stroke_swatch = kInvalidUID;  // kInvalidUID draws like the None swatch
  UID fill_swatch = kInvalidUID;
};

enum class ParagraphAlignment : uint8_t { kLeft = 0, kCenter = 1, kRight = 2 };

// Character attributes of one UTF-16 unit of a story.
struct CharAttributes {
  std::string font_family;  // empty: the host's default font
  std::string font_style;
  PMReal point_size = 12.0;
  PMReal x_scale = 1.0;      // horizontal scale, 1 = 100 %
  PMReal tracking = 0.0;     // thousandths of an em added after every character
  UID fill_swatch = kInvalidUID;  // kInvalidUID: Black
  bool operator==(const CharAttributes&) const = default;
};

// The character attributes of a story, one per code unit. A document holds tens of thousands of
// small stories whose units are all set alike, mostly in the same few styles: the attributes are
// shared, immutable records (a change makes a new one), and a story whose units all share one
// record keeps only that record and the count.
class CharAttributeList {
 public:
  using Shared = std::shared_ptr<const CharAttributes>;

  class const_iterator {
   public:
    using value_type = CharAttributes;
    using difference_type = std::ptrdiff_t;
    const_iterator() = default;
    const_iterator(const CharAttributeList* list, size_t i) : list_(list), i_(i) {}
    const CharAttributes& operator*() const { return (*list_)[i_]; }
    const CharAttributes* operator->() const { return &(*list_)[i_]; }
    const_iterator& operator++() { ++i_; return *this; }
    const_iterator operator++(int) { const_iterator was = *this; ++i_; return was; }
    bool operator==(const const_iterator& other) const { return i_ == other.i_; }

   private:
    const CharAttributeList* list_ = nullptr;
    size_t i_ = 0;
  };

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const CharAttributes& operator[](size_t i) const;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count_}; }

  // `count` units of `value` before unit `position`.
  void Insert(size_t position, size_t count, const CharAttributes& value);
  // Units [start, end) become what `change` makes of a copy of each.
  template <typename Change>
  void Update(size_t start, size_t end, Change change) {
    if (start >= end) return;
    if (units_.empty() && start == 0 && end == count_) {
      CharAttributes value = *uniform_;
      change(value);
      SetUniform(value);
      return;
    }
    Spread();
    for (size_t i = start; i < end; ++i) {
      CharAttributes value = *units_[i];
      change(value);
      units_[i] = Share(value);
    }
    Gather();
  }
  // A shared record equal to `value`: the same record as the last one asked for when equal.
  static Shared Share(const CharAttributes& value);

 private:
  void SetUniform(const CharAttributes& value) { uniform_ = Share(value); }
  void Spread();  // one record per unit
  void Gather();  // back to one record when all units share it

  size_t count_ = 0;
  Shared uniform_;              // every unit's record while units_ is empty
  std::vector<Shared> units_;   // one per unit once they differ
};

// Further paragraph attributes by class, kept as given. Stories carry one or two: the first one
// lies in the record itself, the others in a list.
class ParagraphSettings {
 public:
  PMReal& operator[](ClassID id);
  const PMReal& at(ClassID id) const;  // std::out_of_range when absent
  size_t count(ClassID id) const { return Find(id) != nullptr ? 1 : 0; }
  size_t size() const { return (has_first_ ? 1 : 0) + more_.size(); }

 private:
  const PMReal* Find(ClassID id) const;
  bool has_first_ = false;
  std::pair<ClassID, PMReal> first_{};
  std::vector<std::pair<ClassID, PMReal>> more_;
};

struct Story {
  WideString text;
  CharAttributeList attributes;  // one per code unit of `text`
  ParagraphAlignment alignment = ParagraphAlignment::kLeft;
  ParagraphSettings paragraph_settings;  // further paragraph attributes, kept as given
};

struct Swatch {
  std::string name;
  bool is_none = false;
  PMReal grey = 0;  // 0 black .. 1 white
};

// A field that only some kinds of object use, kept on the heap and only once it is set: an object
// that never sets it carries one pointer. Reading an unset field gives the type's default value;
// writing through a non-const object makes the field. Copies are deep, as for a plain member.
template <typename T>
class KindField {
 public:
  KindField() = default;
  KindField(const KindField& other) : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
  KindField(KindField&&) noexcept = default;
  KindField& operator=(const KindField& other) {
    if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
    return *this;
  }
  KindField& operator=(KindField&&) noexcept = default;
  KindField& operator=(T value) {
    value_ = std::make_unique<T>(std::move(value));
    return *this;
  }
  bool IsSet() const { return value_ != nullptr; }
  const T& operator*() const { return value_ ? *value_ : Default(); }
  const T* operator->() const { return &**this; }
  T& operator*() {
    if (!value_) value_ = std::make_unique<T>();
    return *value_;
  }
  T* operator->() { return &**this; }

 private:
  static const T& Default() {
    static const T value{};
    return value;
  }
  std::unique_ptr<T> value_;
};

// An item's transformation from its inner coordinates to its parent's. Nearly every item keeps
// the identity, which is held as no matrix at all; reading gives the matrix either way.
class ItemMatrix {
 public:
  ItemMatrix() = default;
  explicit ItemMatrix(const PMMatrix& m) { *this = m; }
  ItemMatrix(const ItemMatrix& other) { *this = other.Get(); }
  ItemMatrix(ItemMatrix&&) noexcept = default;
  ItemMatrix& operator=(const ItemMatrix& other) {
    if (this != &other) *this = other.Get();
    return *this;
  }
  ItemMatrix& operator=(ItemMatrix&&) noexcept = default;
  ItemMatrix& operator=(const PMMatrix& m) {
    if (m == PMMatrix())
      matrix_.reset();
    else if (matrix_)
      *matrix_ = m;
    else
      matrix_ = std::make_unique<PMMatrix>(m);
    return *this;
  }
  const PMMatrix& Get() const { return matrix_ ? *matrix_ : Identity(); }
  operator const PMMatrix&() const { return Get(); }
  // The identity followed by `next` is `next`: no product for the items that keep it.
  PMMatrix Then(const PMMatrix& next) const { return matrix_ ? matrix_->Then(next) : next; }
  bool IsIdentity() const { return matrix_ == nullptr; }
  template <typename T>
  auto Transform(const T& value) const {
    return Get().Transform(value);
  }

 private:
  static const PMMatrix& Identity() {
    static const PMMatrix identity{};
    return identity;
  }
  std::unique_ptr<PMMatrix> matrix_;
};

// The children of an object, front-most last. Most objects of a document are splines and text
// frames, which have none: the list lies on the heap once it holds a child, and an object without
// children carries one pointer. Copies are deep, as for a plain vector.
class ChildList {
 public:
  ChildList() = default;
  ChildList(const ChildList& other) { *this = other; }
  ChildList(ChildList&&) noexcept = default;
  ChildList& operator=(const ChildList& other) {
    if (this != &other) list_ = other.empty() ? nullptr : std::make_unique<std::vector<UID>>(*other.list_);
    return *this;
  }
  ChildList& operator=(ChildList&&) noexcept = default;
  const UID* begin() const { return list_ ? list_->data() : nullptr; }
  const UID* end() const { return list_ ? list_->data() + list_->size() : nullptr; }
  size_t size() const { return list_ ? list_->size() : 0; }
  bool empty() const { return size() == 0; }
  void push_back(UID uid) { Edit().push_back(uid); }
  // The list to change in place, made when there is none.
  std::vector<UID>& Edit() {
    if (!list_) list_ = std::make_unique<std::vector<UID>>();
    return *list_;
  }

 private:
  std::unique_ptr<std::vector<UID>> list_;
};

// What only pages, layers, swatches and outlines use: a text frame, of which a document holds tens
// of thousands, carries one pointer for them.
struct KindNames {
  std::string name;  // page, layer and swatch names
  // kSpline made from a text frame's outlines: the text it showed (UTF-8), for readers of the
  // output that look for it.
  std::string outline_of;
  // kSwatch
  Swatch swatch;
};

// What only some kinds of object use: pages, layers, swatches, text frames and outlines.
struct KindDetails {
  // kPage: bounds in inner coordinates; kTextFrame: the frame in inner coordinates.
  PMRect bounds;
  // kTextFrame
  Story story;
  KindField<KindNames> names;

  // From the page model's pool of records (host/model/record_pool.cpp).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
};

// One object of the database. Only the fields of its kind mean anything. A document holds hundreds
// of thousands of page items, most of them splines: what only pages, layers, swatches, text frames
// and outlines need lies in one KindField, so that a spline or a group stays small.
struct ObjectData {
  UID uid = kInvalidUID;
  ItemKind kind = ItemKind::kNone;
  FillRule fill_rule = FillRule::kEvenOdd;  // kSpline; here, beside the kind, where it takes no room
  UID parent = kInvalidUID;
  // kSpline
  GraphicAttributes graphic;
  ChildList children;
  ItemMatrix inner_to_parent;
  // kSpline
  SplineShape shape;
  KindField<KindDetails> details;

  // From the page model's pool of records (host/model/record_pool.cpp): a document holds hundreds
  // of thousands.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  // `count` new objects, each as `new ObjectData()` makes it, into out[0..count): a command that
  // makes many at once takes their records from the pool together.
  static void NewObjects(std::size_t count, std::unique_ptr<ObjectData>* out);
};

}  // namespace pm

// One document's object store, with its undo history.
class IDataBase {
 public:
  explicit IDataBase(IDocument* document);
  ~IDataBase();
  IDataBase(const IDataBase&) = delete;
  IDataBase& operator=(const IDataBase&) = delete;

  IDocument* GetDocument() const { return document_; }
  UID GetRootUID() const { return root_; }
  bool IsValidUID(UID uid) const { return uid < objects_.size() && objects_[uid] != nullptr; }
  // Read access; nullptr for an unknown UID.
  const pm::ObjectData* Get(UID uid) const { return uid < objects_.size() ? objects_[uid].get() : nullptr; }
  std::vector<UID> AllUIDs() const;

  // --- changes (commands only): every change is journalled into the open transaction ---
  UID Create(pm::ObjectData data);   // assigns the UID and links it into its parent's children
  UID Create(std::unique_ptr<pm::ObjectData> data);  // the same for an object made on the heap
  pm::ObjectData* Modify(UID uid);   // nullptr for an unknown UID
  void Delete(UID uid);              // with its children, unlinked from its parent

  // --- undo history: one step per transaction that changed something ---
  // Changes whenever the objects directly under the root (pages, layers, swatches) may have
  // changed: one of them made or deleted, or a step undone, redone or aborted.
  uint64_t StructureVersion() const { return structure_version_; }

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  int32_t UndoStepCount() const { return int32_t(undo_.size()); }
  std::string UndoStepName() const;  // of the step Undo would revert
  bool Undo();
  bool Redo();

  // Transactions nest; only the outermost one becomes an undo step. Abort reverts the outermost
  // transaction's changes and records nothing.
  void BeginTransaction(const std::string& name);
  void SetTransactionName(const std::string& name);
  void EndTransaction();
  void AbortTransaction();
  bool InTransaction() const { return depth_ > 0; }

 private:
  // One object's state on the other side of a step: null when it does not exist there. Undo and
  // redo swap these with the current states, so a step holds whichever side is not current.
  struct State {
    UID uid;
    std::unique_ptr<pm::ObjectData> data;
  };
  // The objects a step made are the UIDs [made_first, made_end): while the step is done they lie
  // in the store and the step holds nothing for them (a batch makes hundreds of thousands); once
  // undone they lie in `made`, by UID from made_first (null for those made and deleted again).
  struct Step {
    std::string name;
    std::vector<State> states;  // the objects that existed before it
    UID made_first = kInvalidUID;
    UID made_end = kInvalidUID;
    std::vector<std::unique_ptr<pm::ObjectData>> made;
  };
  // Keeps the state before the open transaction of an object it changes. Outside a transaction
  // (document set-up) changes are not undoable; objects the transaction made did not exist before
  // it; every new item journals its parent, so the last object journalled needs no second look.
  void Journal(UID uid) {
    if (depth_ > 0 && uid < open_first_uid_ && uid != open_last_journalled_) KeepStateBefore(uid);
  }
  void KeepStateBefore(UID uid);
  void SwapStates(Step* step);
  std::unique_ptr<pm::ObjectData>* Slot(UID uid) {
    return uid < objects_.size() && objects_[uid] ? &objects_[uid] : nullptr;
  }

  IDocument* document_;
  // Indexed by UID: UIDs are handed out in order and never reused, so the store is a flat table;
  // null for UIDs whose object is gone.
  std::vector<std::unique_ptr<pm::ObjectData>> objects_;
  UID next_uid_ = 1;
  UID root_ = kInvalidUID;
  uint64_t structure_version_ = 0;
  int depth_ = 0;
  // The open transaction: the states before it of the objects it changed that existed when it
  // began, and the first UID it handed out (every object from there on is its own creation).
  std::string open_name_;
  std::unordered_map<UID, std::unique_ptr<pm::ObjectData>> open_before_;
  UID open_first_uid_ = 1;
  UID open_last_journalled_ = kInvalidUID;
  std::vector<Step> undo_;
  std::vector<Step> redo_;
};

IDataBase* GetDataBase(const IDocument* document);

// A document: pages of one size stacked on the pasteboard, layers, swatches and a selection. The
// pages are objects of the database like any other: a command that adds one (kNewPageCmdBoss) is
// undone with the step it belongs to.
class IDocument {
 public:
  // Page size in points; `page_count` pages and one layer named "Layer 1".
  IDocument(const std::string& name, PMReal page_width, PMReal page_height, int page_count = 1);
  ~IDocument();
  IDocument(const IDocument&) = delete;
  IDocument& operator=(const IDocument&) = delete;

  IDataBase* GetDataBase() const { return db_.get(); }
  const std::string& GetName() const { return name_; }
  PMReal PageWidth() const { return page_width_; }
  PMReal PageHeight() const { return page_height_; }

  int32_t PageCount() const { return int32_t(Pages().size()); }
  UIDRef GetPage(int32_t index) const;
  // The page's bounds on the pasteboard.
  PMRect PageBoundsOnPasteboard(int32_t index) const;
  // The index of the page whose bounds hold `point` (pasteboard), or -1.
  int32_t PageIndexAt(const PMPoint& point) const;
  // Where the page after the last one lies on the pasteboard (the pages keep a fixed gap).
  PMMatrix NextPagePosition() const;

  int32_t LayerCount() const { return int32_t(layers_.size()); }
  UIDRef GetLayer(int32_t index) const;

  // The swatches every document has.
  UIDRef GetBlackSwatch() const;
  UIDRef GetNoneSwatch() const;
  UIDRef GetPaperSwatch() const;
  UIDRef FindSwatch(const std::string& name) const;

  // Layout view state (not part of the undo history).
  UIDRef GetActiveLayer() const;
  void SetActiveLayer(const UIDRef& layer);
  int32_t GetCurrentPage() const { return current_page_; }
  void SetCurrentPage(int32_t index);
  // Selection: page items in selection order. Items that no longer exist are dropped when read.
  UIDList GetSelection() const;
  void SetSelection(const UIDList& items);
  void ClearSelection();

 private:
  std::string name_;
  PMReal page_width_, page_height_;
  std::unique_ptr<IDataBase> db_;
  // The pages in order, as the root's children of kind kPage, kept until the root's children change.
  const std::vector<UID>& Pages() const;
  mutable std::vector<UID> pages_;
  mutable uint64_t pages_version_ = ~uint64_t(0);
  std::vector<UID> layers_;
  UID black_ = kInvalidUID, none_ = kInvalidUID, paper_ = kInvalidUID;
  UID active_layer_ = kInvalidUID;
  int32_t current_page_ = 0;
  mutable UIDList selection_;
};

// --- queries on page items ---

// Inner coordinates to the coordinates of the item's parent.
PMMatrix InnerToParentMatrix(const UIDRef& item);
// Inner coordinates to pasteboard coordinates (all transforms up to the layer).
PMMatrix InnerToPasteboardMatrix(const UIDRef& item);
// Maps a point given in the coordinates of `parent`'s inner space (a layer, group or page item) to
// pasteboard coordinates.
void TransformParentPointToPasteboard(const UIDRef& parent, PMPoint* point);
void TransformPasteboardPointToParent(const UIDRef& parent, PMPoint* point);

namespace pm {

ItemKind KindOf(const UIDRef& ref);
bool IsPageItem(const UIDRef& ref);  // spline, group or text frame
// Bounds in the item's inner coordinates: path bounds (anchors and handles) of a spline, the frame
// of a text frame, the union of the children's bounds mapped into the group, the page's bounds.
PMRect InnerBounds(const UIDRef& item);
// Bounds in the parent's coordinates.
PMRect BoundsInParent(const UIDRef& item);
PMRect BoundsOnPasteboard(const UIDRef& item);
UIDRef ParentOf(const UIDRef& item);
UIDList ChildrenOf(const UIDRef& item);
// Page items of the document in painting order (back to front), layer by layer, depth first.
UIDList AllPageItems(const IDocument* document);
// The layer an item lies on, or gNull.
UIDRef LayerOf(const UIDRef& item);
const ObjectData* DataOf(const UIDRef& ref);
// A new page of the document's size for below its last page (not yet in the database).
ObjectData NewPageData(const IDocument* document);

}  // namespace pm
