// The main dialog's preview: the current symbol (preview_symbol) scaled to fit the widget, on a
// white panel with a black border. It creates no page items and changes no data.
#pragma once

#include "common/host_ops.h"
#include "host/sdk/widgets.h"
#include "linear/encode/bar_symbol.h"

namespace qm {

// The drawing calls of the preview into a widget of frame `frame`: the panel, then (when the
// symbol has bars and both fonts can be had) the frames, bars, human-readable characters and
// option-text lines scaled into the frame inset by 5 points. Bars are drawn as encoded: no bar
// width adjustment and no joining.
HostPreviewPort DrawPreview(const PMRect& frame, const BarSymbol* symbol, const char* font_a, const char* font_b);

class QMKPrevPanelControlView : public PanelView {
 public:
  // Draws preview_symbol of the current settings with their two fonts.
  void Draw(IViewPort* port, SysRgn region) override;
};

}  // namespace qm
