// One run of the program: sets up the data folder, the log, resources, the random seed, the device id and
// the clocks, starts the first scene, and runs frames until the length, the script or a quit ends it.
// The headless host runs it without a window; the desktop host passes its window.
#pragma once
#include <memory>
#include <string>

#include "ombrix/core/ombrix_export.h"
#include "ombrix/host/host_options.h"

namespace ombrix {

// A window the session drives: events in before each frame, the picture out after it.
class OMBRIX_API IHostWindow {
 public:
  virtual ~IHostWindow() = default;
  // Handles pending window events; false once the window was closed.
  virtual bool PumpEvents() = 0;
  virtual void Present() = 0;
};

// The desktop window, or null with the reason (no display, or no desktop host in this build). A size
// given with --size that the display cannot show is refused (badSize set), not made smaller.
OMBRIX_API std::unique_ptr<IHostWindow> CreateDesktopWindow(const HostOptions& options, std::string* error,
                                                            bool* badSize = nullptr);

// Runs the program; answers its exit status. Messages for the player go to stderr and the log.
OMBRIX_API int RunSession(const HostOptions& options, IHostWindow* window, const std::string& executableDir);

// The per-user data folder ($XDG_DATA_HOME/<program> or ~/.local/share/<program>, the program's name
// from its AppIdentity).
OMBRIX_API std::string DefaultDataDir();

}  // namespace ombrix
