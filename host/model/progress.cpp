#include "host/sdk/progress.h"

namespace {
pm::ProgressObserver* g_observer = nullptr;
int32_t g_cancel_after = -1;
int32_t g_opened = 0;
}  // namespace

BaseProgressBar::BaseProgressBar(const PMString& title, int32_t min, int32_t max, bool cancellable)
    : title_(title), min_(min), max_(max), cancellable_(cancellable), position_(min) {
  ++g_opened;
  if (g_observer) g_observer->Begin(title_, min_, max_, cancellable_);
}

BaseProgressBar::~BaseProgressBar() {
  if (g_observer) g_observer->End();
}

void BaseProgressBar::SetPosition(int32_t position) {
  position_ = position;
  ++positions_set_;
  if (g_observer) g_observer->Position(position);
  if (cancellable_ && g_cancel_after >= 0 && positions_set_ >= g_cancel_after) cancelled_ = true;
  if (cancellable_ && g_observer && g_observer->CancelRequested()) cancelled_ = true;
}

namespace pm {
void SetProgressObserver(ProgressObserver* observer) { g_observer = observer; }
void SetProgressCancelAfter(int32_t positions) { g_cancel_after = positions; }
int32_t ProgressBarsOpened() { return g_opened; }
}  // namespace pm
