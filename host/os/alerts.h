// The host's alerts: what the system's code has to tell its user at once, as the application's
// alert box would (a save that failed, a data file that cannot be used). The program that runs
// the host takes them and shows them: pagehost one line on standard error (and exit status 1),
// the browser page in its status line.
#pragma once

#include <string>
#include <vector>

namespace pm {

// Queues an alert; one already waiting with the same text is not queued again.
void ShowAlert(const std::string& message);
// The waiting alerts, oldest first; the queue is empty afterwards.
std::vector<std::string> TakeAlerts();

}  // namespace pm
