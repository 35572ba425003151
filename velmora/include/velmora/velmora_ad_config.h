// The immutable configuration of the advertising layer, made with its fluent Builder and given to
// VelmoraAdSdk::Init. Nullable texts are std::optional<std::string>: std::nullopt is null, "" is empty.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "velmora/velmora_export.h"
#include "velmora/velmora_platform_init_options.h"

namespace velmora {

/// Configuration of the whole layer: account identifiers, channels and native library switches.
///
/// Threading: immutable once built; share the `std::shared_ptr<const VelmoraAdConfig>` that `Build`
/// returns freely between threads. Ownership: shared by whoever holds it; the layer keeps the one last
/// accepted by `Init` (see VelmoraAdManager::CurrentConfig).
class VELMORA_API VelmoraAdConfig final {
 public:
  /// Collects the fields of a configuration. Mutable and not safe for use from several threads at once;
  /// may be used again after `Build`. Every setter stores its value unchanged (null and empty included)
  /// and returns the same builder so that calls chain.
  class Builder final {
   public:
    Builder() = default;

    /// Any value is accepted, 0 and negatives included.
    Builder& WithMediaId(std::int64_t value);
    /// Keeps `appId` as the legacy app id; when it is a positive decimal number (white space and one
    /// sign around the digits allowed, 64-bit range) it also becomes the media id.
    Builder& WithAppId(std::optional<std::string> appId);
    Builder& WithMediaName(std::optional<std::string> value);
    Builder& WithMediaKey(std::optional<std::string> value);
    Builder& WithMediaVersion(std::optional<std::string> value);
    /// A null or empty channel builds as "default".
    Builder& WithGameChannel(std::optional<std::string> value);
    Builder& WithSubChannel(std::optional<std::string> value);
    Builder& WithAggregationChannel(std::optional<std::string> value);
    Builder& EnableDebug(bool enabled);
    Builder& WithPlatformClientId(std::optional<std::string> value);
    Builder& ShakeEnabled(bool enabled);
    Builder& WithCustomConfigJson(std::optional<std::string> json);
    Builder& WithDataJson(std::optional<std::string> json);
    Builder& AllowIDFAAccess(bool enabled);
    Builder& WithATags(std::optional<std::string> value);

    /// A new configuration copying every field. Never fails; nothing but the channel is checked.
    std::shared_ptr<const VelmoraAdConfig> Build() const;

   private:
    friend class VelmoraAdConfig;
    std::int64_t mediaId = 0;
    std::optional<std::string> mediaName = std::string("Ombrix Velmora Demo");
    std::optional<std::string> mediaKey;
    std::optional<std::string> mediaVersion;
    std::optional<std::string> gameChannel = std::string("default");
    std::optional<std::string> subChannel;
    std::optional<std::string> aggregationChannel;
    bool enableDebug = true;
    std::optional<std::string> platformClientId;
    bool shakeEnabled = true;
    std::optional<std::string> customConfigJson;
    std::optional<std::string> dataJson;
    std::optional<std::string> legacyAppId;
    bool allowIDFAAccess = true;
    std::optional<std::string> aTags;
  };

  std::int64_t MediaId() const { return mediaId_; }
  const std::optional<std::string>& MediaName() const { return mediaName_; }
  /// Secret: never written by ToString or logged by the layer.
  const std::optional<std::string>& MediaKey() const { return mediaKey_; }
  const std::optional<std::string>& MediaVersion() const { return mediaVersion_; }
  /// Never null or empty.
  const std::string& GameChannel() const { return gameChannel_; }
  const std::optional<std::string>& SubChannel() const { return subChannel_; }
  const std::optional<std::string>& AggregationChannel() const { return aggregationChannel_; }
  bool DebugEnabled() const { return debugEnabled_; }
  const std::optional<std::string>& PlatformClientId() const { return platformClientId_; }
  bool ShakeEnabled() const { return shakeEnabled_; }
  const std::optional<std::string>& CustomConfigJson() const { return customConfigJson_; }
  /// Preferred over CustomConfigJson by the platform bridge.
  const std::optional<std::string>& DataJson() const { return dataJson_; }
  bool AllowIDFAAccess() const { return allowIDFAAccess_; }
  const std::optional<std::string>& ATags() const { return aTags_; }

  /// A builder holding this configuration's values (a numeric legacy app id wins over the media id).
  Builder ToBuilder() const;
  /// "VelmoraAdConfig(MediaId=…, …)"; the media key and free JSON texts are never written.
  std::string ToString() const;

 private:
  friend struct VelmoraLayerAccess;  // the layer's own operations; defined only inside the layer

  explicit VelmoraAdConfig(const Builder& builder);
  // The text last given to Builder::WithAppId.
  const std::optional<std::string>& LegacyAppId() const { return legacyAppId_; }
  // The flat options record handed to the platform bridge.
  VelmoraPlatformInitOptions ToPlatformOptions() const;

  std::int64_t mediaId_;
  std::optional<std::string> mediaName_;
  std::optional<std::string> mediaKey_;
  std::optional<std::string> mediaVersion_;
  std::string gameChannel_;
  std::optional<std::string> subChannel_;
  std::optional<std::string> aggregationChannel_;
  bool debugEnabled_;
  std::optional<std::string> platformClientId_;
  bool shakeEnabled_;
  std::optional<std::string> customConfigJson_;
  std::optional<std::string> dataJson_;
  bool allowIDFAAccess_;
  std::optional<std::string> aTags_;
  std::optional<std::string> legacyAppId_;
};

}  // namespace velmora
