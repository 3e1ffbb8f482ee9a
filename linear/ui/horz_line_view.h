// The separator line of the dialogs: an etched horizontal rule across the view.
#pragma once

#include "host/sdk/widgets.h"

namespace qm {

class QMKHorzLineControlView : public PanelView {
 public:
  // A grey line at the vertical centre and a white one a point below it, both over the width of
  // the frame and one point thick.
  void Draw(IViewPort* port, SysRgn region) override;
};

}  // namespace qm
