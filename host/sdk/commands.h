// Commands: every change of a document is a command, created with CmdUtils::CreateCommand and run
// with CmdUtils::ProcessCommand. A command processed outside a command sequence is one undo step of
// its own; all commands of one sequence together are one undo step, and a sequence that changed
// nothing leaves no step.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "host/sdk/page_model.h"

// Command classes. What each reads from the command and what it leaves in the item list:
enum : ClassID {
  // parent, contours (or one PMPathPointList and `closed`), optionally attributes (graphic
  // attributes below) -> item list: the new spline. Paint: stroke weight 1, stroke Black, fill None,
  // then what the attributes set (as if applied by kApplyAttributesCmdBoss).
  kNewSplineCmdBoss = 0x7f0001,
  // item list, attributes (graphic attributes below) -> the same item list.
  kApplyAttributesCmdBoss,
  // item list (at least one page item, all with the same parent) -> item list: the new group,
  // which takes the place of its front-most member in the parent.
  kGroupCmdBoss,
  // item list, reference point (parent coordinates), x and y factor -> the same list; each item is
  // scaled about the point.
  kScaleItemsCmdBoss,
  // parent, two corners in pasteboard coordinates, optionally a text and text attributes -> item
  // list: the new text frame, empty without a text; the text makes its story, the attributes style
  // the whole story (as kInsertTextCmdBoss at position 0 and kApplyTextAttributesCmdBoss would).
  kNewTextFrameCmdBoss,
  // item list (one text frame), text position, text -> the same list.
  kInsertTextCmdBoss,
  // item list (text frames), attributes (text attributes below), text range (whole story when the
  // range is -1, -1) -> the same list.
  kApplyTextAttributesCmdBoss,
  // item list (one text frame) -> item list: the outline splines, one per glyph with a shape, which
  // replace the frame in its parent; the frame is deleted.
  kCreateOutlinesCmdBoss,
  // item list -> empty list; the items and their children are deleted.
  kDeleteCmdBoss,
  // parent, contours, optionally attributes -> item list: one new spline per contour that is not
  // empty, in order, each as kNewSplineCmdBoss makes it of that contour alone. A symbol's bars
  // are one command, not one each.
  kNewSplinesCmdBoss,
  // parent (the document's root) -> item list: a new page of the document's page size below its
  // last page on the pasteboard.
  kNewPageCmdBoss,
};

// Attribute classes.
enum : ClassID {
  kGraphicStyleStrokeWeightAttrBoss = 0x7f0101,  // real: points
  kGraphicStyleStrokeRenderingAttrBoss,          // uid: stroke swatch
  kGraphicStyleFillRenderingAttrBoss,            // uid: fill swatch
  kTextAttrFontFamilyBoss,                       // text: family name
  kTextAttrFontStyleBoss,                        // text: style name
  kTextAttrFillColorBoss,                        // uid: swatch of the characters
  kTextAttrPointSizeBoss = 6915,                 // real: points
  kTextAttrXGlyphScaleBoss = 6918,               // real: 1 = 100 %
  kTextAttrTrackKernBoss = 6923,                 // real: thousandths of an em
  kTextAttrParagraphSettingBoss = 6924,          // real: kept with the paragraph, not interpreted
  kTextAttrAlignmentBoss = 7038,                 // integer: 0 left, 1 centre, 2 right
};

struct Attribute {
  ClassID class_id = 0;
  PMReal real = 0;
  int32_t integer = 0;
  UID uid = kInvalidUID;
  std::string text;
};

class AttributeBossList {
 public:
  // Sets the attribute of that class, replacing an earlier one.
  void ApplyAttribute(const Attribute& attribute);
  void ApplyReal(ClassID class_id, PMReal value);
  void ApplyInteger(ClassID class_id, int32_t value);
  void ApplyUID(ClassID class_id, UID value);
  void ApplyText(ClassID class_id, const std::string& value);
  int32_t CountBosses() const { return int32_t(attributes_.size()); }
  const Attribute& GetBoss(int32_t i) const { return attributes_.at(size_t(i)); }
  const Attribute* QueryByClassID(ClassID class_id) const;  // nullptr when absent

 private:
  std::vector<Attribute> attributes_;
};

using AttributeBossListPtr = boost::shared_ptr<AttributeBossList>;

class ICommand {
 public:
  explicit ICommand(ClassID class_id) : class_id_(class_id) {}
  virtual ~ICommand() = default;
  ICommand(const ICommand&) = delete;
  ICommand& operator=(const ICommand&) = delete;

  ClassID GetClassID() const { return class_id_; }
  // Name of the undo step when the command runs outside a command sequence.
  void SetName(const PMString& name) { name_ = name; }
  const PMString& GetName() const { return name_; }

