// The app-id text sent to the native library, the check of the fields it needs, and the options' text
// form (the key masked).
#include "velmora/velmora_platform_init_options.h"

#include <fmt/format.h>

#include "velmora/velmora_error_codes.h"
#include "velmora_text.h"

namespace velmora {

// A positive MediaId wins over AppId: MediaId 12 with AppId "abc" gives "12", while MediaId 0
// gives "abc". The result is empty when neither is usable, which MissingRequiredField relies on.
std::string VelmoraPlatformInitOptions::GetAppIdString() const {
  if (MediaId > 0) return std::to_string(MediaId);
  if (AppId) return *AppId;
  return std::string();
}

// Reports one problem at a time, the id before the key. With MediaId 0, an AppId set to "" counts
// as missing just like a null one.
std::optional<VelmoraError> VelmoraPlatformInitOptions::MissingRequiredField() const {
  const char* message = nullptr;
  if (GetAppIdString().empty()) {
    message = "VelmoraAdConfig.MediaId must be greater than zero, or AppId set";
  } else if (text::IsNullOrEmpty(MediaKey)) {
    message = "VelmoraAdConfig.MediaKey cannot be empty";
  }
  if (!message) return std::nullopt;
  return VelmoraError(std::string(error_codes::kInvalidConfig), message);
}

// Placeholders are filled by position, so a new field needs its argument at the same place. Null
// shows as nothing for fields passed through OrEmpty and as "<null>" for those through OrNullMark.
std::string VelmoraPlatformInitOptions::ToString() const {
  return fmt::format(
      "VelmoraPlatformInitOptions(MediaId={}, AppId={}, Channel={}, SubChannel={}, EnableLog={}, "
      "MediaName={}, MediaVersion={}, MediaKey={}, AggregationChannel={}, PlatformClientId={}, "
      "ShakeEnabled={}, AllowIDFAAccess={}, ATags={})",
      MediaId, text::OrEmpty(AppId), text::OrEmpty(Channel), text::OrEmpty(SubChannel), text::Bool(EnableLog),
      text::OrEmpty(MediaName), text::OrNullMark(MediaVersion), text::Masked(MediaKey),
      text::OrNullMark(AggregationChannel), text::OrNullMark(PlatformClientId), text::Bool(ShakeEnabled),
      text::Bool(AllowIDFAAccess), text::OrNullMark(ATags));
}

}  // namespace velmora
