// The flat options record into which a configuration is mapped for the platform bridge's Initialize.
// Seen by platform bridges and their test doubles; games build a VelmoraAdConfig instead.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "velmora/velmora_error.h"
#include "velmora/velmora_export.h"

namespace velmora {

/// Mutable initialisation options. Lives for one bridge `Initialize` call; not synchronised, so use it
/// from one thread. Nullable texts are std::optional (std::nullopt is null).
struct VELMORA_API VelmoraPlatformInitOptions final {
  std::optional<std::string> AppId;
  std::int64_t MediaId = 0;
  std::optional<std::string> Channel;
  std::optional<std::string> SubChannel;
  bool EnableLog = false;
  std::optional<std::string> MediaName;
  std::optional<std::string> MediaKey;
  std::optional<std::string> MediaVersion;
  std::optional<std::string> PlatformClientId;
  bool ShakeEnabled = false;
  std::optional<std::string> CustomConfigJson;
  std::optional<std::string> DataJson;
  std::optional<std::string> AggregationChannel;
  bool AllowIDFAAccess = false;
  std::optional<std::string> ATags;

  /// The media id in decimal when positive; otherwise AppId when not null (empty stays empty);
  /// otherwise "".
  std::string GetAppIdString() const;
  /// The fields every native library needs to initialise are the app id (GetAppIdString) and MediaKey:
  /// "invalid_config" naming the first one that is empty, or none when both are set.
  std::optional<VelmoraError> MissingRequiredField() const;
  /// "VelmoraPlatformInitOptions(MediaId=…, …)"; the media key shows only as "***" or "<null>".
  std::string ToString() const;
};

}  // namespace velmora
