#include "pagehost/serve/host_loop.h"

namespace pagehost::serve {

bool HostLoop::Post(Job job) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (quit_) return false;
  jobs_.push_back(std::move(job));
  ready_.notify_all();
  return true;
}

void HostLoop::Quit() {
  std::lock_guard<std::mutex> lock(mutex_);
  quit_ = true;
  ready_.notify_all();
}

bool HostLoop::Quitting() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return quit_;
}

// Takes the next job and runs it with the lock released; false when there is none.
bool HostLoop::RunOne(std::unique_lock<std::mutex>& lock) {
  if (jobs_.empty()) return false;
  Job job = std::move(jobs_.front());
  jobs_.pop_front();
  lock.unlock();
  job();
  lock.lock();
  return true;
}

void HostLoop::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ready_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
    if (RunOne(lock)) continue;
    if (quit_) return;
  }
}

void HostLoop::RunWhile(const std::function<bool()>& go_on) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    lock.unlock();
    const bool open = go_on();
    lock.lock();
    if (!open || quit_) return;
    ready_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
    RunOne(lock);
  }
}

}  // namespace pagehost::serve
