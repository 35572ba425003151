// The outcome names and their simulated behaviour, from one table that also writes the help.
#include "gameplatform/simulated_platform_settings.h"

#include <sstream>

#include "gameplatform/platform_sdk.h"
#include "ombrix/core/settings_text.h"

namespace gameplatform {
namespace {

// Turns one comma-separated text into settings for the simulated service and puts them into force.
// Parse splits the text at commas, looks a bare word up in a table of players, reads key=value
// items as numbers and gives up at the first item it cannot accept. Apply then passes the result
// to the service through its static setters. One table supplies the names for matching, for error
// messages and for Help, so a new row reaches all three.
struct PlayerRow {
  const char* name;
  SimulatedPlayer player;
  const char* help;
};

const PlayerRow kPlayers[] = {
    {"adult", SimulatedPlayer::Adult, "an adult: the check passes (500) and the game opens (the default)"},
    {"minor-in-time", SimulatedPlayer::MinorWithinPlayTime,
     "a minor with play time left: passes, then after playtime=S (default 3600) the notice and 1001"},
    {"minor-out-of-time", SimulatedPlayer::MinorPlayTimeUsedUp, "a minor whose play time is used up: notice, 1001"},
    {"minor-out-of-hours", SimulatedPlayer::MinorOutsidePlayHours, "a minor outside the play hours: notice, 1000"},
    {"below-age", SimulatedPlayer::BelowAgeRating, "younger than the age rating: refusal dialog, 1100"},
    {"closes-verification", SimulatedPlayer::ClosesVerification,
     "the identity-verification prompt; closing it answers 9002"},
    {"unreachable", SimulatedPlayer::Unreachable, "the check cannot be made: 1200, the start scene stays"},
};

// The defaults quoted here and in the table repeat SimulatedService's constants as plain text, so
// a change to 0.4 or 3600 there has to be made here too.
const char* kSettingsHelp =
    "init-fail=CODE      initialisation fails with CODE (1000, 1001, 1003 or any other)\n"
    "code=CODE           the check answers exactly CODE, without a dialog (e.g. 9001)\n"
    "latency=S           seconds of game time before each answer (default 0.4)\n"
    "playtime=S          a minor's play time for minor-in-time";

constexpr double kMaxSeconds = 86400 * 7;  // a week

std::string Accepted() {
  std::string names;
  for (const auto& row : kPlayers) names += std::string(names.empty() ? "" : ", ") + row.name;
  return "accepted: one of " + names + ", and init-fail=CODE, code=CODE, latency=S, playtime=S "
         "(--platform minor-in-time,playtime=60)";
}

std::string InitMessage(std::int32_t code) {
  switch (code) {
    case InitErrorCode::INVALID_PARAMETER: return "invalid parameter";
    case InitErrorCode::APP_MISMATCH: return "app info does not match the developer console";
    case InitErrorCode::INTERNAL_ERROR: return "SDK internal error";
    default: return "simulated initialisation failure";
  }
}

}  // namespace

std::optional<SimulatedPlatformSettings> SimulatedPlatformSettings::Parse(const std::string& text, std::string* error) {
  SimulatedPlatformSettings settings;
  auto fail = [&](const std::string& why) -> std::optional<SimulatedPlatformSettings> {
    if (error) *error = "--platform: " + why + "; " + Accepted();
    return std::nullopt;
  };
  bool playerSeen = false;
  std::istringstream items(text);
  for (std::string item; std::getline(items, item, ',');) {
    const auto eq = item.find('=');
    const std::string key = item.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
    if (eq == std::string::npos) {
      const PlayerRow* row = nullptr;
      for (const auto& r : kPlayers)
        if (key == r.name) row = &r;
      if (!row) return fail("unknown outcome '" + key + "'");
      if (playerSeen) return fail("more than one outcome ('" + key + "')");
      playerSeen = true;
      settings.player = row->player;
    } else if (key == "init-fail" || key == "code") {
      const auto code = ombrix::ReadSettingInteger<std::int32_t>(value);
      if (!code) return fail(key + " needs a whole number, not '" + value + "'");
      (key == "code" ? settings.complianceCode : settings.initFailure) = *code;
    } else if (key == "latency" || key == "playtime") {
      const auto seconds = ombrix::ReadSettingSeconds(value, kMaxSeconds);
      if (!seconds) return fail(key + " needs seconds from 0 to 604800, not '" + value + "'");
      (key == "latency" ? settings.latencySeconds : settings.playTimeSeconds) = *seconds;
    } else {
      return fail("unknown setting '" + item + "'");
    }
  }
  if (!playerSeen && !settings.initFailure && !settings.complianceCode && !settings.latencySeconds &&
      !settings.playTimeSeconds)
    return fail("no outcome given");
  return settings;
}

std::string SimulatedPlatformSettings::Help() {
  std::string out;
  // Pads names to column 20, in line with kSettingsHelp. A name longer than 20 characters would
  // make the unsigned subtraction wrap.
  for (const auto& row : kPlayers) out += std::string(row.name) + std::string(20 - std::string(row.name).size(), ' ') + row.help + "\n";
  return out + kSettingsHelp + "\n";
}

void SimulatedPlatformSettings::Apply() const {
  // Must come before SetComplianceResult, because SetPlayer clears any forced compliance answer.
  // Settings left unset below keep whatever the service already has.
  SimulatedService::SetPlayer(player);
  if (complianceCode) SimulatedService::SetComplianceResult(*complianceCode, "simulated compliance answer");
  if (initFailure) SimulatedService::FailInit(*initFailure, InitMessage(*initFailure));
  if (latencySeconds) SimulatedService::SetLatencySeconds(*latencySeconds);
  if (playTimeSeconds) SimulatedService::SetMinorPlayTimeSeconds(*playTimeSeconds);
}

}  // namespace gameplatform
