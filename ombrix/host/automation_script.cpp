// Parsing and running automation scripts.
#include "ombrix/host/automation_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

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

std::optional<double> ParseSeconds(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
    return std::nullopt;
  return value;
}

// A screen coordinate; negative ones parse so that the run can say they are off the screen.
std::optional<float> ParseCoordinate(const std::string& text) {
  float value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> ParseNumber(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A recorded pixel, counted from the top-left corner, as the engine counts it (from the bottom-left).
// In double, so that a position the recorder wrote comes back to the very same float.
Vector2 FromPixel(const std::string& x, const std::string& y) {
  return {float(*ParseNumber(x)), float(double(Screen::height()) - *ParseNumber(y))};
}

std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  const auto x = text.find('x');
  int w = 0, h = 0;
  if (x == std::string::npos) return std::nullopt;
  auto [wEnd, wEc] = std::from_chars(text.data(), text.data() + x, w);
  auto [hEnd, hEc] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  if (wEc != std::errc{} || hEc != std::errc{} || wEnd != text.data() + x || hEnd != text.data() + text.size() ||
      w < 1 || h < 1)
    return std::nullopt;
  return std::pair{w, h};
}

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
  for (const auto& option : CurrentAppIdentity().options) names.push_back(option.name);
  return names;
}

bool AllNumbers(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (!ParseNumber(a)) return false;
  return true;
}

std::string Trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Everything a clock step can move: the whole span of years a wall clock holds.
constexpr double kMaxClockStepSeconds = (MAX_WALL_CLOCK_YEAR + 1 - MIN_WALL_CLOCK_YEAR) * 366.0 * 86400.0;

std::optional<std::string> ValidateClock(const std::string& a) {
  if (a[0] == '+') {
    auto seconds = ParseSeconds(a.substr(1));
    if (!seconds || *seconds > kMaxClockStepSeconds)
      return "clock +SECONDS needs a number of seconds from 0 to " + std::to_string(std::int64_t(kMaxClockStepSeconds)) +
             ", not '" + QuoteForLog(a) + "'";
    return std::nullopt;
  }
  if (!ParseIso8601(a))
    return "clock needs +SECONDS or an ISO-8601 time from year " + std::to_string(MIN_WALL_CLOCK_YEAR) + " to " +
           std::to_string(MAX_WALL_CLOCK_YEAR) + " in digits (clock 2026-12-22T08:00:00+08:00), not '" + QuoteForLog(a) + "'";
  return std::nullopt;
}

// Sets the clock (ISO-8601) or moves it (+SECONDS); an error text or none.
std::optional<std::string> MoveClock(ManualWallClock& clock, const std::string& a) {
  if (a[0] != '+') clock.Set(*ParseIso8601(a));
  else if (!clock.Advance(std::chrono::duration<double>(*ParseSeconds(a.substr(1)))))
    return "clock " + a + " would move the wall clock past the years " + std::to_string(MIN_WALL_CLOCK_YEAR) + " to " +
           std::to_string(MAX_WALL_CLOCK_YEAR);
  return std::nullopt;
}

