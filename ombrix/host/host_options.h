// The player's command-line options, shared by the desktop and headless hosts, and the help text.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ombrix/audio/audio_device.h"
#include "ombrix/core/ombrix_export.h"

namespace ombrix {

struct OMBRIX_API HostOptions {
  bool headless = false;
  std::string scene;  // empty: the program's default first scene
  std::string dataDir;  // empty: the per-user default
  std::optional<double> seconds;
  std::optional<std::int64_t> frames;
  std::optional<double> dt;  // fixed frame step; headless default 1/60
  std::string script;
  std::string record;  // write the session there as a script that replays it
  std::string logFile;  // empty: <program>.log in the data folder
  std::optional<std::uint32_t> seed;
  int width = 540, height = 960;  // the window's size, and the headless screen's when sizeGiven
  bool sizeGiven = false;          // else headless runs use the 1080 x 1920 reference screen
  std::string timeZone;  // IANA name; empty: the machine's zone
  // The program's own options (AppIdentity::options) as given, by name ("--ads"); the program parses them.
  std::map<std::string, std::string> appOptions;
  bool help = false;
  bool version = false;
  // Not an option: the program sets the window's title (empty: the program's name).
  std::string windowTitle;

  // The value given for one of the program's own options; empty when it was not given.
  std::string AppOption(const std::string& name) const;
};

// An option of the program's own, listed and parsed after the host's; any non-empty text is its value.
struct AppOptionSpec {
  std::string name, value, help;  // "--ads", "SPEC", the help line
};

// What the program tells the host about itself before it parses the command line.
struct AppIdentity {
  // The command's name: the usage line, messages, the default data folder and the log file (<name>.log).
  std::string name = "ombrix-app";
  // Mixed into the hash of the desktop's device id, so that two programs on one machine differ.
  std::string deviceIdSalt = "ombrix-app-device:";
  std::vector<AppOptionSpec> options;
  std::vector<std::string> examples;  // --help's example command lines
  // Files of the data folder a recording carries as it started (the save file), so that its replay starts
  // from them in the replay's own data folder.
  std::vector<std::string> recordedFiles;
  AudioOutput audio;  // what the desktop host mixes at; the clips' own rate and channels cost least
};
// Call once at start-up, before ParseHostOptions; the host keeps a copy. Main thread.
OMBRIX_API void SetAppIdentity(AppIdentity identity);
OMBRIX_API const AppIdentity& CurrentAppIdentity();

// Exit statuses of the program.
enum HostExit : int { kExitOk = 0, kExitUsage = 2, kExitScene = 3, kExitScript = 4, kExitSetup = 5 };

struct ExitStatusHelp {
  int code;
  const char* meaning;
};
// Every exit status with its meaning, for --help and the README.
OMBRIX_API const std::vector<ExitStatusHelp>& ExitStatuses();

// A titled block of help text that the program adds (its body lines end in '\n').
struct HelpSection {
  std::string title, body;
};

// None with a message naming the bad option.
OMBRIX_API std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string* error);
// Takes the options a script names ("option" lines, as a recording has) where the command line gave none.
// False with a message when the script cannot be read or names a bad value.
OMBRIX_API bool AddScriptOptions(HostOptions& options, std::string* error);
// The synopsis line(s).
OMBRIX_API std::string HostUsage();
// The whole --help text: synopsis, every option, the scenes, the script commands, the program's own
// sections, the exit statuses and examples.
OMBRIX_API std::string HostHelp(const std::vector<std::string>& scenes, const std::vector<HelpSection>& extraSections);

}  // namespace ombrix
