// The main dialog's preview: the current set (preview_set) scaled to fit the panel, its modules
// as black squares inside the quiet zones, the option text above and the data text below as the
// layout places them. It creates no page items and changes no settings.
#pragma once

#include "host/sdk/widgets.h"

namespace qm {

struct MoiretteSettings;

// Draws the panel of `frame` (white, a black outline) and, when `settings` holds a set with a
// symbol, the set scaled into the frame inset by 5 points. The first record's text-line tables
// are filled on the way.
void DrawQrPreview(IGraphicsPort& port, const PMRect& frame, MoiretteSettings* settings);

class MOIRPrevPanelControlView : public PanelView {
 public:
  // Draws preview_set of the current settings.
  void Draw(IViewPort* port, SysRgn region) override;
};

}  // namespace qm