// Checks one command's arguments; an error text or none.
std::optional<std::string> Validate(const ScriptCommand& c) {
  auto count = c.args.size();
  if (c.verb == "wait") {
    if (auto seconds = count == 1 ? ParseSeconds(c.args[0]) : std::nullopt; !seconds || *seconds > kMaxRunSeconds)
      return "wait needs a number of seconds from 0 to " + std::to_string(std::int64_t(kMaxRunSeconds)) + " (wait 2.5)";
  } else if (c.verb == "tap") {
    if (count != 0 && (count != 2 || !ParseCoordinate(c.args[0]) || !ParseCoordinate(c.args[1])))
      return "tap takes no position or an X and a Y (tap 540 960)";
  } else if (c.verb == "click") {
    if (count != 1) return "click needs one object name (click PrayButton)";
  } else if (c.verb == "type") {
    if (count != 2) return "type needs an object name and a text (type GiftCodeInput QUILLMOSS7)";
  } else if (c.verb == "clock") {
    if (count != 1) return "clock needs +SECONDS or an ISO-8601 time";
    return ValidateClock(c.args[0]);
  } else if (c.verb == "screenshot") {
    if (count != 1) return "screenshot needs a file name";
  } else if (c.verb == "key") {
    if (count != 1 || !Keyboard::FromName(c.args[0]))
      return "key needs one key name (accepted: " + Keyboard::Names() + ")";
  } else if (c.verb == "debug") {
    if (count != 1 || !AutomationTargets::HasDebugCommand(c.args[0]))
      return "debug needs one debugging control (accepted: " + AutomationTargets::DebugCommandNames() + ")";
  } else if (c.verb == "quit" || c.verb == "background" || c.verb == "foreground") {
    if (count != 0) return c.verb + " takes no arguments";
  } else if (c.verb == "option") {
    const auto names = RecordedOptions();
    const bool known = count == 2 && std::find(names.begin(), names.end(), c.args[0]) != names.end();
    if (!known) return "option needs one of " + fmt::format("{}", fmt::join(names, ", ")) + " and its value";
    if (!UnescapeScriptText(c.args[1])) return "option's value takes \\\\ and \\xNN escapes only (option --ads fill\\x20none)";
  } else if (c.verb == "press" || c.verb == "move" || c.verb == "release") {
    if (count != 2 || !AllNumbers(c.args)) return c.verb + " needs an X and a Y (" + c.verb + " 540 960)";
  } else if (c.verb == "scroll") {
    if (count != 4 || !AllNumbers(c.args)) return "scroll needs X Y and the steps DX DY (scroll 540 960 0 -1)";
  } else if (c.verb == "keydown") {
    if (count != 1 || !FindScriptKey(c.args[0])) return "keydown needs one key name (accepted: " + ScriptKeyNames() + ")";
  } else if (c.verb == "text") {
    if (count != 1 || !UnescapeScriptText(c.args[0]))
      return "text needs the typed text, with \\\\ and \\xNN escapes only (text gift\\x20code)";
  } else if (c.verb == "resize") {
    if (count != 1 || !ParseSize(c.args[0])) return "resize needs WIDTHxHEIGHT (resize 540x960)";
  } else if (c.verb == "step") {
    const auto dt = count >= 1 ? ParseSeconds(c.args[0]) : std::nullopt;
    std::int64_t frames = 0;
    const bool framesOk = count == 1 || (count == 2 && std::from_chars(c.args[1].data(), c.args[1].data() + c.args[1].size(), frames).ptr ==
                                                           c.args[1].data() + c.args[1].size() && frames >= 0);
    if (!dt || !framesOk) return "step needs a frame time in seconds and a frame count (step 0.0167 3)";
  } else {
    return "unknown command '" + QuoteForLog(c.verb) + "'";
  }
  return std::nullopt;
}

// Editors on Windows save UTF-8 with a byte-order mark; it is invisible, so it must not become part of
// the first command's name.
std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return text.substr(0, kMark.size()) == kMark ? text.substr(kMark.size()) : text;
}

}  // namespace

