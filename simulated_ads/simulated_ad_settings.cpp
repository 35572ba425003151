// The settings' names, checks and their calls of the library's control API.
#include "simulated_ads/simulated_ad_settings.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "ombrix/core/settings_text.h"
#include "simulated_ads/simulated_ad_library.h"

namespace velmora::simulated {

using namespace ombrix;  // built on the engine: its names read unqualified here
namespace {

// Turns one comma-separated text into a set of optional choices, and later passes those choices to
// the library as a series of static calls. Parse fills a local value item by item and gives up at
// the first bad one, so a caller gets a whole set or none, and the library is untouched until
// Apply. A field left unset makes no call there. The setting names stand in this help, in Accepted
// and in Parse's chain of branches, so a new one has to go into all three.
const char* kHelp =
    "fill=all|none       every slot fills (the default) or none does (no_fill)\n"
    "nofill=SLOT+SLOT    these slot ids never fill (the game's: 7310011 pray, 7310012 double, 7310013 revive)\n"
    "fail=CODE[@SLOT+SLOT]  loads fail with error CODE (letters, digits, _), in every slot or the listed ones\n"
    "latency=S           seconds from a load to its answer (default 0.03)\n"
    "length=S            seconds an advert plays\n"
    "verified=yes|no     rewards verified or not (default yes)\n"
    "skip=yes|no         the player skips every advert: no reward\n"
    "click=yes|no        the player clicks every advert\n"
    "order=reward-first|close-first  a watched reward video reports its reward before its close (the\n"
    "                    default) or its close first and the reward right after it\n"
    "close=sent|never    closing an advert reports its close (the default) or never does: the advert\n"
    "                    leaves the screen without a word\n"
    "invalid-after=S     a shown advert reports itself invalid S seconds into its show, while it still\n"
    "                    plays (default 0: invalid once shown)\n"
    "reward-after-close=S  with order=close-first (which it implies): the reward comes S seconds after\n"
    "                    the close, as a reward verified on a server does\n";

std::string Accepted() {
  return "accepted: fill=all|none, nofill=SLOT+SLOT, fail=CODE[@SLOT+SLOT], latency=S, length=S, verified=yes|no, "
         "skip=yes|no, click=yes|no, order=reward-first|close-first, close=sent|never, invalid-after=S, "
         "reward-after-close=S (--ads fill=none,latency=0.2)";
}

// Matching is exact and case-sensitive: "Yes" or an empty value gives nullopt, which Parse turns
// into an error, unlike a plain false.
std::optional<bool> YesNo(const std::string& v) {
  if (v == "yes" || v == "true" || v == "1") return true;
  if (v == "no" || v == "false" || v == "0") return false;
  return std::nullopt;
}

// "7310011+7310012": positive slot ids.
std::optional<std::vector<std::int64_t>> Slots(const std::string& v) {
  std::vector<std::int64_t> slots;
  std::istringstream parts(v);
  // One refused part drops the whole list. getline yields nothing after a final '+', so "7310011+"
  // reads as one slot.
  for (std::string part; std::getline(parts, part, '+');) {
    const auto id = ReadSettingInteger<std::int64_t>(part);
    if (!id || *id <= 0) return std::nullopt;
    slots.push_back(*id);
  }
  // An empty text never enters the loop, so this is what refuses "nofill=".
  if (slots.empty()) return std::nullopt;
  return slots;
}

bool IsCode(const std::string& code) {
  if (code.empty() || code.size() > 40) return false;
  // The cast matters where char is signed: a byte above 127 would be negative, which isalnum does
  // not accept.
  for (char c : code)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// Rounds to the nearest millisecond instead of cutting off: 0.0006 s becomes 1, 0.0004 s becomes
// 0.
std::int64_t Millis(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * 1000)); }

}  // namespace

