// The wall clock: UTC now and the local date and time, from an injectable source so that tests and
// automation can move the day or the offline time.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace ombrix {

using UtcTime = std::chrono::system_clock::time_point;

// A broken-down local date and time.
struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class IWallClock {
 public:
  virtual ~IWallClock() = default;
  virtual UtcTime UtcNow() = 0;
  virtual LocalDateTime ToLocal(UtcTime time) = 0;
};

// The system clock and the system's time zone.
class SystemWallClock final : public IWallClock {
 public:
  UtcTime UtcNow() override;
  LocalDateTime ToLocal(UtcTime time) override;
};

// A clock that moves only when told to, with a fixed offset from UTC for local time.
class ManualWallClock final : public IWallClock {
 public:
  explicit ManualWallClock(UtcTime start = UtcTime{}, std::chrono::seconds utcOffset = {})
      : now_(start), offset_(utcOffset) {}
  UtcTime UtcNow() override { return now_; }
  LocalDateTime ToLocal(UtcTime time) override;
  void Set(UtcTime time) { now_ = time; }
  void Advance(std::chrono::duration<double> by);
  void SetUtcOffset(std::chrono::seconds offset) { offset_ = offset; }

 private:
  UtcTime now_;
  std::chrono::seconds offset_;
};

// The process-wide wall clock (the system one unless replaced). Main thread.
class WallClock {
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

// The UTC civil time of a Unix time, without the time zone database.
LocalDateTime ToUtcDateTime(UtcTime time);
// Parses "YYYY-MM-DDTHH:MM:SS" with an optional "Z" or "+HH:MM"/"-HH:MM" (a date alone means midnight);
// a time without a zone is UTC. None for anything else.
std::optional<UtcTime> ParseIso8601(std::string_view text);

}  // namespace ombrix
