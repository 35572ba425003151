// Wall clock sources and ISO-8601 parsing.
#include "ombrix/core/wall_clock.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <mutex>

namespace ombrix {
namespace {

// Guards which clock is installed, not the calls on it: a clock shared between threads has to look
// after its own state.
std::mutex clock_mutex;
std::shared_ptr<IWallClock>& ClockSlot() {
  // Made at first use, so the slot is ready even when another file's static initialiser asks for
  // the time. Callers hold clock_mutex.
  static std::shared_ptr<IWallClock> clock = std::make_shared<SystemWallClock>();
  return clock;
}

LocalDateTime FromTm(const std::tm& tm) {
  // tm counts years from 1900 and months from 0: 126 and 11 mean December 2026.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Exactly `digits` decimal digits: from_chars alone would take a minus sign.
bool ReadNumber(std::string_view text, std::size_t& at, std::size_t digits, int& out) {
  if (at + digits > text.size()) return false;
  for (std::size_t i = at; i < at + digits; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + digits, out);
  if (ec != std::errc{} || end != text.data() + at + digits) return false;
  // Moves on only after a full read, so a failed field leaves at where it was.
  at += digits;
  return true;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

UtcTime SystemWallClock::UtcNow() { return std::chrono::system_clock::now(); }

LocalDateTime SystemWallClock::ToLocal(UtcTime time) {
  if (zone_) return zone_(time);
  std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm tm{};
  localtime_r(&t, &tm);
  return FromTm(tm);
}

// Without a zone the instant is shifted and then read as if it were UTC: 23:30 with an offset of
// 3600 seconds gives 00:30 of the next day.
LocalDateTime ManualWallClock::ToLocal(UtcTime time) { return zone_ ? zone_(time) : ToUtcDateTime(time + offset_); }

bool ManualWallClock::Advance(std::chrono::duration<double> by) {
  auto moved = AddSeconds(now_, by.count());
  if (moved) now_ = *moved;
  return moved.has_value();
}

namespace {
using namespace std::chrono;
const sys_days kFirstDay = sys_days{year{MIN_WALL_CLOCK_YEAR} / January / 1};
// Exclusive end: the first instant after the last whole year.
const sys_days kEndDay = sys_days{year{MAX_WALL_CLOCK_YEAR + 1} / January / 1};
}  // namespace

std::optional<UtcTime> AddSeconds(UtcTime time, double seconds) {
  // In double seconds first: converting an out-of-range double to nanoseconds is undefined.
  const double from = duration<double>(time.time_since_epoch()).count();
  const double to = from + seconds;
  const double first = double(duration_cast<std::chrono::seconds>(kFirstDay.time_since_epoch()).count());
  const double end = double(duration_cast<std::chrono::seconds>(kEndDay.time_since_epoch()).count());
  // NaN would slip past both comparisons, hence the finite test.
  if (!std::isfinite(to) || to < first || to >= end) return std::nullopt;
  return time + duration_cast<UtcTime::duration>(duration<double>(seconds));
}

LocalDateTime ToUtcDateTime(UtcTime time) {
  using namespace std::chrono;
  // Rounds down, not towards zero: one second before 1970 must give 23:59:59 on 1969-12-31, and
  // secs - days must not be negative.
  auto secs = floor<seconds>(time);
  auto days = floor<std::chrono::days>(secs);
  year_month_day ymd{sys_days{days}};
  hh_mm_ss hms{secs - days};
  return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), int(hms.hours().count()),
          int(hms.minutes().count()), int(hms.seconds().count())};
}

std::optional<UtcTime> ParseIso8601(std::string_view text) {
  using namespace std::chrono;
  std::size_t at = 0;
  int y, mo, d, h = 0, mi = 0, s = 0;
  if (!ReadNumber(text, at, 4, y) || !Expect(text, at, '-') || !ReadNumber(text, at, 2, mo) ||
      !Expect(text, at, '-') || !ReadNumber(text, at, 2, d))
    return std::nullopt;
  if (at < text.size()) {
    if (text[at] != 'T' && text[at] != ' ') return std::nullopt;
    ++at;
    if (!ReadNumber(text, at, 2, h) || !Expect(text, at, ':') || !ReadNumber(text, at, 2, mi) ||
        !Expect(text, at, ':') || !ReadNumber(text, at, 2, s))
      return std::nullopt;
  }
  int offset = 0;
  if (at < text.size()) {
    char zone = text[at++];
    if (zone == 'Z') {
    } else if (zone == '+' || zone == '-') {
      int oh, om;
      if (!ReadNumber(text, at, 2, oh) || !Expect(text, at, ':') || !ReadNumber(text, at, 2, om) || oh > 23 ||
          om > 59)
        return std::nullopt;
      // Seconds east of UTC, taken off below: 08:00:00+08:00 has 28800 and becomes 00:00:00 UTC.
      offset = (zone == '-' ? -1 : 1) * (oh * 3600 + om * 60);
    } else {
      return std::nullopt;
    }
  }
  if (at != text.size()) return std::nullopt;
  year_month_day ymd{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
  // ok() refuses dates such as 02-30. The year is tested as written; the offset, under a day, can
  // then carry 1678-01-01 to 1677-12-31, which 64-bit nanoseconds still hold.
  if (!ymd.ok() || y < MIN_WALL_CLOCK_YEAR || y > MAX_WALL_CLOCK_YEAR || h > 23 || mi > 59 || s > 59)
    return std::nullopt;
  auto t = sys_days{ymd} + hours{h} + minutes{mi} + seconds{s} - seconds{offset};
  return time_point_cast<UtcTime::duration>(t);
}

UtcTime WallClock::UtcNow() { return Current()->UtcNow(); }
LocalDateTime WallClock::LocalNow() {
  // One clock answers both calls, so a Set in between cannot pair one clock's time with another's
  // zone.
  auto clock = Current();
  return clock->ToLocal(clock->UtcNow());
}
LocalDateTime WallClock::ToLocal(UtcTime time) { return Current()->ToLocal(time); }

std::int64_t WallClock::UnixSeconds() {
  // Rounds down, so half a second before 1970 is -1, not 0.
  return std::chrono::floor<std::chrono::seconds>(UtcNow().time_since_epoch()).count();
}

void WallClock::Set(std::shared_ptr<IWallClock> clock) {
  std::lock_guard lock(clock_mutex);
  ClockSlot() = clock ? std::move(clock) : std::make_shared<SystemWallClock>();
}

std::shared_ptr<IWallClock> WallClock::Current() {
  // The caller gets a share of the clock, which keeps it alive if Set replaces it meanwhile.
  std::lock_guard lock(clock_mutex);
  return ClockSlot();
}

void WallClock::Reset() { Set(nullptr); }

}  // namespace ombrix
