// The host thread's queue. HTTP threads post jobs; the host thread runs them one at a time, in the
// order posted, on the thread that owns the session (the document, the plug-ins and the modal
// loop). A dialog's modal loop keeps running jobs from the same queue while it is open, so reading
// the document or changing a widget works the same with and without a dialog.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace pagehost::serve {

class HostLoop {
 public:
  using Job = std::function<void()>;

  // Any thread. A job posted after Quit is dropped (false).
  bool Post(Job job);
  // Any thread: the jobs still queued run, then Run returns; RunWhile returns at once.
  void Quit();
  bool Quitting() const;

  // Host thread: runs jobs until Quit.
  void Run();
  // Host thread: runs jobs while `go_on()` holds and Quit was not called (a modal loop).
  void RunWhile(const std::function<bool()>& go_on);

  // Any thread but the host thread: runs `work` on the host thread and waits for its result;
  // nothing when the host thread did not get to it within `timeout` (or is quitting). The job
  // still runs later if it was queued, but its result is dropped.
  template <class T>
  std::optional<T> Call(std::function<T()> work, std::chrono::milliseconds timeout);

 private:
  bool RunOne(std::unique_lock<std::mutex>& lock);
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> jobs_;
  bool quit_ = false;
};

template <class T>
std::optional<T> HostLoop::Call(std::function<T()> work, std::chrono::milliseconds timeout) {
  struct Slot {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<T> result;
  };
  auto slot = std::make_shared<Slot>();
  const bool posted = Post([slot, work = std::move(work)] {
    T value = work();
    std::lock_guard<std::mutex> lock(slot->mutex);
    slot->result = std::move(value);
    slot->done.notify_all();
  });
  if (!posted) return std::nullopt;  // stopping: no one would run it
  std::unique_lock<std::mutex> lock(slot->mutex);
  slot->done.wait_for(lock, timeout, [&] { return slot->result.has_value(); });
  return std::move(slot->result);
}

}  // namespace pagehost::serve
