// One run of the program: sets up the data folder, the log, resources, the random seed, the device id and
// the clocks, starts the first scene, and runs frames until the length, the script or a quit ends it.
// The headless host runs it without a window; the desktop host passes its window.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

class DataFolderLock;
class FileSink;

// A file of the program's own that --log and --record never name, and what it is ("the save file").
struct ProgramFile {
  std::filesystem::path path;
  std::string what;
};

// What a session writes, made ready before anything slow starts (the JVM, the window), so that a
// failure is told at once: the data folder (created, and locked against a second copy of the program
// for as long as this object lives), the log (open, the previous run's kept as .previous) and the
// recording's path (checked, an existing recording kept as .previous). Neither --log nor --record may
// name the script, each other, the lock file or one of the program's own files; neither waits on, nor
// writes into, anything but a regular file (or this process's own stdout or stderr through a link).
// Owned by the caller until RunSession takes it over; main thread.
class OMBRIX_API SessionFiles {
 public:
  // Null when the set-up fails: the message is on stderr, nothing in the data folder was touched
  // (when another copy holds it) and *status is kExitSetup.
  static std::unique_ptr<SessionFiles> Open(const HostOptions& options, const std::vector<ProgramFile>& programFiles,
                                            int* status);
  ~SessionFiles();
  SessionFiles(const SessionFiles&) = delete;
  SessionFiles& operator=(const SessionFiles&) = delete;

 private:
  SessionFiles() = default;
  std::unique_ptr<DataFolderLock> lock_;
  std::shared_ptr<FileSink> log_;
};

// Runs the program; answers its exit status. Messages for the player go to stderr and the log. `files`
// are those Open made for these options; without them the session opens its own (knowing no program files).
OMBRIX_API int RunSession(const HostOptions& options, IHostWindow* window, const std::string& executableDir,
                          std::unique_ptr<SessionFiles> files = nullptr);

// The per-user data folder ($XDG_DATA_HOME/<program> or ~/.local/share/<program>, the program's name
// from its AppIdentity).
OMBRIX_API std::string DefaultDataDir();

}  // namespace ombrix
