// The handler does nothing but store the signal number: anything more (logging, saving, calling into
// the JVM) is not async-signal-safe and would run on whichever thread the signal landed.
#include "ombrix/host/shutdown_signal.h"

#include <csignal>

namespace ombrix {
namespace {

// Ctrl-C, a kill, the terminal closing (SIGHUP) and Ctrl-\ (SIGQUIT): each would otherwise end the
// program at once, without the last save.
constexpr int kShutdownSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile std::sig_atomic_t g_received = 0;

void RecordShutdownSignal(int signal) { g_received = signal; }

}  // namespace

void InstallShutdownSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = RecordShutdownSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kShutdownSignals) sigaction(signal, &action, nullptr);
}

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
