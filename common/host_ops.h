// The host operations: the only way the system's code reaches the host application. Both
// plug-ins create page items, run commands, look up fonts, show progress and draw previews through
// these functions and nothing else.
//
// Geometry is in points, x to the right and y downwards, in the coordinates of the parent item
// (a layer or a group) under which an item is created. Failures are results: UIDRef::gNull, an
// empty list, a null font, or a non-zero ErrorCode; nothing throws and nothing is reported.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/sdk/host.h"
#include "host/sdk/widgets.h"

namespace qm {

// --- command sequence: everything between begin and end is one undoable step named `name` ---

// Opens a sequence named `name` ("Quillmark" or "Moirette-LT"). Never null.
ICommandSequence* HostBeginCommandSequence(const char* name);
// Ends a sequence opened by HostBeginCommandSequence; null is ignored.
void HostEndCommandSequence(ICommandSequence* sequence);

// --- document and placement ---

// The front document's database, or nullptr when no document is open.
IDataBase* HostFrontDocument();
// The area a run places into: entry 0 of the host's placement list for the front layout (the
// selection, else the current page), its bounds mapped into its parent's coordinates. False when
// the list is empty (or there is no front layout); `area` is then untouched.
bool HostPlacementArea(PMRect* area);
// The active layer of the front layout view, or UIDRef::gNull.
UIDRef HostActiveParent();

// --- pages of the front document (pasteboard coordinates, where the placement area lies) ---

// The bounds of the front document's page that holds `point`; false when no page does.
bool HostPageAt(const PMPoint& point, PMRect* page);
// The bounds of the page after the one holding `point`, made (of the same size, below the last
// page) when there is none, inside the open command sequence, so that undo takes it back with the
// rest of the step. False when no page holds the point or no page could be made.
bool HostNextPage(const PMPoint& point, PMRect* next);

// --- page items ---

// A closed four-corner spline (left-top, right-top, right-bottom, left-bottom), or gNull.
UIDRef HostNewRectangle(const UIDRef& parent, const PMRect& rect);
// A spline through the points in order, closed or open, or gNull.
UIDRef HostNewPath(const UIDRef& parent, const PMPathPointList& points, bool closed);

struct HostSwatchPair {
  UIDRef black;
  UIDRef none;
};
// The document's Black and None swatches (both gNull without a database).
HostSwatchPair HostSwatches(IDataBase* database);

// Stroke weight, stroke swatch and fill swatch, as HostApplyPaint applies them.
struct HostPaint {
  PMReal stroke_weight = 0;
  UIDRef stroke;
  UIDRef fill;
};
// HostNewRectangle and HostNewPath made with their paint in one command (the same item as made,
// then painted by HostApplyPaint); gNull when either would fail.
UIDRef HostNewRectangle(const UIDRef& parent, const PMRect& rect, const HostPaint& paint);
UIDRef HostNewPath(const UIDRef& parent, const PMPathPointList& points, bool closed, const HostPaint& paint);
// `count` rectangles made and painted alike in one command, each as HostNewRectangle(parent,
// rect, paint) makes it, in order; they are appended to `made`. Nothing is made on failure.
ErrorCode HostNewRectangles(const UIDRef& parent, const PMRect* rects, size_t count, const HostPaint& paint,
                            UIDList* made);

// One apply-attributes command: stroke weight, stroke swatch and fill swatch. `option1` and
// `option2` are kept for the callers' sake; every caller passes 0 and they change nothing.
ErrorCode HostApplyPaint(const UIDRef& item, PMReal stroke_weight, const UIDRef& stroke_swatch,
                         const UIDRef& fill_swatch, int option1 = 0, int option2 = 0);
// Groups page items of one parent; the group, or gNull (also for an empty list).
UIDRef HostGroup(const UIDList& items);
// Scales the item by `factor` in both directions about `about` (parent coordinates).
ErrorCode HostScale(const UIDRef& item, const PMPoint& about, PMReal factor);

// --- text frames ---

// A new, empty text frame spanned by two corners given in `parent`'s coordinates (mapped to the
// pasteboard here). Status 0 is success; on failure `frame` is gNull.
ErrorCode HostNewTextFrame(const UIDRef& parent, const PMPoint& corner_a, const PMPoint& corner_b, UIDRef* frame);
// Inserts the text at story position 0.
ErrorCode HostInsertText(const UIDRef& frame, const WideString& text);

enum HostAlignment : int { kAlignLeft = 1, kAlignCenter = 2, kAlignRight = 3 };
// Sets the whole story: point size, horizontal scale (1 = 100 %), tracking (thousandths of an em)
// and, when the host knows `font_name`, that font's family and style (else the frame keeps the
// host's default font); the paragraph gets `alignment` (HostAlignment) and the fixed paragraph
// setting every frame of the system carries.
ErrorCode HostApplyTextStyle(const UIDRef& frame, const char* font_name, PMReal size, PMReal x_scale,
                             PMReal tracking, int alignment);
struct HostTextStyle {
  const char* font_name = nullptr;
  PMReal size = 12;
  PMReal x_scale = 1;
  PMReal tracking = 0;
  int alignment = kAlignLeft;
};
// HostNewTextFrame, HostInsertText and HostApplyTextStyle in one command: the frame holds `text`
// set in `style`. Nothing is made when any of the three would fail.
ErrorCode HostNewTextFrame(const UIDRef& parent, const PMPoint& corner_a, const PMPoint& corner_b,
                           const WideString& text, const HostTextStyle& style, UIDRef* frame);
// Replaces the frame by its outlines; the outline items (empty when it failed or nothing had a shape).
UIDList HostCreateOutlines(const UIDRef& frame);

// --- symbol reports ---

// Tells the host that `group` is one placed symbol of `product` ("Quillmark", "Moirette-LT") of
// its symbology `type`, encoding `data` (code page 932, `length` bytes; null is empty). Called once
// per symbol group; changes nothing in the document and costs one test when nobody listens.
void HostReportSymbol(const UIDRef& group, const char* product, int type, const char* data, size_t length);
// Whether a report would be heard: a caller whose report needs work first asks here.
bool HostSymbolReportsWanted();

// --- fonts ---

// A font instance of `font_name` at size 10, or null when the host does not know the name.
IFontInstancePtr HostFindFont(const char* font_name);
// The host's default font name (the one to retry with).
std::string HostDefaultFontName();

// One face of the host's font list with both forms of its family and style names.
struct HostFontName {
  std::string name;  // the font name font settings hold
  std::string family[2];
  std::string style[2];
};
// Every face, family by family and face by face, in the font manager's order, then the font
// names the host sets in installed faces (its aliases) that resolve to a face.
std::vector<HostFontName> HostFontNames();
// The font name of the face with that family and style (either form of each; a face whose own
// names are these comes first) into `buffer`, NUL-terminated: 0, or -1 when no face has them or
// its name does not fit (`buffer` is then empty).
int HostFontNameOf(const char* family, const char* style, char* buffer, size_t buffer_size);

// --- progress bar ---

// A cancellable bar with an empty title over min .. max. Never null.
std::unique_ptr<RangeProgressBar> HostOpenProgress(int32_t min, int32_t max);
void HostSetProgress(RangeProgressBar* bar, int32_t position);
bool HostProgressCancelled(const RangeProgressBar* bar);

// --- preview drawing ---

// A widget's drawing context: the widget's frame (CControlView::GetBBox) and the drawing calls
// made into it, in order, for the host to play into the widget. Coordinates are the widget's,
// mapped by the current transform.
struct PreviewOp {
  enum Kind : uint8_t { kGrey, kFillRect, kStrokeRect, kFillPath, kTransform, kFont, kText, kSave, kRestore };
  Kind kind = kGrey;
  PMReal grey = 0;             // kGrey: 0 black .. 1 white; kStrokeRect: line weight
  PMRect rect;                 // kFillRect, kStrokeRect
  std::vector<pm::Contour> contours;  // kFillPath (even-odd)
  PMMatrix transform;          // kTransform: the new current transform
  std::string font_name;       // kFont
  PMReal size = 0;             // kFont
  PMPoint at;                  // kText: left end of the baseline
  WideString text;             // kText
};

struct HostPreviewPort {
  PMRect bbox;
  std::vector<PreviewOp> ops;
};

HostPreviewPort HostOpenPreviewPort(const PMRect& widget_bbox);
void PreviewSetGrey(HostPreviewPort& port, PMReal grey);
void PreviewFillRect(HostPreviewPort& port, const PMRect& rect);
void PreviewStrokeRect(HostPreviewPort& port, const PMRect& rect, PMReal weight);
void PreviewFillPath(HostPreviewPort& port, const std::vector<pm::Contour>& contours);
void PreviewSetTransform(HostPreviewPort& port, const PMMatrix& transform);
void PreviewSetFont(HostPreviewPort& port, const std::string& font_name, PMReal size);
void PreviewShowText(HostPreviewPort& port, const PMPoint& baseline_left, const WideString& text);
void PreviewSave(HostPreviewPort& port);
void PreviewRestore(HostPreviewPort& port);

// Plays the recorded calls into the graphics port of the view port the host handed to Draw, in
// order. A transform is applied on top of the widget's own; paths fill by the even-odd rule; a font
// the host does not know makes its texts draw nothing.
void HostDrawPreviewPort(IViewPort* view_port, const HostPreviewPort& port);

}  // namespace qm
