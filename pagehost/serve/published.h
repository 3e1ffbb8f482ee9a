// What the browser sees of the session: the state the host thread publishes after every change,
// read by the HTTP threads. A version number goes up with every publication, so that a page can
// wait for the next one (long polling) and a second tab sees exactly what the first one sees.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace pagehost::serve {

class Published {
 public:
  // Host thread: replaces one top-level member of the state ("document", "dialog", ...).
  void Set(const std::string& key, nlohmann::json value);
  // Host thread: the document's SVG, with the document member that describes it.
  void SetDocument(std::string svg, nlohmann::json description);

  // Host thread: what the panel view `name` of the open dialog draws (PNG); Clear on a new dialog.
  void SetPanel(const std::string& name, std::string png);
  void ClearPanels();
  // Any thread: the panel's PNG, or false when the open dialog has no such panel.
  bool PanelPng(const std::string& name, std::string* png) const;

  // Any thread: the whole state with its "version".
  nlohmann::json Snapshot() const;
  // Any thread: waits until the version is above `since` or the time is up, then the snapshot.
  nlohmann::json WaitNewer(uint64_t since, std::chrono::milliseconds timeout) const;
  std::string DocumentSvg() const;
  // Wakes every waiting reader (the server is stopping).
  void WakeAll();

 private:
  void Bump();
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  uint64_t version_ = 0;
  bool stopping_ = false;
  nlohmann::json state_ = nlohmann::json::object();
  std::string svg_;
  std::map<std::string, std::string> panels_;
};

}  // namespace pagehost::serve
