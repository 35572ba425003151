// SIGINT, SIGTERM, SIGHUP and SIGQUIT end the program the normal way: the handler only records the signal, and the
// session's frame loop, which polls it, quits so that the usual shutdown runs (last save, objects
// destroyed, log closed). Desktop hosts only.
#pragma once
#include "ombrix/core/ombrix_export.h"

namespace ombrix {

// Installs the handlers for those signals. Call once in main(), before any other thread starts.
OMBRIX_API void InstallShutdownSignalHandlers();

// The signal that asked the program to end, or 0. Any thread.
OMBRIX_API int ReceivedShutdownSignal();

// Its name for the log ("SIGINT", "SIGTERM", "SIGHUP", "SIGQUIT").
OMBRIX_API const char* ShutdownSignalName(int signal);

}  // namespace ombrix
