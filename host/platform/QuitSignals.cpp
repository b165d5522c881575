#include "host/platform/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>

#include "host/platform/Platform.h"

namespace vcl::platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<bool> gRequested{false};
int gPipe[2] = {-1, -1};
std::mutex gTargetLock;
Backend* gTarget = nullptr;

void OnSignal(int sig) {
  if (gRequested.exchange(true)) {
    // The last request is still untaken: nothing reads events any more.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  int saved = errno;
  char byte = 1;
  [[maybe_unused]] ssize_t n = write(gPipe[1], &byte, 1);
  errno = saved;
}

// Backend::Wake is safe from any thread but not from a signal handler: a thread of its own
// passes the request on.
void WakeLoop() {
  for (;;) {
    char buf[16];
    ssize_t n = read(gPipe[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    std::lock_guard<std::mutex> hold(gTargetLock);
    if (gTarget) gTarget->Wake();
  }
}

}  // namespace

void InstallQuitSignals() {
  static const bool installed = [] {
    if (pipe2(gPipe, O_CLOEXEC) != 0) return false;
    std::thread(WakeLoop).detach();
    for (int sig : kSignals) {
      struct sigaction old {};
      if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
      struct sigaction sa {};
      sa.sa_handler = &OnSignal;
      sigemptyset(&sa.sa_mask);
      sa.sa_flags = SA_RESTART;
      sigaction(sig, &sa, nullptr);
    }
    return true;
  }();
  (void)installed;
}

bool TakeQuitRequest() { return gRequested.exchange(false); }

void SetQuitWakeTarget(Backend* backend) {
  std::lock_guard<std::mutex> hold(gTargetLock);
  gTarget = backend;
}

}  // namespace vcl::platform
