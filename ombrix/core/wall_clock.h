// The wall clock: UTC now and the local date and time, from an injectable source so that tests and
// automation can move the day or the offline time.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

using UtcTime = std::chrono::system_clock::time_point;

// A broken-down local date and time.
struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class OMBRIX_API IWallClock {
 public:
  virtual ~IWallClock() = default;
  virtual UtcTime UtcNow() = 0;
  virtual LocalDateTime ToLocal(UtcTime time) = 0;
};

// How a clock turns a UTC time into local civil time.
using LocalTimeZone = std::function<LocalDateTime(UtcTime)>;

// The system clock, with the system's time zone unless another is given.
class OMBRIX_API SystemWallClock final : public IWallClock {
 public:
  explicit SystemWallClock(LocalTimeZone zone = {}) : zone_(std::move(zone)) {}
  UtcTime UtcNow() override;
  LocalDateTime ToLocal(UtcTime time) override;

 private:
  LocalTimeZone zone_;
};

// A clock that moves only when told to. Local time is a fixed offset from UTC unless a zone is given
// (a host passes the system's zone, so scripted runs keep the machine's or the chosen zone's dates).
class OMBRIX_API ManualWallClock final : public IWallClock {
 public:
  explicit ManualWallClock(UtcTime start = UtcTime{}, std::chrono::seconds utcOffset = {})
      : now_(start), offset_(utcOffset) {}
  UtcTime UtcNow() override { return now_; }
  LocalDateTime ToLocal(UtcTime time) override;
  void Set(UtcTime time) { now_ = time; }
  // False (the clock unchanged) when the result would leave the years a UtcTime can hold.
  bool Advance(std::chrono::duration<double> by);
  void SetUtcOffset(std::chrono::seconds offset) { offset_ = offset; }
  // Local time through this zone instead of the fixed offset; an empty zone goes back to the offset.
  void SetTimeZone(LocalTimeZone zone) { zone_ = std::move(zone); }

 private:
  UtcTime now_;
  std::chrono::seconds offset_;
  LocalTimeZone zone_;
};

// The process-wide wall clock (the system one unless replaced). Main thread.
class OMBRIX_API WallClock {
 public:
  static UtcTime UtcNow();
  static LocalDateTime LocalNow();
  static LocalDateTime ToLocal(UtcTime time);
  // Whole seconds since 1970-01-01 UTC.
  static std::int64_t UnixSeconds();
  static void Set(std::shared_ptr<IWallClock> clock);
  static std::shared_ptr<IWallClock> Current();
  // Back to the system clock.
  static void Reset();
};

// The civil years a UtcTime holds whole: 64-bit nanoseconds reach from 1677-09-21 to 2262-04-11.
inline constexpr int MIN_WALL_CLOCK_YEAR = 1678;
inline constexpr int MAX_WALL_CLOCK_YEAR = 2261;
// time + seconds, or none when that leaves the years above (or seconds is not finite).
OMBRIX_API std::optional<UtcTime> AddSeconds(UtcTime time, double seconds);

// The UTC civil time of a Unix time, without the time zone database.
OMBRIX_API LocalDateTime ToUtcDateTime(UtcTime time);
// Parses "YYYY-MM-DDTHH:MM:SS" with an optional "Z" or "+HH:MM"/"-HH:MM" (a date alone means midnight);
// a time without a zone is UTC. Fields are digits only; the year lies in the range above. None for
// anything else.
OMBRIX_API std::optional<UtcTime> ParseIso8601(std::string_view text);

}  // namespace ombrix
