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
// "#" starts a comment; a leading UTF-8 byte-order mark is ignored. Errors name the line ("script.txt:3: ...").
#pragma once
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

class Engine;
class ManualWallClock;

struct OMBRIX_API ScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;  // for "type": the name, then the rest of the line; for "text": the line
  // The command as a script line ("click PrayButton").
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

  const std::vector<ScriptCommand>& commands() const { return commands_; }

  // One line per command form for --help and the README.
  struct CommandHelp {
    std::string_view usage, effect;
  };
  static const std::vector<CommandHelp>& Commands();

 private:
  std::string source_;
  std::vector<ScriptCommand> commands_;
};

}  // namespace ombrix
