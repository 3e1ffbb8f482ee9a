// Widget views and their drawing: a view has a frame (GetBBox) and draws itself through the
// graphics port of the view port the host hands to Draw. The host draws a view into a grey raster
// (pm::DrawWidget), which is how previews are looked at outside a dialog.
#pragma once

#include <string>

#include "host/sdk/fonts.h"
#include "host/sdk/plugin.h"
#include "host/sdk/pm_geometry.h"
#include "host/sdk/render.h"
#include "host/sdk/wide_string.h"

using SysRgn = void*;

// PostScript-like drawing operators, in the view's coordinates (points, y downwards) mapped by
// the current transform. The initial state: grey 0, line width 1, no font, identity transform.
class IGraphicsPort {
 public:
  virtual ~IGraphicsPort() = default;
  virtual void gsave() = 0;
  virtual void grestore() = 0;
  virtual void setgray(PMReal grey) = 0;  // 0 black .. 1 white
  virtual void setlinewidth(PMReal width) = 0;
  virtual void concat(const PMMatrix& m) = 0;  // m first, then the current transform
  virtual void rectfill(const PMRect& r) = 0;
  virtual void rectstroke(const PMRect& r) = 0;
  virtual void newpath() = 0;
  virtual void moveto(PMReal x, PMReal y) = 0;
  virtual void lineto(PMReal x, PMReal y) = 0;
  virtual void curveto(PMReal x1, PMReal y1, PMReal x2, PMReal y2, PMReal x3, PMReal y3) = 0;
  virtual void closepath() = 0;
  virtual void fill() = 0;    // nonzero winding; clears the path
  virtual void eofill() = 0;  // even-odd; clears the path
  // The font for show; nullptr or a size of 0 makes show draw nothing.
  virtual void selectfont(const IPMFont* font, PMReal size) = 0;
  // Sets the text with the left end of its baseline at (x, y).
  virtual void show(PMReal x, PMReal y, const WideString& text) = 0;
};

class IViewPort {
 public:
  virtual ~IViewPort() = default;
  virtual IGraphicsPort* GetGraphicsPort() = 0;
};

class CControlView;

// The drawing context of one Draw call: the view port's graphics port and the view drawn.
class AGMGraphicsContext {
 public:
  AGMGraphicsContext(IViewPort* port, CControlView* view) : port_(port), view_(view) {}
  IGraphicsPort* GetGraphicsPort() const { return port_ ? port_->GetGraphicsPort() : nullptr; }
  IViewPort* GetViewPort() const { return port_; }
  CControlView* GetView() const { return view_; }

 private:
  IViewPort* port_;
  CControlView* view_;
};

// A view is an object the host creates by implementation ID (a dialog's panel views), so it
// answers IID_ICONTROLVIEW.
constexpr PMIID IID_ICONTROLVIEW = 0x313;

class CControlView : public IPMUnknown {
 public:
  IPMUnknown* QueryInterface(PMIID iid) override { return iid == IID_ICONTROLVIEW ? this : nullptr; }
  PMRect GetBBox() const { return bbox_; }
  void SetBBox(const PMRect& bbox) { bbox_ = bbox; }
  bool IsVisible() const { return visible_; }
  void Show(bool visible = true) { visible_ = visible; }
  // Asks the host to draw the view again (counted; the host draws on its next update).
  void Invalidate() { ++invalidations_; }
  int InvalidationCount() const { return invalidations_; }
  virtual void Draw(IViewPort* port, SysRgn region) {
    (void)port;
    (void)region;
  }

 private:
  PMRect bbox_;
  bool visible_ = true;
  int invalidations_ = 0;
};

// A panel: draws nothing of its own; widgets derive from it and draw in Draw.
class PanelView : public CControlView {};

namespace pm {
// Draws the view into a raster of its frame (white before drawing), `pixels_per_point` pixels per
// point, without anti-aliasing unless asked.
GreyRaster DrawWidget(CControlView* view, PMReal pixels_per_point, bool antialias = false);
// Writes what the view draws to a PNG (at `dpi`, anti-aliased) or SVG file, by the file's
// extension. false and a one-line `error` on failure.
bool WriteWidgetImage(CControlView* view, const std::string& path, PMReal dpi, std::string* error);
}  // namespace pm
