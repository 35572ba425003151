// SIGINT, SIGTERM, SIGHUP and SIGQUIT end the program at any point. During the start-up, before the
// first scene starts, nothing of the game exists to keep: the handler ends the process at once (status
// 128 + the signal, with a line on stderr), wherever the start-up is (waiting for the JVM, or for a file
// that never opens). Once the session starts its first scene the handler only records the signal, and
// the frame loop, which polls it, quits so that the usual shutdown runs (last save, objects destroyed,
// log closed). Desktop hosts only.
#pragma once
#include "ombrix/core/ombrix_export.h"

namespace ombrix {

// Installs the handlers for those signals, in start-up mode. Call once in main(), before any other
// thread starts.
OMBRIX_API void InstallShutdownSignalHandlers();

// From now on a signal is recorded for the frame loop instead of ending the process. The session calls
// it just before its first scene starts. Main thread.
OMBRIX_API void DeferShutdownSignals();

// The signal that asked the program to end, or 0. Any thread.
OMBRIX_API int ReceivedShutdownSignal();

// Its name for the log ("SIGINT", "SIGTERM", "SIGHUP", "SIGQUIT").
OMBRIX_API const char* ShutdownSignalName(int signal);

}  // namespace ombrix