  void SetItemList(const UIDList& items) { items_ = items; }
  const UIDList* GetItemList() const { return &items_; }
  void SetParent(const UIDRef& parent) { parent_ = parent; }
  const UIDRef& GetParent() const { return parent_; }
  void SetContours(const std::vector<pm::Contour>& contours) { contours_ = contours; }
  void SetPath(const PMPathPointList& points, bool closed) { contours_ = {pm::Contour{points, closed}}; }
  const std::vector<pm::Contour>& GetContours() const { return contours_; }
  void SetCorners(const PMPoint& a, const PMPoint& b) { corner_a_ = a; corner_b_ = b; }
  PMPoint GetCornerA() const { return corner_a_; }
  PMPoint GetCornerB() const { return corner_b_; }
  void SetAttributes(const AttributeBossListPtr& attributes) { attributes_ = attributes; }
  const AttributeBossListPtr& GetAttributes() const { return attributes_; }
  void SetText(const WideStringPtr& text, int32_t position) { text_ = text; position_ = position; }
  const WideStringPtr& GetText() const { return text_; }
  int32_t GetTextPosition() const { return position_; }
  void SetTextRange(int32_t start, int32_t end) { range_start_ = start; range_end_ = end; }
  int32_t GetRangeStart() const { return range_start_; }
  int32_t GetRangeEnd() const { return range_end_; }
  void SetScale(const PMPoint& about, PMReal x_factor, PMReal y_factor) {
    about_ = about; x_factor_ = x_factor; y_factor_ = y_factor;
  }
  PMPoint GetReferencePoint() const { return about_; }
  PMReal GetXFactor() const { return x_factor_; }
  PMReal GetYFactor() const { return y_factor_; }

  // The database the command changes: the parent's, else the item list's.
  IDataBase* GetTargetDataBase() const;
  // Runs the command. A command that fails changes nothing.
  virtual ErrorCode Do() = 0;

 protected:
  UIDList& Items() { return items_; }

 private:
  ClassID class_id_;
  PMString name_;
  UIDList items_;
  UIDRef parent_;
  std::vector<pm::Contour> contours_;
  PMPoint corner_a_, corner_b_;
  AttributeBossListPtr attributes_;
  WideStringPtr text_;
  int32_t position_ = 0;
  int32_t range_start_ = -1, range_end_ = -1;
  PMPoint about_;
  PMReal x_factor_ = 1, y_factor_ = 1;
};

using ICommandPtr = boost::shared_ptr<ICommand>;

class ICommandSequence {
 public:
  void SetName(const PMString& name) { name_ = name; }
  const PMString& GetName() const { return name_; }

 private:
  PMString name_;
};

namespace CmdUtils {
// A new command of the class, or an empty pointer for an unknown class.
ICommandPtr CreateCommand(ClassID command_class);
// kFailure for an empty command or one without a database.
ErrorCode ProcessCommand(const ICommandPtr& command);
ErrorCode ProcessCommand(ICommand* command);
// Sequences nest; the outermost one makes the undo step (named after the outermost sequence).
ICommandSequence* BeginCommandSequence();
ErrorCode EndCommandSequence(ICommandSequence* sequence);
// Ends the sequence and reverts what its commands did.
ErrorCode AbortCommandSequence(ICommandSequence* sequence);
}  // namespace CmdUtils

// One-call forms of the commands above, for host code and tests. Each processes one command and
// returns its result (gNull, or an empty list, when the command failed).
namespace pm {
UIDRef NewSpline(const UIDRef& parent, const std::vector<Contour>& contours);
UIDRef NewPath(const UIDRef& parent, const PMPathPointList& points, bool closed);
// A closed four-corner spline: left-top, right-top, right-bottom, left-bottom.
UIDRef NewRectangle(const UIDRef& parent, const PMRect& rect);
ErrorCode ApplyPaint(const UIDRef& item, PMReal stroke_weight, const UIDRef& stroke_swatch,
                     const UIDRef& fill_swatch);
UIDRef Group(const UIDList& items);
ErrorCode Scale(const UIDRef& item, const PMPoint& about, PMReal x_factor, PMReal y_factor);
// Corners in the parent's coordinates (mapped to the pasteboard here).
UIDRef NewTextFrame(const UIDRef& parent, const PMPoint& a, const PMPoint& b);
ErrorCode InsertText(const UIDRef& frame, int32_t position, const WideString& text);
ErrorCode ApplyTextAttributes(const UIDRef& frame, const AttributeBossListPtr& attributes);
UIDList CreateOutlines(const UIDRef& frame);
ErrorCode DeleteItems(const UIDList& items);
}  // namespace pm
