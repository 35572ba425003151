// Automation scripts: one command a line, run in order against the game clock.
//   wait SECONDS        run frames for that much game time
//   tap [X Y]           a primary pointer press and release at pixel X, Y counted from the top-left corner
//                       as in a screenshot (screen centre by default); off the screen is an error; one frame
//   click NAME          a tap at the centre of the active UI object of that name, refused when something
//                       covers it there or it is off the screen; takes one frame
//   type NAME TEXT      set the text of the named input field (TEXT is the rest of the line)
//   clock +SECONDS      move the wall clock forward
//   clock ISO-8601      set the wall clock ("2026-12-22T08:00:00Z")
//   screenshot FILE     write the current frame as a PNG
//   dump-ui FILE        write the screen's active UI objects as JSON (texts as shown, rects as "tap" counts)
//   key NAME            press a hot key (F2) or the back key (Escape); takes one frame
//   debug NAME          run one of the program's debugging controls (debug save-info)
//   background          the app goes to the background (the window minimised); foreground: it comes back
//   quit                end the program
// Recorded sessions add what a player did, frame by frame (none of these runs a frame but "step"):
//   option --NAME VALUE an option that shapes the run (--scene, --seed, --size, --tz, --ads, --platform);
//                       before every other command; the command line wins; VALUE escaped as TEXT is
//   press X Y / move X Y / release X Y   a pointer event at pixel X, Y for the next frame
//   scroll X Y DX DY    wheel steps at pixel X, Y;   keydown NAME   a key for the next frame
//   text TEXT           typed text for the selected field ("\\", "\x23" and other "\xNN" escapes)
//   resize WxH          the screen's new size;   step DT [N]   run N frames (default 1) of DT seconds each
//   recording           the first line of a recording: it is whole only when its last line is "end"
//   datafile NAME [TEXT] a file of the data folder as the recording started (TEXT escaped as for "text";
//                       no TEXT: there was none); the host puts it in place before the first scene
//   end                 the last line of a recording written whole
// "#" starts a comment; a leading UTF-8 byte-order mark is ignored. Errors name the line ("script.txt:3: ...").
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ombrix/core/keyboard.h"
#include "ombrix/core/ombrix_export.h"
#include "ombrix/ui/event_system.h"

namespace ombrix {

// The longest span of game time a run or a wait may ask for (about 115 days): more cannot be meant, and a
// frame clock summing steps stays exact far beyond it.
constexpr double kMaxRunSeconds = 1e7;
// A fixed frame step (--dt, a script's "step"): at least a microsecond, shorter than any frame a window
// draws, yet long enough that the run's clock still moves on by it at kMaxRunSeconds (so that a wait
// ends); at most a second, past which nothing on screen would move as a game does.
constexpr double kMinFrameStep = 1e-6;
constexpr double kMaxFrameStep = 1;

class Engine;
class ManualWallClock;

struct OMBRIX_API ScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;  // for "type": the name, then the rest of the line; for "text": the line
  std::vector<double> numbers;    // the numeric arguments, read and bounds-checked once as the line parsed
  // The command as a script line ("wait 2.5").
  std::string ToLine() const;
};

// The keys "keydown" queues by name: the app's keys and an input field's editing keys.
struct ScriptKey {
  std::string_view name;
  std::optional<KeyCode> appKey;
  std::optional<EventSystem::Key> fieldKey;
};
OMBRIX_API const std::vector<ScriptKey>& ScriptKeys();

// Text as "text" carries it on one line: backslash, "#", control bytes and spaces at either end escaped.
OMBRIX_API std::string EscapeScriptText(std::string_view text);
OMBRIX_API std::optional<std::string> UnescapeScriptText(std::string_view line);

class OMBRIX_API AutomationScript {
 public:
  // Parses every line first, so a broken script fails before anything runs. Error: "NAME:LINE: why".
  static std::optional<AutomationScript> Parse(const std::string& text, const std::string& sourceName,
                                               std::string* error);
  static std::optional<AutomationScript> Load(const std::string& path, std::string* error);

  // Runs one frame the way the host does (events, step, present); false when the run must stop.
  using StepFrame = std::function<bool()>;

  // What the host lends a running script; every member may be empty.
  struct Hooks {
    StepFrame step;                                  // a frame the host's way, else straight to the engine
    std::function<void(double)> setFrameStep;        // "step": the frame step from now on
    std::function<void(const ScriptCommand&)> done;  // each command once it acted, before its frame
  };

  // Runs every command; stops at the first failure (error set) or a quit. The clock is the wall clock
  // that "clock" moves. Frames go through step when given (a window's host), else straight to the engine.
  bool Run(Engine& engine, ManualWallClock& clock, std::string* error, const StepFrame& step = {}) const;
  bool Run(Engine& engine, ManualWallClock& clock, std::string* error, const Hooks& hooks) const;

  // Applies the "clock" lines before the first other command and drops them, so that a run can start
  // after time away: the host calls this before its first scene starts.
  bool ApplyLeadingClocks(ManualWallClock& clock, std::string* error);

  // The "option" lines' words, in order ("--scene", "Game", "--seed", "7").
  std::vector<std::string> options() const;
  // Checks the "option" lines one by one as the host reads options; false with "NAME:LINE: why".
  bool CheckOptions(const std::function<std::optional<std::string>(const std::vector<std::string>&)>& check,
                    std::string* error) const;

  // A recording ("recording" first): whether its "end" line is there, that is, it was written whole.
  bool isRecording() const { return recording_; }
  bool isWhole() const { return !recording_ || ended_; }
  // The "datafile" lines: a name and the file's text, none when the recorded folder had no such file.
  struct DataFile {
    std::string name;
    std::optional<std::string> text;
  };
  std::vector<DataFile> dataFiles() const;
  // Puts the "datafile" files in dataDir as they were when the recording started (one recorded as absent
  // is taken away); a different file already there is kept as NAME.before-replay. The host calls this
  // before the first scene starts. False with the reason when a file cannot be put in place.
  bool PlaceDataFiles(const std::filesystem::path& dataDir, std::string* error) const;

  const std::vector<ScriptCommand>& commands() const { return commands_; }

  // One line per command form for --help and the README.
  struct CommandHelp {
    std::string_view usage, effect;
  };
  static const std::vector<CommandHelp>& Commands();

 private:
  std::optional<std::string> CheckPlace(const ScriptCommand& command) const;
  bool WarnIfCutShort() const;

  std::string source_;
  std::vector<ScriptCommand> commands_;
  bool recording_ = false, ended_ = false;
};

}  // namespace ombrix
