/*
 * Finds a zone by name in the library's database and gets local time by adding the offset in force
 * at that UTC moment.
 */
#include "ombrix/host/named_time_zone.h"

#include <date/tz.h>

#include <exception>

namespace ombrix {

std::optional<NamedTimeZone> NamedTimeZone::Find(const std::string& name) {
  try {
    return NamedTimeZone(date::locate_zone(name));
  } catch (const std::exception&) {  // unknown name, or no zone files to read
    return std::nullopt;
  }
}

LocalDateTime NamedTimeZone::ToLocal(UtcTime time) const {
  return ToUtcDateTime(time + UtcOffset(time));
}

std::chrono::seconds NamedTimeZone::UtcOffset(UtcTime time) const {
  // Rounds down to whole seconds, so 10.9 s asks about second 10.
  return zone_->get_info(std::chrono::floor<std::chrono::seconds>(time)).offset;
}

}  // namespace ombrix