std::optional<AutomationScript> AutomationScript::Parse(const std::string& text, const std::string& sourceName,
                                                        std::string* error) {
  AutomationScript script;
  script.source_ = sourceName;
  std::istringstream lines{std::string(WithoutByteOrderMark(text))};
  std::string raw;
  for (int number = 1; std::getline(lines, raw); ++number) {
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::string line = Trim(raw);
    if (line.empty()) continue;
    ScriptCommand command{number, {}, {}};
    std::istringstream words(line);
    words >> command.verb;
    if (command.verb == "text") {
      std::string rest;
      std::getline(words, rest);
      if (!Trim(rest).empty()) command.args.push_back(Trim(rest));
    } else if (command.verb == "type" || command.verb == "option") {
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
    if (!why && command.verb == "option" && !script.commands_.empty() && script.commands_.back().verb != "option")
      why = "option lines come before every other command";
    if (why) {
      if (error) *error = sourceName + ":" + std::to_string(number) + ": " + *why;
      return std::nullopt;
    }
    script.commands_.push_back(std::move(command));
  }
  return script;
}

std::optional<AutomationScript> AutomationScript::Load(const std::string& path, std::string* error) {
  auto text = ReadFileText(path);
  if (!text) {
    if (error) *error = path + ": cannot read the script";
    return std::nullopt;
  }
  return Parse(*text, path, error);
}

bool AutomationScript::Run(Engine& engine, ManualWallClock& clock, std::string* error, const StepFrame& step) const {
  return Run(engine, clock, error, Hooks{step, {}, {}});
}

bool AutomationScript::Run(Engine& engine, ManualWallClock& clock, std::string* error, const Hooks& hooks) const {
  auto frame = [&] {
    if (hooks.step) return hooks.step();
    engine.Step();
    return true;
  };
  auto fail = [&](const ScriptCommand& c, const std::string& why) {
    if (error) *error = source_ + ":" + std::to_string(c.line) + ": " + why;
    return false;
  };
  std::optional<double> scriptStep;  // the frame step a "step" command set, if any
  auto done = [&](const ScriptCommand& c) {
    if (hooks.done) hooks.done(c);
  };
  for (const auto& c : commands_) {
    if (Application::isQuitRequested()) return true;
    if (c.verb == "wait") {
      // As Engine::RunSeconds: the run's unscaled time, which moves on while game time is paused.
      const double end = Time::unscaledTimeAsDouble() + *ParseSeconds(c.args[0]) - 1e-9;
      // A script's "step 0" holds the clock still (a recording's first frame): a wait would never end.
      if (scriptStep == 0.0 && Time::unscaledTimeAsDouble() < end)
        return fail(c, "wait cannot end while the frame step is 0");
      while (Time::unscaledTimeAsDouble() < end && !Application::isQuitRequested())
        if (!frame()) return true;
    } else if (c.verb == "tap") {
      // Script positions read like a screenshot (top-left origin); the engine counts from the bottom.
      Vector2 from_top{Screen::width() / 2.0f, Screen::height() / 2.0f};
      if (c.args.size() == 2) from_top = {*ParseCoordinate(c.args[0]), *ParseCoordinate(c.args[1])};
      if (from_top.x < 0 || from_top.y < 0 || from_top.x >= float(Screen::width()) ||
          from_top.y >= float(Screen::height()))
        return fail(c, "tap " + c.args[0] + " " + c.args[1] + " is off the " + std::to_string(Screen::width()) +
                           "x" + std::to_string(Screen::height()) + " screen");
      const Vector2 at{from_top.x, float(Screen::height()) - from_top.y};
      Input::QueuePointerDown(at);
      Input::QueuePointerUp(at);
      done(c);
      if (!frame()) return true;
    } else if (c.verb == "click") {
      if (auto why = AutomationTargets::Click(c.args[0])) return fail(c, *why);
      done(c);
      if (!frame()) return true;
    } else if (c.verb == "type") {
      if (auto why = AutomationTargets::Type(c.args[0], c.args[1])) return fail(c, *why);
      done(c);
    } else if (c.verb == "clock") {
      if (auto why = MoveClock(clock, c.args[0])) return fail(c, *why);
      done(c);
    } else if (c.verb == "screenshot") {
      if (auto why = AutomationTargets::Screenshot(c.args[0])) return fail(c, *why);
      done(c);
    } else if (c.verb == "key") {
      Keyboard::QueueKeyDown(*Keyboard::FromName(c.args[0]));
      done(c);
      if (!frame()) return true;
    } else if (c.verb == "debug") {
      if (auto why = AutomationTargets::Debug(c.args[0])) return fail(c, *why);
      done(c);
    } else if (c.verb == "background" || c.verb == "foreground") {
      Application::SetInBackground(c.verb == "background");
      done(c);
    } else if (c.verb == "quit") {
      Application::Quit();
      return true;
    } else if (c.verb == "press" || c.verb == "move" || c.verb == "release") {
      const Vector2 at = FromPixel(c.args[0], c.args[1]);
      if (c.verb == "press") Input::QueuePointerDown(at);
      else if (c.verb == "move") Input::QueuePointerMove(at);
      else Input::QueuePointerUp(at);
      done(c);
    } else if (c.verb == "scroll") {
      EventSystem::QueueScroll(FromPixel(c.args[0], c.args[1]),
                               {float(*ParseNumber(c.args[2])), float(*ParseNumber(c.args[3]))});
      done(c);
    } else if (c.verb == "keydown") {
      const ScriptKey& key = *FindScriptKey(c.args[0]);
      if (key.appKey) Keyboard::QueueKeyDown(*key.appKey);
      else EventSystem::QueueKey(*key.fieldKey);
      done(c);
    } else if (c.verb == "text") {
      EventSystem::QueueText(*UnescapeScriptText(c.args[0]));
      done(c);
    } else if (c.verb == "resize") {
      const auto [w, h] = *ParseSize(c.args[0]);
      Screen::SetSize(w, h);
      done(c);
    } else if (c.verb == "step") {
      if (!hooks.setFrameStep) return fail(c, "step needs a host that sets the frame time");
      scriptStep = *ParseSeconds(c.args[0]);
      hooks.setFrameStep(*scriptStep);
      const std::int64_t frames = c.args.size() == 2 ? std::stoll(c.args[1]) : 1;
      for (std::int64_t i = 0; i < frames && !Application::isQuitRequested(); ++i)
        if (!frame()) return true;
    }
  }
  return true;
}

bool AutomationScript::ApplyLeadingClocks(ManualWallClock& clock, std::string* error) {
  auto first = std::find_if(commands_.begin(), commands_.end(),
                            [](const ScriptCommand& c) { return c.verb != "option" && c.verb != "clock"; });
  std::vector<ScriptCommand> leading;
  for (auto it = commands_.begin(); it != first; ++it)
    if (it->verb == "clock") leading.push_back(*it);
  for (const auto& c : leading)
    if (auto why = MoveClock(clock, c.args[0])) {
      if (error) *error = source_ + ":" + std::to_string(c.line) + ": " + *why;
      return false;
    }
  commands_.erase(std::remove_if(commands_.begin(), first, [](const ScriptCommand& c) { return c.verb == "clock"; }),
                  first);
  return true;
}

std::vector<std::string> AutomationScript::options() const {
  std::vector<std::string> words;
  for (const auto& c : commands_)
    if (c.verb == "option") words.insert(words.end(), {c.args[0], *UnescapeScriptText(c.args[1])});
  return words;
}

std::string ScriptCommand::ToLine() const {
  std::string line = verb;
  for (const auto& a : args) line += " " + a;
  return line;
}

const std::vector<ScriptKey>& ScriptKeys() {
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
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool edgeSpace = (c == ' ' || c == '\t') && (i == 0 || i + 1 == text.size());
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
      if (i + 3 >= line.size() || line[i + 1] != 'x') return std::nullopt;
      auto [end, ec] = std::from_chars(line.data() + i + 2, line.data() + i + 4, value, 16);
      if (ec != std::errc{} || end != line.data() + i + 4) return std::nullopt;
      out += char(value);
      i += 3;
    }
  }
  return out;
}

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
      {"resize WxH", "the screen (the window) took this size"},
      {"step DT [N]", "run N frames (default 1; 0 only sets the step) of DT seconds each, the recorded frame time"},
  };
  return commands;
}

}  // namespace ombrix
