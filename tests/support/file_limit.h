// Runs a piece of a test in a child process whose files may grow to at most `limit` bytes: a
// write past it fails as on a full disk (EFBIG), also for root, to whom every folder is writable.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace qmtest {

// The child's exit status (`body`'s result), or −1 when it did not end by itself.
template <typename Body>
int RunWithFileSizeLimit(rlim_t limit, Body body) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit bytes{limit, limit};
    setrlimit(RLIMIT_FSIZE, &bytes);
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace qmtest
