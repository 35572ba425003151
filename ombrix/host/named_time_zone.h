// IANA time zones by name ("Asia/Shanghai"), read from the system's zone files by a time-zone library,
// so that a run's local time zone never goes through the process's TZ variable, which other threads
// (the JVM's among them) read while it would change. Desktop hosts only.
#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "ombrix/core/ombrix_export.h"
#include "ombrix/core/wall_clock.h"

namespace date {
class time_zone;
}

namespace ombrix {

class OMBRIX_API NamedTimeZone {
 public:
  // Where the names are looked up, for messages.
  static constexpr const char* kZoneFolder = "/usr/share/zoneinfo";

  // The zone of that name, or none when there is no such zone (or no zone files at all).
  static std::optional<NamedTimeZone> Find(const std::string& name);

  LocalDateTime ToLocal(UtcTime time) const;
  // Local time minus UTC at that moment.
  std::chrono::seconds UtcOffset(UtcTime time) const;

 private:
  explicit NamedTimeZone(const date::time_zone* zone) : zone_(zone) {}
  const date::time_zone* zone_;  // owned by the library's database, which lives as long as the process
};

}  // namespace ombrix
