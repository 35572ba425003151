// Parsing and running automation scripts.
#include "ombrix/host/automation_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "ombrix/core/application.h"
#include "ombrix/core/automation_targets.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/input.h"
#include "ombrix/core/keyboard.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/screen.h"
#include "ombrix/core/wall_clock.h"
#include "ombrix/core/log_quote.h"
#include "ombrix/host/host_options.h"

namespace ombrix {
namespace {

// Positions and wheel steps: anything a screen holds, and points off it (which the run refuses with the
// screen's size), yet far inside a float's range.
constexpr double kMaxPixel = 1e7;
// The largest screen a "resize" may ask for, each side.
constexpr int kMaxScreenSide = 16384;
// Frames one "step" may run: a whole run at the shortest step.
constexpr std::int64_t kMaxStepFrames = std::int64_t(kMaxRunSeconds / kMinFrameStep);

// Reads the whole text as a number of type T; none for anything else (an overflow among them).
template <class T>
std::optional<T> ReadWhole(std::string_view text) {
  T value{};
  // from_chars skips no blanks and takes no plus sign. It stops at the first character it cannot
  // use, so the end test is what refuses "2.5s".
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  // from_chars reads "inf" and "nan" as numbers. NaN fails every comparison, so it would pass the
  // range checks of the callers if it were let through here.
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// A number from low to high, as the run will use it.
std::optional<double> ReadBounded(std::string_view text, double low, double high) {
  auto value = ReadWhole<double>(text);
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

// Reads every argument as a number within ±bound into numbers; false when one is not.
bool ReadNumbers(ScriptCommand& c, double bound) {
  for (const auto& a : c.args) {
    auto value = ReadBounded(a, -bound, bound);
    if (!value) return false;
    // Appends, so a command must be read once only. On a later bad argument the earlier numbers
    // stay behind, which does not matter because Parse then drops the whole script.
    c.numbers.push_back(*value);
  }
  return true;
}

// A recorded pixel, counted from the top-left corner, as the engine counts it (from the bottom-left).
// In double, so that a position the recorder wrote comes back to the very same float.
Vector2 FromPixel(double x, double y) { return {float(x), float(double(Screen::height()) - y)}; }

bool ReadSize(ScriptCommand& c) {
  const std::string& text = c.args[0];
  // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
  // not a whole number. The caller has made sure that there is one argument.
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  auto w = ReadWhole<int>(std::string_view(text).substr(0, x));
  auto h = ReadWhole<int>(std::string_view(text).substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > kMaxScreenSide || *h > kMaxScreenSide) return false;
  c.numbers = {double(*w), double(*h)};
  return true;
}

// A frame step as --dt takes it, or 0, which holds the clock still (a recording's first frame).
bool IsFrameStep(double dt) { return dt == 0 || (dt >= kMinFrameStep && dt <= kMaxFrameStep); }

// "step DT [N]": the step and the frame count, which together stay within the longest run.
bool ReadStep(ScriptCommand& c) {
  if (c.args.empty() || c.args.size() > 2) return false;
  auto dt = ReadWhole<double>(c.args[0]);
  // A missing count means one frame; a count of 0 is valid and only sets the step.
  auto frames = c.args.size() == 2 ? ReadWhole<std::int64_t>(c.args[1]) : std::optional<std::int64_t>(1);
  // The frame count is bounded on its own as well as through the product, because with a step of 0
  // the product is 0 for any count. "step 0.0167 3" covers 0.0501 seconds.
  if (!dt || !IsFrameStep(*dt) || !frames || *frames < 0 || *frames > kMaxStepFrames ||
      *dt * double(*frames) > kMaxRunSeconds)
    return false;
  c.numbers = {*dt, double(*frames)};
  return true;
}

// The pointer leads into the static table of ScriptKeys, so it stays good for the rest of the
// program; null for an unknown name.
const ScriptKey* FindScriptKey(const std::string& name) {
  for (const auto& key : ScriptKeys())
    if (key.name == name) return &key;
  return nullptr;
}

std::string ScriptKeyNames() {
  std::string names;
  for (const auto& key : ScriptKeys()) names += (names.empty() ? "" : ", ") + std::string(key.name);
  return names;
}

// The options a recording carries: the host's that make a run what it was, and the program's own.
std::vector<std::string> RecordedOptions() {
  std::vector<std::string> names{"--scene", "--seed", "--size", "--tz"};
  // Taken from the identity at the time of the call, so the program's identity has to be set
  // before a script with its options is parsed.
  for (const auto& option : CurrentAppIdentity().options) names.push_back(option.name);
  return names;
}

// The data folder's files a recording may carry.
bool IsRecordedFile(const std::string& name) {
  const auto& names = CurrentAppIdentity().recordedFiles;
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string Trim(const std::string& s) {
  // The carriage return is in the set so that lines ending in CR LF read the same as lines ending
  // in LF.
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Everything a clock step can move: the whole span of years a wall clock holds.
constexpr double kMaxClockStepSeconds = (MAX_WALL_CLOCK_YEAR + 1 - MIN_WALL_CLOCK_YEAR) * 366.0 * 86400.0;

std::optional<std::string> ValidateClock(ScriptCommand& c) {
  const std::string& a = c.args[0];
  // Looking at the first character needs no length test: Parse splits arguments at blanks, so none
  // is empty.
  if (a[0] == '+') {
    auto seconds = ReadBounded(std::string_view(a).substr(1), 0, kMaxClockStepSeconds);
    if (!seconds)
      return "clock +SECONDS needs a number of seconds from 0 to " + std::to_string(std::int64_t(kMaxClockStepSeconds)) +
             ", not '" + QuoteForLog(a) + "'";
    // Only the relative form leaves a number. The absolute form leaves numbers empty and is parsed
    // again from its text in MoveClock.
    c.numbers = {*seconds};
    return std::nullopt;
  }
  if (!ParseIso8601(a))
    return "clock needs +SECONDS or an ISO-8601 time from year " + std::to_string(MIN_WALL_CLOCK_YEAR) + " to " +
           std::to_string(MAX_WALL_CLOCK_YEAR) + " in digits (clock 2026-12-22T08:00:00+08:00), not '" + QuoteForLog(a) + "'";
  return std::nullopt;
}

// Sets the clock (ISO-8601) or moves it (+SECONDS); an error text or none.
std::optional<std::string> MoveClock(ManualWallClock& clock, const ScriptCommand& c) {
  const std::string& a = c.args[0];
  // ValidateClock has already parsed this same text, so the result is there to dereference. A
  // relative step can still fail here, since its end depends on where the clock stands now.
  if (a[0] != '+') clock.Set(*ParseIso8601(a));
  else if (!clock.Advance(std::chrono::duration<double>(c.numbers[0])))
    return "clock " + a + " would move the wall clock past the years " + std::to_string(MIN_WALL_CLOCK_YEAR) + " to " +
           std::to_string(MAX_WALL_CLOCK_YEAR);
  return std::nullopt;
}

// Checks one command's arguments; an error text or none.
std::optional<std::string> Validate(ScriptCommand& c) {
  // Beyond checking, this fills c.numbers for the verbs that take numbers, and the run reads them
  // without testing again. A verb's count test must stand before anything that indexes args or
  // numbers, as the short-circuit conditions below do.
  auto count = c.args.size();
  if (c.verb == "wait") {
    if (count != 1 || !ReadNumbers(c, kMaxRunSeconds) || c.numbers[0] < 0)
      return "wait needs a number of seconds from 0 to " + std::to_string(std::int64_t(kMaxRunSeconds)) + " (wait 2.5)";
  } else if (c.verb == "tap") {
    // Only the size of the numbers is checked here. Whether the point is on the screen is decided
    // when the tap runs, because a resize may come first.
    if (count != 0 && (count != 2 || !ReadNumbers(c, kMaxPixel)))
      return "tap takes no position or an X and a Y (tap 540 960)";
  } else if (c.verb == "click") {
    if (count != 1) return "click needs one object name (click NAME)";
  } else if (c.verb == "type") {
    if (count != 2) return "type needs an object name and a text (type NAME TEXT)";
  } else if (c.verb == "clock") {
    if (count != 1) return "clock needs +SECONDS or an ISO-8601 time";
    return ValidateClock(c);
  } else if (c.verb == "screenshot") {
    if (count != 1) return "screenshot needs a file name";
  } else if (c.verb == "dump-ui") {
    if (count != 1) return "dump-ui needs a file name";
  } else if (c.verb == "key") {
    if (count != 1 || !Keyboard::FromName(c.args[0]))
      return "key needs one key name (accepted: " + Keyboard::Names() + ")";
  } else if (c.verb == "debug") {
    // Looked up while parsing, so a misspelt control stops the script before its first command has
    // run.
    if (count != 1 || !AutomationTargets::HasDebugCommand(c.args[0]))
      return "debug needs one debugging control (accepted: " + AutomationTargets::DebugCommandNames() + ")";
  } else if (c.verb == "quit" || c.verb == "background" || c.verb == "foreground" || c.verb == "recording" ||
             c.verb == "end") {
    if (count != 0) return c.verb + " takes no arguments";
  } else if (c.verb == "option") {
    const auto names = RecordedOptions();
    // The count is tested first, so args[0] is read only when it exists.
    const bool known = count == 2 && std::find(names.begin(), names.end(), c.args[0]) != names.end();
    if (!known) return "option needs one of " + fmt::format("{}", fmt::join(names, ", ")) + " and its value";
    if (!UnescapeScriptText(c.args[1])) return "option's value takes \\\\ and \\xNN escapes only (option --ads fill\\x20none)";
  } else if (c.verb == "datafile") {
    // One argument is enough: a name without text records that the file did not exist.
    if (count < 1 || !IsRecordedFile(c.args[0]))
      return "datafile needs one of the data folder's files a recording carries (" +
             fmt::format("{}", fmt::join(CurrentAppIdentity().recordedFiles, ", ")) + ") and its text";
    if (count == 2 && !UnescapeScriptText(c.args[1])) return "datafile's text takes \\\\ and \\xNN escapes only";
  } else if (c.verb == "press" || c.verb == "move" || c.verb == "release") {
    if (count != 2 || !ReadNumbers(c, kMaxPixel)) return c.verb + " needs an X and a Y (" + c.verb + " 540 960)";
  } else if (c.verb == "scroll") {
    if (count != 4 || !ReadNumbers(c, kMaxPixel)) return "scroll needs X Y and the steps DX DY (scroll 540 960 0 -1)";
  } else if (c.verb == "keydown") {
    if (count != 1 || !FindScriptKey(c.args[0])) return "keydown needs one key name (accepted: " + ScriptKeyNames() + ")";
  } else if (c.verb == "text") {
    if (count != 1 || !UnescapeScriptText(c.args[0]))
      return "text needs the typed text, with \\\\ and \\xNN escapes only (text gift\\x20code)";
  } else if (c.verb == "resize") {
    if (count != 1 || !ReadSize(c))
      return "resize needs WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxScreenSide) + " (resize 540x960)";
  } else if (c.verb == "step") {
    // The message spells out the limits of the frame step, while ReadStep takes them from
    // kMinFrameStep and kMaxFrameStep; the two have to change together.
    if (!ReadStep(c))
      return "step needs a frame time of 0 or 0.000001 to 1 seconds (as --dt) and a frame count, at most " +
             std::to_string(std::int64_t(kMaxRunSeconds)) + " seconds in all (step 0.0167 3)";
  } else {
    return "unknown command '" + QuoteForLog(c.verb) + "'";
  }
  return std::nullopt;
}

// Puts one recorded file in dataDir (none: takes it away), keeping a different one there as
// NAME.before-replay; written beside and renamed, so that no half-written save is ever in place.
std::optional<std::string> PlaceDataFile(const std::filesystem::path& dataDir, const std::string& name,
                                         const std::optional<std::string>& text) {
  namespace fs = std::filesystem;
  const fs::path target = dataDir / name;
  std::error_code ec;
  // Looks at the entry itself, not at what a link points to, so a link whose target is gone still
  // counts as present and is moved aside.
  const bool present = fs::exists(fs::symlink_status(target, ec));
  // A file that already holds the recorded text is left alone, so no needless copy is put aside.
  if (present && text && ReadFileText(target) == *text) return std::nullopt;
  if (present) {
    fs::path aside = target;
    aside += ".before-replay";
    fs::rename(target, aside, ec);
    // Stops before anything is written: the recorded file must not replace one that could not be
    // kept.
    if (ec) return ec.message();
    Log::Info("Host: the data folder's " + name + " is kept as " + aside.filename().string() +
              ": the replay starts from the recorded one");
  }
  // The recording had no such file, and the one found has been moved away above, so there is
  // nothing left to write.
  if (!text) return std::nullopt;
  // The temporary lies in the same folder, so the rename stays within one file system and takes
  // effect in one step.
  fs::path temporary = target;
  temporary += ".replay-tmp";
  {
    // The inner block closes the stream before the rename. A failed open needs no test of its own:
    // it leaves the stream in a failed state, which the flush test reports along with a full disk.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(text->data(), std::streamsize(text->size()));
    if (!out.flush()) return "cannot write " + temporary.filename().string();
  }
  fs::rename(temporary, target, ec);
  if (ec) return ec.message();
  return std::nullopt;
}

// Editors on Windows save UTF-8 with a byte-order mark; it is invisible, so it must not become part of
// the first command's name.
std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  // substr stops at the end of a short text, so a text of fewer than three bytes simply compares
  // unequal.
  return text.substr(0, kMark.size()) == kMark ? text.substr(kMark.size()) : text;
}

}  // namespace

// Turns each line into a command in three steps: split it into words by its verb, let Validate
// check the arguments and fill the numbers, and let CheckPlace judge its position against the
// commands kept so far. The first error gives up the whole script, so a script that is returned
// holds only checked commands, and the run can dereference its lookups without testing them.
std::optional<AutomationScript> AutomationScript::Parse(const std::string& text, const std::string& sourceName,
                                                        std::string* error) {
  AutomationScript script;
  script.source_ = sourceName;
  std::istringstream lines{std::string(WithoutByteOrderMark(text))};
  std::string raw;
  // Blank and comment lines are counted too, so the number in an error matches what an editor
  // shows.
  for (int number = 1; std::getline(lines, raw); ++number) {
    // Cuts at the first # wherever it stands, even inside a text. That is why EscapeScriptText
    // writes one as \x23.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::string line = Trim(raw);
    if (line.empty()) continue;
    ScriptCommand command{number, {}, {}, {}};
    std::istringstream words(line);
    words >> command.verb;
    // The rest of the line is one argument, with its inner blanks kept: "text gift code" gives the
    // single argument "gift code". Blanks at the edges are trimmed, so typed ones must come as
    // \x20.
    if (command.verb == "text") {
      std::string rest;
      std::getline(words, rest);
      if (!Trim(rest).empty()) command.args.push_back(Trim(rest));
    } else if (command.verb == "type" || command.verb == "option" || command.verb == "datafile") {
      std::string name;
      words >> name;
      std::string rest;
      std::getline(words, rest);
      if (!name.empty()) command.args.push_back(name);
      if (!Trim(rest).empty()) command.args.push_back(Trim(rest));
    } else {
      for (std::string word; words >> word;) command.args.push_back(word);
    }
    auto why = Validate(command);
    // Must run before the command is stored and before its flags are set below, since it compares
    // the line with what came earlier; an end line would otherwise be refused by its own flag.
    if (!why) why = script.CheckPlace(command);
    if (why) {
      if (error) *error = sourceName + ":" + std::to_string(number) + ": " + *why;
      return std::nullopt;
    }
    script.recording_ |= command.verb == "recording";
    script.ended_ |= command.verb == "end";
    script.commands_.push_back(std::move(command));
  }
  return script;
}

// Where a line may stand: the header lines (recording, option, datafile) come first, end comes last.
std::optional<std::string> AutomationScript::CheckPlace(const ScriptCommand& command) const {
  if (ended_) return "end is the last line of a recording";
  // Empty only when no command has been kept yet, which counts as a proper place for an option or
  // a datafile.
  const std::string previous = commands_.empty() ? std::string() : commands_.back().verb;
  if (command.verb == "recording" && !commands_.empty()) return "recording is the first line of a recording";
  if (command.verb == "end" && !recording_) return "end closes a recording (one whose first line is recording)";
  // Looking one line back is enough: as each option line had to pass the same test, a run of them
  // can only reach back to the recording line or the start. An option after a datafile is refused
  // for the same reason.
  if (command.verb == "option" && !previous.empty() && previous != "option" && previous != "recording")
    return "option lines come before every other command";
  if (command.verb == "datafile" && !previous.empty() && previous != "option" && previous != "recording" &&
      previous != "datafile")
    return "datafile lines come after the options and before every other command";
  return std::nullopt;
}

std::optional<AutomationScript> AutomationScript::Load(const std::string& path, std::string* error) {
  std::string why;
  // The reader is given a size limit, so an oversized path argument fails with a reason like any
  // other unreadable script.
  auto text = ReadFileText(path, kMaxTextFileBytes, &why);
  if (!text) {
    if (error) *error = path + ": cannot read the script: " + why;
    return std::nullopt;
  }
  return Parse(*text, path, error);
}

bool AutomationScript::Run(Engine& engine, ManualWallClock& clock, std::string* error, const StepFrame& step) const {
  // Lends the run nothing but the frame function. Without setFrameStep a script that holds a
  // "step" command fails when it gets there, so recordings need the overload that takes hooks.
  return Run(engine, clock, error, Hooks{step, {}, {}});
}

namespace {

// What one command leaves the run to do: go on, stop quietly (a quit, or the host ended the frames),
// stop as the script's own "quit" does, or fail with the error set.
enum class Outcome { kNext, kStopped, kQuit, kFailed };

// Performs a script's commands one at a time on the engine and clock the host lent. Main thread.
class ScriptRunner {
 public:
  // Keeps references to all it is given, so it may not outlive the call that made it. It is made
  // anew for each run, because scriptStep_ carries over from command to command.
  ScriptRunner(Engine& engine, ManualWallClock& clock, const AutomationScript::Hooks& hooks,
               const std::string& source, std::string* error)
      : engine_(engine), clock_(clock), hooks_(hooks), source_(source), error_(error) {}

  Outcome Perform(const ScriptCommand& c) {
    using Action = Outcome (ScriptRunner::*)(const ScriptCommand&);
    // Built once and shared by all runs. Some verbs share an action, which then reads c.verb to
    // tell them apart. A verb accepted by Validate but missing here does nothing when the script
    // runs.
    static const std::unordered_map<std::string_view, Action> kActions = {
        {"wait", &ScriptRunner::Wait},         {"tap", &ScriptRunner::Tap},
        {"click", &ScriptRunner::Click},       {"type", &ScriptRunner::Type},
        {"clock", &ScriptRunner::Clock},       {"screenshot", &ScriptRunner::Screenshot},
        {"key", &ScriptRunner::Key},           {"debug", &ScriptRunner::Debug},
        {"background", &ScriptRunner::Focus},  {"foreground", &ScriptRunner::Focus},
        {"quit", &ScriptRunner::Quit},         {"press", &ScriptRunner::Pointer},
        {"move", &ScriptRunner::Pointer},      {"release", &ScriptRunner::Pointer},
        {"scroll", &ScriptRunner::Scroll},     {"keydown", &ScriptRunner::KeyDown},
        {"text", &ScriptRunner::Text},         {"resize", &ScriptRunner::Resize},
        {"step", &ScriptRunner::Step},         {"dump-ui", &ScriptRunner::DumpUi},
    };
    // The header lines (recording, option, datafile) and end do nothing while the script runs.
    const auto action = kActions.find(c.verb);
    return action == kActions.end() ? Outcome::kNext : (this->*action->second)(c);
  }

 private:
  // A frame the host's way when it lent one, else straight to the engine.
  bool Frame() {
    // False from the host means that it has ended the frames; callers pass that on as kStopped,
    // which is no error.
    if (hooks_.step) return hooks_.step();
    engine_.Step();
    return true;
  }

  Outcome Fail(const ScriptCommand& c, const std::string& why) {
    if (error_) *error_ = source_ + ":" + std::to_string(c.line) + ": " + why;
    return Outcome::kFailed;
  }

  // The command has acted: the host hears of it, then the frame that shows it runs when asked for.
  Outcome Acted(const ScriptCommand& c, bool thenFrame = false) {
    // The hook runs before the frame, so the host can note the command ahead of what the frame
    // does. wait and step do not come through here and are not reported.
    if (hooks_.done) hooks_.done(c);
    return thenFrame && !Frame() ? Outcome::kStopped : Outcome::kNext;
  }

  // A command that acted unless it gave a reason why not.
  Outcome Checked(const ScriptCommand& c, const std::optional<std::string>& why, bool thenFrame = false) {
    // With a reason, neither the hook nor the frame runs.
    return why ? Fail(c, *why) : Acted(c, thenFrame);
  }

  // Frames until the run's time passes `end` (less a rounding margin) or a quit.
  Outcome FramesUntil(double end) {
    // A quit ends the loop but still gives kNext; the loop in Run sees the request before the next
    // command and ends there.
    while (Time::unscaledTimeAsDouble() < end && !Application::isQuitRequested())
      if (!Frame()) return Outcome::kStopped;
    return Outcome::kNext;
  }

  // Counts from the time at which the command starts, so frames run by earlier commands do not
  // shorten it.
  Outcome Wait(const ScriptCommand& c) {
    // As Engine::RunSeconds: the run's unscaled time, which moves on while game time is paused.
    const double end = Time::unscaledTimeAsDouble() + c.numbers[0] - 1e-9;
    // A script's "step 0" holds the clock still (a recording's first frame): a wait would never end.
    if (scriptStep_ == 0.0 && Time::unscaledTimeAsDouble() < end)
      return Fail(c, "wait cannot end while the frame step is 0");
    // The margin taken off the end absorbs rounding: with steps of 1/60 second, "wait 0.05" is
    // three frames even when their sum falls a hair short, where a fourth would run otherwise.
    // "wait 0" runs none.
    return FramesUntil(end);
  }

  Outcome Tap(const ScriptCommand& c) {
    // Script positions read like a screenshot (top-left origin); the engine counts from the bottom.
    Vector2 from_top{Screen::width() / 2.0f, Screen::height() / 2.0f};
    // No arguments leave the centre set above: 540, 960 on a screen of 1080 by 1920.
    if (c.args.size() == 2) from_top = {float(c.numbers[0]), float(c.numbers[1])};
    // The right and bottom edges are exclusive: on a screen 1080 wide, 1079 is on it and 1080 is
    // off. Both tests use the position from the top, before it is turned over.
    if (from_top.x < 0 || from_top.y < 0 || from_top.x >= float(Screen::width()) ||
        from_top.y >= float(Screen::height()))
      return Fail(c, "tap " + c.args[0] + " " + c.args[1] + " is off the " + std::to_string(Screen::width()) + "x" +
                         std::to_string(Screen::height()) + " screen");
    // On a screen 1920 high, 100 from the top becomes 1820 from the bottom.
    const Vector2 at{from_top.x, float(Screen::height()) - from_top.y};
    // Press and release are queued together and in this order, so the one frame that follows takes
    // both as a tap.
    Input::QueuePointerDown(at);
    Input::QueuePointerUp(at);
    return Acted(c, /*thenFrame=*/true);
  }

  // Of these one-line actions only a click asks for a frame, so that its effect shows before the
  // next command. After the others a script needs its own wait or step to see a frame.
  Outcome Click(const ScriptCommand& c) { return Checked(c, AutomationTargets::Click(c.args[0]), true); }
  Outcome Type(const ScriptCommand& c) { return Checked(c, AutomationTargets::Type(c.args[0], c.args[1])); }
  Outcome Clock(const ScriptCommand& c) { return Checked(c, MoveClock(clock_, c)); }
  Outcome Screenshot(const ScriptCommand& c) { return Checked(c, AutomationTargets::Screenshot(c.args[0])); }
  Outcome Debug(const ScriptCommand& c) { return Checked(c, AutomationTargets::Debug(c.args[0])); }
  Outcome DumpUi(const ScriptCommand& c) { return Checked(c, AutomationTargets::DumpUi(c.args[0])); }

  Outcome Key(const ScriptCommand& c) {
    // Parsing has already found this name, so the lookup cannot come back empty.
    Keyboard::QueueKeyDown(*Keyboard::FromName(c.args[0]));
    return Acted(c, /*thenFrame=*/true);
  }

  Outcome Focus(const ScriptCommand& c) {
    Application::SetInBackground(c.verb == "background");
    return Acted(c);
  }

  Outcome Quit(const ScriptCommand& c) {
    // The host hears of the quit before it is requested. The result is dropped because kQuit ends
    // the run anyway.
    Acted(c);
    Application::Quit();
    return Outcome::kQuit;
  }

  Outcome Pointer(const ScriptCommand& c) {
    // Unlike a tap, the position is not tested against the screen, so a drag that left the window
    // replays as it was. No frame runs here: several pointer commands can gather for the frame
    // that a later step runs.
    const Vector2 at = FromPixel(c.numbers[0], c.numbers[1]);
    if (c.verb == "press") Input::QueuePointerDown(at);
    else if (c.verb == "move") Input::QueuePointerMove(at);
    else Input::QueuePointerUp(at);
    return Acted(c);
  }

  Outcome Scroll(const ScriptCommand& c) {
    // Only the position is turned over to count from the bottom; the wheel steps pass through with
    // the signs the script gave them.
    EventSystem::QueueScroll(FromPixel(c.numbers[0], c.numbers[1]), {float(c.numbers[2]), float(c.numbers[3])});
    return Acted(c);
  }

  Outcome KeyDown(const ScriptCommand& c) {
    const ScriptKey& key = *FindScriptKey(c.args[0]);
    // Each row of ScriptKeys sets exactly one of the two keys, so when appKey is empty fieldKey
    // can be dereferenced.
    if (key.appKey) Keyboard::QueueKeyDown(*key.appKey);
    else EventSystem::QueueKey(*key.fieldKey);
    return Acted(c);
  }

  Outcome Text(const ScriptCommand& c) {
    // The argument is still escaped as it stood in the script; Validate has shown that it can be
    // decoded.
    EventSystem::QueueText(*UnescapeScriptText(c.args[0]));
    return Acted(c);
  }

  Outcome Resize(const ScriptCommand& c) {
    // The order against pointer commands matters: they turn their positions over with the height
    // Screen reports when they run, so a resize has to come before the positions recorded at the
    // new size.
    Screen::SetSize(int(c.numbers[0]), int(c.numbers[1]));
    return Acted(c);
  }

  Outcome Step(const ScriptCommand& c) {
    if (!hooks_.setFrameStep) return Fail(c, "step needs a host that sets the frame time");
    // Remembered so that a later wait can refuse a step of 0, under which its end time would not
    // come.
    scriptStep_ = c.numbers[0];
    hooks_.setFrameStep(*scriptStep_);
    const auto frames = std::int64_t(c.numbers[1]);
    // The step stays set after the loop, so the following waits run at it too, and "step 0.0167 0"
    // sets it without a frame. A quit in mid-count leaves the remaining frames out.
    for (std::int64_t i = 0; i < frames && !Application::isQuitRequested(); ++i)
      if (!Frame()) return Outcome::kStopped;
    return Outcome::kNext;
  }

  Engine& engine_;
  ManualWallClock& clock_;
  const AutomationScript::Hooks& hooks_;
  const std::string& source_;
  std::string* error_;
  std::optional<double> scriptStep_;  // the frame step a "step" command set, if any
};

}  // namespace

// Performs the commands in order with one runner. It returns false only when a command failed; a
// quit and a host that ended the frames count as success, since the script did not go wrong. The
// commands are left as they are.
bool AutomationScript::Run(Engine& engine, ManualWallClock& clock, std::string* error, const Hooks& hooks) const {
  ScriptRunner runner(engine, clock, hooks, source_, error);
  for (const auto& c : commands_) {
    // Tested before each command, as a quit can come from the program as well as from the script.
    // This way out, like kStopped below, skips the cut-short warning: the session ended before the
    // file did.
    if (Application::isQuitRequested()) return true;
    const Outcome outcome = runner.Perform(c);
    if (outcome == Outcome::kFailed) return false;
    if (outcome == Outcome::kStopped) return true;
    // Leaves the loop without returning, so a script's own quit still reaches the warning below.
    if (outcome == Outcome::kQuit) break;
  }
  return WarnIfCutShort();
}

// A recording without its end line stopped being written before its session ended (the program was
// killed, the disk filled, the file was cut): the replay stops where the file does, and says so.
bool AutomationScript::WarnIfCutShort() const {
  if (!isWhole())
    Log::Warning("Automation: " + source_ + " is a recording cut short (no \"end\" line after line " +
                 std::to_string(commands_.empty() ? 0 : commands_.back().line) +
                 "): the replay ends where the file does, not where the session did");
  // A recording that was cut short is worth a warning but is no failure, so the run that ends with
  // this call succeeds.
  return true;
}

bool AutomationScript::ApplyLeadingClocks(ManualWallClock& clock, std::string* error) {
  // A recording's header (recording, option, datafile) comes before its clock.
  auto first = std::find_if(commands_.begin(), commands_.end(), [](const ScriptCommand& c) {
    return c.verb != "option" && c.verb != "clock" && c.verb != "recording" && c.verb != "datafile";
  });
  // Copied out first, so that the commands stay untouched until all the moves have worked.
  std::vector<ScriptCommand> leading;
  for (auto it = commands_.begin(); it != first; ++it)
    if (it->verb == "clock") leading.push_back(*it);
  for (const auto& c : leading)
    if (auto why = MoveClock(clock, c)) {
      // The clocks before this one have already been applied and are not taken back; the caller
      // should treat the wall clock as half set.
      if (error) *error = source_ + ":" + std::to_string(c.line) + ": " + *why;
      return false;
    }
  // Removes the clocks just applied, so that Run does not apply them a second time: option, clock,
  // "clock +60", wait becomes option, wait. Only the part before first is searched, so a clock
  // further down keeps its place and runs there.
  commands_.erase(std::remove_if(commands_.begin(), first, [](const ScriptCommand& c) { return c.verb == "clock"; }),
                  first);
  return true;
}

std::vector<std::string> AutomationScript::options() const {
  std::vector<std::string> words;
  // Name and value follow each other as separate words, as on a command line: "option --seed 7"
  // adds "--seed" and "7". Validate has tried the value's escapes, so decoding gives a text.
  for (const auto& c : commands_)
    if (c.verb == "option") words.insert(words.end(), {c.args[0], *UnescapeScriptText(c.args[1])});
  return words;
}

bool AutomationScript::CheckOptions(
    const std::function<std::optional<std::string>(const std::vector<std::string>&)>& check, std::string* error) const {
  for (const auto& c : commands_) {
    if (c.verb != "option") continue;
    // Handed over one option at a time, so that a refusal can name the line it comes from. The
    // first refusal ends the check.
    if (auto why = check({c.args[0], *UnescapeScriptText(c.args[1])})) {
      if (error) *error = source_ + ":" + std::to_string(c.line) + ": " + *why;
      return false;
    }
  }
  return true;
}

std::vector<AutomationScript::DataFile> AutomationScript::dataFiles() const {
  std::vector<DataFile> files;
  for (const auto& c : commands_)
    if (c.verb == "datafile")
      files.push_back({c.args[0], c.args.size() == 2 ? UnescapeScriptText(c.args[1]) : std::nullopt});
  return files;
}

bool AutomationScript::PlaceDataFiles(const std::filesystem::path& dataDir, std::string* error) const {
  // Ends at the first file that cannot be placed; those placed before it stay.
  for (const auto& file : dataFiles())
    if (auto why = PlaceDataFile(dataDir, file.name, file.text)) {
      if (error) *error = source_ + ": cannot put the recorded " + file.name + " in '" + dataDir.string() + "': " + *why;
      return false;
    }
  return true;
}

std::string ScriptCommand::ToLine() const {
  std::string line = verb;
  // The arguments are kept escaped, as they were read, so a line written here can be parsed back
  // to the same command.
  for (const auto& a : args) line += " " + a;
  return line;
}

const std::vector<ScriptKey>& ScriptKeys() {
  // One row per key a recording can hold, with exactly one of the two targets set: the first two
  // go to Keyboard, the others to EventSystem. A row with both empty would break KeyDown, which
  // dereferences the second when the first is missing.
  static const std::vector<ScriptKey> keys = {
      {"F2", KeyCode::F2, std::nullopt},
      {"Escape", KeyCode::Escape, std::nullopt},
      {"Backspace", std::nullopt, EventSystem::Key::Backspace},
      {"Return", std::nullopt, EventSystem::Key::Return},
  };
  return keys;
}

std::string EscapeScriptText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because bytes of multi-byte characters can be negative as plain char; they would
    // then pass the c < 0x20 test and be escaped instead of copied.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Parse trims blanks at the edges of a text, so only the first and last byte need this: " a b"
    // becomes "\x20a b".
    const bool edgeSpace = (c == ' ' || c == '\t') && (i == 0 || i + 1 == text.size());
    // The backslash comes first, as it begins every escape. A newline becomes \x0A, which keeps
    // the text on one line, and "a#b" becomes "a\x23b".
    if (c == '\\') out += "\\\\";
    else if (c < 0x20 || c == 0x7F || c == '#' || edgeSpace) out += fmt::format("\\x{:02X}", c);
    else out += char(c);
  }
  return out;
}

std::optional<std::string> UnescapeScriptText(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\') {
      out += line[i];
    } else if (i + 1 < line.size() && line[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else {
      unsigned value = 0;
      // The escape takes four characters, so the last one, at i + 3, must lie inside the text.
      // "\x2" at the end and "\n" are both refused.
      if (i + 3 >= line.size() || line[i + 1] != 'x') return std::nullopt;
      auto [end, ec] = std::from_chars(line.data() + i + 2, line.data() + i + 4, value, 16);
      // Both digits must have been used: "\x2G" stops after the 2 and is refused. Being unsigned,
      // value takes no minus sign either.
      if (ec != std::errc{} || end != line.data() + i + 4) return std::nullopt;
      // Two hex digits give at most 0xFF, so one byte holds it. The bytes are not tested as UTF-8:
      // a character may be spelt as several escapes.
      out += char(value);
      // With the loop's own step this passes all four characters of the escape.
      i += 3;
    }
  }
  return out;
}

// Pairs of usage and description; the row with an empty usage is a heading for those after it. The
// texts are kept by hand: a new verb needs a check in Validate, an entry in kActions if it acts
// during the run, and a row here, and a limit such as kMaxScreenSide is repeated here as a plain
// number.
const std::vector<AutomationScript::CommandHelp>& AutomationScript::Commands() {
  static const std::vector<CommandHelp> commands = {
      {"wait SECONDS", "run frames for that much game time (0 to 10000000 seconds)"},
      {"tap [X Y]", "a pointer press and release at pixel X, Y from the top-left corner, as in a screenshot "
                    "(screen centre by default; off the screen is an error); takes one frame"},
      {"click NAME", "a tap at the centre of the active UI object of that name, refused when it is covered there "
                     "or off the screen; takes one frame"},
      {"type NAME TEXT", "set the text of the named input field (TEXT is the rest of the line)"},
      {"clock +SECONDS", "move the wall clock forward"},
      {"clock ISO-8601", "set the wall clock (2026-12-22T08:00:00Z, 2026-12-22T08:00:00+08:00; years 1678-2261)"},
      {"screenshot FILE", "write the current frame as a PNG"},
      {"dump-ui FILE", "write the screen's active UI objects as JSON: scene, and each object's name, path, text as "
                       "shown, rect [x, y, w, h] in pixels from the top-left corner, interactable, covered "
                       "(something else would take a tap at its centre) and, for a text, overflows (at the size "
                       "drawn it does not fit its rect)"},
      {"key F2", "press a hot key (F2 opens and closes the advert inspector); takes one frame"},
      {"key Escape", "the back key (Escape, Android's back): closes the topmost panel or popup; takes one frame"},
      {"debug NAME", "run a debugging control of the program (the Game scene has save-info, has-save, delete-save)"},
      {"background", "the app goes to the background, as when the window is minimised: the save is written, "
                     "the music and a shown advert pause"},
      {"foreground", "the app comes back from the background: the music and the advert go on"},
      {"quit", "end the program"},
      {"", "Recorded sessions (--record) add these; none runs a frame but step:"},
      {"option --NAME VALUE", "an option that shapes the run (--scene, --seed, --size, --tz, the program's own); "
                              "before every other command; the command line wins"},
      {"press X Y", "the pointer goes down at pixel X, Y (from the top-left corner) in the next frame"},
      {"move X Y", "the pointer moves to pixel X, Y in the next frame"},
      {"release X Y", "the pointer goes up at pixel X, Y in the next frame"},
      {"scroll X Y DX DY", "wheel steps DX, DY at pixel X, Y in the next frame"},
      {"keydown NAME", "a key in the next frame: F2, Escape, or Backspace and Return for the selected field"},
      {"text TEXT", "typed text for the selected field (\\\\ is a backslash, \\xNN a byte: # is \\x23)"},
      {"resize WxH", "the screen (the window) took this size (each side 1 to 16384)"},
      {"step DT [N]", "run N frames (default 1; 0 only sets the step) of DT seconds each, the recorded frame time: "
                      "0 or 0.000001 to 1 (as --dt), at most 10000000 seconds in all"},
      {"recording", "the first line of a recording: a replay of one without its end line warns that it was cut short"},
      {"datafile NAME [TEXT]", "a file of the data folder as the recording started (the save; no TEXT: there was "
                               "none); put in place in the replay's data folder before the first scene, a different "
                               "file there kept as NAME.before-replay"},
      {"end", "the last line of a recording written whole"},
  };
  return commands;
}

}  // namespace ombrix
