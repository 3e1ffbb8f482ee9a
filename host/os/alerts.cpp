#include "host/os/alerts.h"

#include <algorithm>
#include <utility>

namespace pm {

namespace {

std::vector<std::string> g_alerts;

}  // namespace

void ShowAlert(const std::string& message) {
  if (std::find(g_alerts.begin(), g_alerts.end(), message) == g_alerts.end()) g_alerts.push_back(message);
}

std::vector<std::string> TakeAlerts() { return std::exchange(g_alerts, {}); }

}  // namespace pm
