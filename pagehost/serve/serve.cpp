// pagehost serve [--port N]: the session in a browser. This file is the web server module
// (libpagehost_serve.so), which pagehost loads only for this command.
//
// Threads: the calling thread becomes the host thread and runs the HostLoop (the plug-ins, the
// document and every modal loop); the HTTP threads check each request, post jobs to the host
// thread and answer from what the host thread published. A signal thread turns Ctrl-C into an
// orderly stop: the open dialog is cancelled (which saves nothing), a running batch is told to
// cancel, and the server closes.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "pagehost/serve/guard.h"
#include "pagehost/serve/routes.h"

namespace pagehost::serve {
namespace {

struct ServeOptions {
  int port = 0;  // 0: any free port
};

bool ParseServeOptions(const std::vector<std::string>& args, ServeOptions* options, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--port" && i + 1 < args.size()) {
      double port = 0;
      if (!ParseNumber(args[++i], &port) || port != std::floor(port) || port < 0 || port > 65535) {
        *error = "serve: --port '" + args[i] + "': expected a port number from 0 to 65535";
        return false;
      }
      options->port = int(port);
    } else {
      *error = "serve: unknown argument '" + args[i] + "' (serve takes --port N)";
      return false;
    }
  }
  return true;
}

// The page's files, read once at the start: requests pick one of these by its fixed address and
// never name a file.
bool LoadPage(const std::string& folder, PageFiles* files, std::string* error) {
  for (const PageFile& f : kPageFiles) {
    std::ifstream in(std::filesystem::path(folder) / f.name, std::ios::binary);
    if (!in) {
      *error = "serve: the page file " + (std::filesystem::path(folder) / f.name).string() + " is not there";
      return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    (*files)[f.name] = std::move(text).str();
  }
  return true;
}

// A private folder for generated downloads, removed when the server stops.
std::string MakeScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pagehost-serve-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

int Serve(Context& context, const std::vector<std::string>& args) {
  ServeOptions options;
  std::string error;
  if (!ParseServeOptions(args, &options, &error)) return UsageError(error);
  PageFiles page;
  if (!LoadPage(context.data_dir + "/page", &page, &error)) return Failure(error);
  const std::string scratch = MakeScratchFolder();
  if (scratch.empty()) return Failure("serve: cannot create a scratch folder");

  // Signals go to the signal thread only: every thread started from here inherits the mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  sigset_t old_mask;
  pthread_sigmask(SIG_BLOCK, &stop_signals, &old_mask);

  httplib::Server server;
  const int port = options.port == 0 ? server.bind_to_any_port("127.0.0.1") :
                   (server.bind_to_port("127.0.0.1", options.port) ? options.port : -1);
  if (port < 0) {
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    std::filesystem::remove_all(scratch);
    return Failure("serve: cannot listen on 127.0.0.1:" + std::to_string(options.port));
  }

  HostLoop loop;
  Published published;
  Session session(context, loop, published, scratch);
  const Guard guard(NewToken(), port);
  InstallRoutes(server, guard, page, loop, published, session);
  session.PublishDocument();
  session.PublishMenu();
  pm::SetProgressObserver(&session.Progress());

  auto stop = [&] {
    session.Progress().RequestCancel();
    loop.Quit();
    published.WakeAll();
    server.stop();
  };
  std::thread http([&] {
    server.listen_after_bind();
    stop();
  });
  std::thread signals([&] {
    int signal = 0;
    sigwait(&stop_signals, &signal);
    stop();
  });

  std::printf("pagehost serve: open http://127.0.0.1:%d/?token=%s\n", port, guard.Token().c_str());
  std::printf("pagehost serve: Ctrl-C stops the server\n");
  std::fflush(stdout);
  loop.Run();

  http.join();
  pthread_kill(signals.native_handle(), SIGTERM);  // wakes it when the stop did not come from a signal
  signals.join();
  pm::SetProgressObserver(nullptr);
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  std::filesystem::remove_all(scratch);
  return kExitOk;
}

}  // namespace pagehost::serve

extern "C" __attribute__((visibility("default"))) int PagehostServe(pagehost::Context* context,
                                                                   const std::vector<std::string>* args) {
  return pagehost::serve::Serve(*context, *args);
}
