// Parsing and running automation scripts.
#include "ombrix/host/automation_script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "ombrix/core/application.h"
#include "ombrix/core/automation_targets.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/input.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/screen.h"
#include "ombrix/core/wall_clock.h"

namespace ombrix {
namespace {

std::optional<double> ParseSeconds(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
    return std::nullopt;
  return value;
}

std::string Trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Checks one command's arguments; an error text or none.
std::optional<std::string> Validate(const ScriptCommand& c) {
  auto count = c.args.size();
  if (c.verb == "wait") {
    if (count != 1 || !ParseSeconds(c.args[0])) return "wait needs a number of seconds (wait 2.5)";
  } else if (c.verb == "tap") {
    if (count != 0 && (count != 2 || !ParseSeconds(c.args[0]) || !ParseSeconds(c.args[1])))
      return "tap takes no position or an X and a Y (tap 540 960)";
  } else if (c.verb == "click") {
    if (count != 1) return "click needs one object name (click PrayButton)";
  } else if (c.verb == "type") {
    if (count != 2) return "type needs an object name and a text (type CodeInput QUILLMOSS7)";
  } else if (c.verb == "clock") {
    if (count != 1) return "clock needs +SECONDS or an ISO-8601 time";
    const auto& a = c.args[0];
    if (a[0] == '+' ? !ParseSeconds(a.substr(1)) : !ParseIso8601(a))
      return "clock needs +SECONDS or an ISO-8601 time, not '" + a + "'";
  } else if (c.verb == "screenshot") {
    if (count != 1) return "screenshot needs a file name";
  } else if (c.verb == "quit") {
    if (count != 0) return "quit takes no arguments";
  } else {
    return "unknown command '" + c.verb + "'";
  }
  return std::nullopt;
}

}  // namespace

std::optional<AutomationScript> AutomationScript::Parse(const std::string& text, const std::string& sourceName,
                                                        std::string* error) {
  AutomationScript script;
  script.source_ = sourceName;
  std::istringstream lines(text);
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
      // Same tolerance as Engine::RunSeconds: game time is a sum of steps.
      const double end = Time::timeAsDouble() + *ParseSeconds(c.args[0]) - 1e-9;
      while (Time::timeAsDouble() < end && !Application::isQuitRequested())
        if (!frame()) return true;
    } else if (c.verb == "tap") {
      Vector2 at{Screen::width() / 2.0f, Screen::height() / 2.0f};
      if (c.args.size() == 2) at = {float(*ParseSeconds(c.args[0])), float(*ParseSeconds(c.args[1]))};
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
      if (a[0] == '+') clock.Advance(std::chrono::duration<double>(*ParseSeconds(a.substr(1))));
      else clock.Set(*ParseIso8601(a));
    } else if (c.verb == "screenshot") {
      if (auto why = AutomationTargets::Screenshot(c.args[0])) return fail(c, *why);
    } else if (c.verb == "quit") {
      Application::Quit();
      return true;
    }
  }
  return true;
}

}  // namespace ombrix
