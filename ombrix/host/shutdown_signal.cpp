// The handler does nothing that is not async-signal-safe: in start-up mode it writes one line and calls
// _exit; afterwards it only stores the signal number (logging, saving or calling into the JVM would run
// on whichever thread the signal landed).
#include "ombrix/host/shutdown_signal.h"

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

namespace ombrix {
namespace {

// Ctrl-C, a kill, the terminal closing (SIGHUP) and Ctrl-\ (SIGQUIT): each would otherwise end the
// program at once, without the last save.
constexpr int kShutdownSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile std::sig_atomic_t g_received = 0;
volatile std::sig_atomic_t g_deferred = 0;
// The line each signal writes during the start-up, made before any signal can come. The program's
// name is not known yet when main() installs the handlers.
char g_startupLines[4][96];

int IndexOf(int signal) {
  for (int i = 0; i < 4; ++i)
    if (kShutdownSignals[i] == signal) return i;
  return 0;
}

void RecordShutdownSignal(int signal) {
  if (!g_deferred) {
    const char* line = g_startupLines[IndexOf(signal)];
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line, std::strlen(line));
    ::_exit(128 + signal);
  }
  g_received = signal;
}

}  // namespace

void InstallShutdownSignalHandlers() {
  for (int i = 0; i < 4; ++i) {
    const std::string line =
        std::string(ShutdownSignalName(kShutdownSignals[i])) + " during the start-up: ending before the first scene\n";
    std::strncpy(g_startupLines[i], line.c_str(), sizeof g_startupLines[i] - 1);
  }
  struct sigaction action {};
  action.sa_handler = RecordShutdownSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kShutdownSignals) sigaction(signal, &action, nullptr);
}

void DeferShutdownSignals() { g_deferred = 1; }

int ReceivedShutdownSignal() { return g_received; }

const char* ShutdownSignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    default: return "a signal";
  }
}

}  // namespace ombrix
