// Parsing and running automation scripts.
#include "ombrix/host/automation_script.h"

#include <charconv>
#include <cmath>
#include <sstream>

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
  } else if (c.verb == "quit") {
    if (count != 0) return "quit takes no arguments";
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
    if (command.verb == "type") {
      std::string name;
      words >> name;
      std::string rest;
      std::getline(words, rest);
      if (!name.empty()) command.args.push_back(name);
      if (!Trim(rest).empty()) command.args.push_back(Trim(rest));
    } else {
      for (std::string word; words >> word;) command.args.push_back(word);
    }
    if (auto why = Validate(command)) {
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
  auto frame = [&] {
    if (step) return step();
    engine.Step();
    return true;
  };
  auto fail = [&](const ScriptCommand& c, const std::string& why) {
    if (error) *error = source_ + ":" + std::to_string(c.line) + ": " + why;
    return false;
  };
  for (const auto& c : commands_) {
    if (Application::isQuitRequested()) return true;
    if (c.verb == "wait") {
      // As Engine::RunSeconds: the run's unscaled time, which moves on while game time is paused.
      const double end = Time::unscaledTimeAsDouble() + *ParseSeconds(c.args[0]) - 1e-9;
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
      if (!frame()) return true;
    } else if (c.verb == "click") {
      if (auto why = AutomationTargets::Click(c.args[0])) return fail(c, *why);
      if (!frame()) return true;
    } else if (c.verb == "type") {
      if (auto why = AutomationTargets::Type(c.args[0], c.args[1])) return fail(c, *why);
    } else if (c.verb == "clock") {
      const auto& a = c.args[0];
      if (a[0] != '+') clock.Set(*ParseIso8601(a));
      else if (!clock.Advance(std::chrono::duration<double>(*ParseSeconds(a.substr(1)))))
        return fail(c, "clock " + a + " would move the wall clock past the years " +
                           std::to_string(MIN_WALL_CLOCK_YEAR) + " to " + std::to_string(MAX_WALL_CLOCK_YEAR));
    } else if (c.verb == "screenshot") {
      if (auto why = AutomationTargets::Screenshot(c.args[0])) return fail(c, *why);
    } else if (c.verb == "key") {
      Keyboard::QueueKeyDown(*Keyboard::FromName(c.args[0]));
      if (!frame()) return true;
    } else if (c.verb == "debug") {
      if (auto why = AutomationTargets::Debug(c.args[0])) return fail(c, *why);
    } else if (c.verb == "quit") {
      Application::Quit();
      return true;
    }
  }
  return true;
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
      {"quit", "end the program"},
  };
  return commands;
}

}  // namespace ombrix