// An empty text gives a value with nothing set. `error` may be null and is written only on
// failure. Names are not trimmed, so in "skip=yes, click=no" the second name is " click" and is
// refused as unknown; an empty item between two commas is refused for having no '='.
std::optional<SimulatedAdSettings> SimulatedAdSettings::Parse(const std::string& text, std::string* error) {
  SimulatedAdSettings s;
  auto fail = [&](const std::string& why) -> std::optional<SimulatedAdSettings> {
    if (error) *error = "--ads: " + why + "; " + Accepted();
    return std::nullopt;
  };
  std::istringstream items(text);
  for (std::string item; std::getline(items, item, ',');) {
    // Only the first '=' splits, so any later one stays in the value.
    const auto eq = item.find('=');
    if (eq == std::string::npos) return fail("'" + item + "' is not NAME=VALUE");
    const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
    auto bad = [&](const char* wanted) { return fail(key + " needs " + wanted + ", not '" + value + "'"); };
    if (key == "fill") {
      if (value != "all" && value != "none") return bad("all or none");
      s.fillAll = value == "all";
    } else if (key == "nofill") {
      auto slots = Slots(value);
      if (!slots) return bad("slot ids joined by + (7310011+7310012)");
      // Assigned, not appended: with two nofill items the later list stands alone.
      s.noFill = *slots;
    } else if (key == "fail") {
      const auto at = value.find('@');
      // Without an '@', `at` is npos and substr takes the whole value; "network_error@7310011"
      // gives the code "network_error".
      const std::string code = value.substr(0, at);
      if (!IsCode(code)) return bad("an error code of letters, digits and _ (fail=1001, fail=network_error@7310011)");
      s.failCode = code;
      if (at != std::string::npos) {
        auto slots = Slots(value.substr(at + 1));
        // "fail=1001@" stops here; let through, its empty list would mean every slot.
        if (!slots) return bad("CODE@SLOT+SLOT with slot ids");
        s.failSlots = *slots;
      }
    } else if (key == "latency" || key == "length" || key == "invalid-after" || key == "reward-after-close") {
      // The four fields share one type, so the conditional below picks the field itself to assign
      // to. A name added to this test needs its own arm there, or its value lands in
      // rewardAfterCloseSeconds.
      auto seconds = ReadSettingSeconds(value, 3600);
      if (!seconds) return bad("seconds from 0 to 3600");
      (key == "latency"         ? s.latencySeconds
       : key == "length"        ? s.lengthSeconds
       : key == "invalid-after" ? s.invalidAfterSeconds
                                : s.rewardAfterCloseSeconds) = seconds;
    } else if (key == "verified" || key == "skip" || key == "click") {
      auto flag = YesNo(value);
      if (!flag) return bad("yes or no");
      (key == "verified" ? s.verified : key == "skip" ? s.skip : s.click) = flag;
    } else if (key == "order") {
      if (value != "reward-first" && value != "close-first") return bad("reward-first or close-first");
      s.closeFirst = value == "close-first";
    } else if (key == "close") {
      if (value != "sent" && value != "never") return bad("sent or never");
      s.reportClose = value == "sent";
    } else {
      return fail("unknown setting '" + key + "'");
    }
  }
  // Checked after the loop so that the order of the items does not matter. Presence counts, not
  // the number: reward-after-close=0 also turns closeFirst on.
  if (s.rewardAfterCloseSeconds) {
    // An unset optional does not equal false, so only an explicit order=reward-first is refused;
    // `!s.closeFirst` would refuse a missing order too.
    if (s.closeFirst == false) return fail("reward-after-close needs order=close-first, not order=reward-first");
    s.closeFirst = true;
  }
  return s;
}

std::string SimulatedAdSettings::Help() { return kHelp; }

void SimulatedAdSettings::Apply() const {
  // The outer test asks whether fill was given, the inner one for its value. The flags below
  // follow the same rule: verified=no holds false and is still sent.
  if (fillAll) {
    if (*fillAll) SimulatedAdLibrary::SetDefaultSlotFill();
    else SimulatedAdLibrary::SetDefaultSlotNoFill();
  }
  for (std::int64_t slot : noFill) SimulatedAdLibrary::SetSlotNoFill(slot);
  if (failCode) {
    const std::string message = "simulated load failure " + *failCode;
    // With no slots listed the default is set and the loop below does nothing; with slots listed
    // only those are set.
    if (failSlots.empty()) SimulatedAdLibrary::SetDefaultSlotFailure(*failCode, message);
    for (std::int64_t slot : failSlots) SimulatedAdLibrary::SetSlotFailure(slot, *failCode, message);
  }
  if (latencySeconds) SimulatedAdLibrary::SetLoadLatencyMillis(Millis(*latencySeconds));
  if (lengthSeconds) SimulatedAdLibrary::SetAdDurationMillis(Millis(*lengthSeconds));
  if (verified) SimulatedAdLibrary::SetRewardVerified(*verified);
  if (skip) SimulatedAdLibrary::SetSkipOnShow(*skip);
  if (click) SimulatedAdLibrary::SetClickOnShow(*click);
  // Also reached when only reward-after-close was given, since Parse fills closeFirst in for it.
  if (closeFirst) SimulatedAdLibrary::SetCloseBeforeReward(*closeFirst);
  if (reportClose) SimulatedAdLibrary::SetReportClose(*reportClose);
  if (invalidAfterSeconds) SimulatedAdLibrary::SetInvalidAfterMillis(Millis(*invalidAfterSeconds));
  if (rewardAfterCloseSeconds) SimulatedAdLibrary::SetRewardAfterCloseMillis(Millis(*rewardAfterCloseSeconds));
}

}  // namespace velmora::simulated
