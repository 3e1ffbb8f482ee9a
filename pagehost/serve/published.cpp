#include "pagehost/serve/published.h"

namespace pagehost::serve {

void Published::Bump() {
  ++version_;
  changed_.notify_all();
}

void Published::Set(const std::string& key, nlohmann::json value) {
  std::lock_guard<std::mutex> lock(mutex_);
  state_[key] = std::move(value);
  Bump();
}

void Published::SetDocument(std::string svg, nlohmann::json description) {
  std::lock_guard<std::mutex> lock(mutex_);
  svg_ = std::move(svg);
  state_["document"] = std::move(description);
  Bump();
}

nlohmann::json Published::Snapshot() const {
  std::lock_guard<std::mutex> lock(mutex_);
  nlohmann::json copy = state_;
  copy["version"] = version_;
  return copy;
}

nlohmann::json Published::WaitNewer(uint64_t since, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_for(lock, timeout, [&] { return stopping_ || version_ > since; });
  nlohmann::json copy = state_;
  copy["version"] = version_;
  return copy;
}

void Published::SetPanel(const std::string& name, std::string png) {
  std::lock_guard<std::mutex> lock(mutex_);
  panels_[name] = std::move(png);
}

void Published::ClearPanels() {
  std::lock_guard<std::mutex> lock(mutex_);
  panels_.clear();
}

bool Published::PanelPng(const std::string& name, std::string* png) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = panels_.find(name);
  if (found == panels_.end()) return false;
  *png = found->second;
  return true;
}

std::string Published::DocumentSvg() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return svg_;
}

void Published::WakeAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  stopping_ = true;
  changed_.notify_all();
}

}  // namespace pagehost::serve
