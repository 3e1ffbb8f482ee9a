// Progress bars. pagehost shows them on standard error; tests observe them and can make every bar
// report a cancel after a number of positions.
#pragma once

#include <cstdint>
#include <string>

#include "host/sdk/wide_string.h"

class BaseProgressBar {
 public:
  virtual ~BaseProgressBar();
  BaseProgressBar(const BaseProgressBar&) = delete;
  BaseProgressBar& operator=(const BaseProgressBar&) = delete;
  void SetPosition(int32_t position);
  int32_t GetPosition() const { return position_; }
  // True once the user (or the test setting below) cancelled; a bar without a cancel button never
  // reports a cancel.
  bool WasCancelled() const { return cancelled_; }

 protected:
  BaseProgressBar(const PMString& title, int32_t min, int32_t max, bool cancellable);

 private:
  PMString title_;
  int32_t min_, max_;
  bool cancellable_;
  int32_t position_;
  int32_t positions_set_ = 0;
  bool cancelled_ = false;
};

class RangeProgressBar : public BaseProgressBar {
 public:
  RangeProgressBar(const PMString& title, int32_t min, int32_t max, bool cancellable = true)
      : BaseProgressBar(title, min, max, cancellable) {}
};

namespace pm {

class ProgressObserver {
 public:
  virtual ~ProgressObserver() = default;
  virtual void Begin(const PMString& title, int32_t min, int32_t max, bool cancellable) = 0;
  virtual void Position(int32_t position) = 0;
  virtual void End() = 0;
  // Polled with every position of a cancellable bar: true when the person watching pressed the
  // bar's cancel button (a window of another thread sets it; the bar reads it on the host thread).
  virtual bool CancelRequested() { return false; }
};

// nullptr: no observer. The observer must outlive every bar it sees.
void SetProgressObserver(ProgressObserver* observer);
// Every cancellable bar reports a cancel once it has been given `positions` positions; -1 never.
void SetProgressCancelAfter(int32_t positions);
// Progress bars opened since the process started (for tests).
int32_t ProgressBarsOpened();

}  // namespace pm
