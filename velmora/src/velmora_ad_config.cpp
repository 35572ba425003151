// VelmoraAdConfig and its Builder: field copies, the app-id rule, the mapping to platform options and the
// text form (which never writes the media key).
#include "velmora/velmora_ad_config.h"

#include <fmt/format.h>

#include "velmora_text.h"

namespace velmora {

using Builder = VelmoraAdConfig::Builder;

// Shares its field with WithAppId, so of the two the later call decides the media id.
Builder& Builder::WithMediaId(std::int64_t value) { mediaId = value; return *this; }

// Keeps the text as given and also adopts it as the media id when it parses to a positive number.
// "1024" sets both, while "game-a" or "-5" changes only the legacy app id and leaves the media id
// as it was.
Builder& Builder::WithAppId(std::optional<std::string> appId) {
  if (!text::IsNullOrEmpty(appId)) {
    auto parsed = text::ParseInt64(*appId);
    if (parsed && *parsed > 0) mediaId = *parsed;
  }
  // Moved last, because the parsing above still reads the text.
  legacyAppId = std::move(appId);
  return *this;
}

Builder& Builder::WithMediaName(std::optional<std::string> value) { mediaName = std::move(value); return *this; }
Builder& Builder::WithMediaKey(std::optional<std::string> value) { mediaKey = std::move(value); return *this; }
Builder& Builder::WithMediaVersion(std::optional<std::string> value) { mediaVersion = std::move(value); return *this; }
Builder& Builder::WithGameChannel(std::optional<std::string> value) { gameChannel = std::move(value); return *this; }
Builder& Builder::WithSubChannel(std::optional<std::string> value) { subChannel = std::move(value); return *this; }
Builder& Builder::WithAggregationChannel(std::optional<std::string> value) {
  aggregationChannel = std::move(value);
  return *this;
}
Builder& Builder::EnableDebug(bool enabled) { enableDebug = enabled; return *this; }
Builder& Builder::WithPlatformClientId(std::optional<std::string> value) {
  platformClientId = std::move(value);
  return *this;
}
Builder& Builder::ShakeEnabled(bool enabled) { shakeEnabled = enabled; return *this; }
Builder& Builder::WithCustomConfigJson(std::optional<std::string> json) { customConfigJson = std::move(json); return *this; }
Builder& Builder::WithDataJson(std::optional<std::string> json) { dataJson = std::move(json); return *this; }
Builder& Builder::AllowIDFAAccess(bool enabled) { allowIDFAAccess = enabled; return *this; }
Builder& Builder::WithATags(std::optional<std::string> value) { aTags = std::move(value); return *this; }

// The config copies the builder's fields, so the builder can be changed and built again without
// affecting configs already handed out.
std::shared_ptr<const VelmoraAdConfig> Builder::Build() const {
  return std::shared_ptr<const VelmoraAdConfig>(new VelmoraAdConfig(*this));
}

// An absent or empty game channel becomes "default", so the channel given to the platform has text
// unless the caller's own was blank in some other way. The other fields are copied unchanged.
VelmoraAdConfig::VelmoraAdConfig(const Builder& b)
    : mediaId_(b.mediaId),
      mediaName_(b.mediaName),
      mediaKey_(b.mediaKey),
      mediaVersion_(b.mediaVersion),
      gameChannel_(text::IsNullOrEmpty(b.gameChannel) ? std::string("default") : *b.gameChannel),
      subChannel_(b.subChannel),
      aggregationChannel_(b.aggregationChannel),
      debugEnabled_(b.enableDebug),
      platformClientId_(b.platformClientId),
      shakeEnabled_(b.shakeEnabled),
      customConfigJson_(b.customConfigJson),
      dataJson_(b.dataJson),
      allowIDFAAccess_(b.allowIDFAAccess),
      aTags_(b.aTags),
      legacyAppId_(b.legacyAppId) {}

// Goes through the public setters, so their rules apply again. The channel comes back as the
// resolved value: one that was left unset returns as an explicit "default".
Builder VelmoraAdConfig::ToBuilder() const {
  Builder b;
  // WithMediaId has to precede WithAppId below. With media id 7 and legacy app id "42" the builder
  // ends up with 42; with legacy app id "abc" it keeps 7.
  b.WithMediaId(mediaId_)
      .WithMediaName(mediaName_)
      .WithMediaKey(mediaKey_)
      .WithMediaVersion(mediaVersion_)
      .WithGameChannel(gameChannel_)
      .WithSubChannel(subChannel_)
      .WithAggregationChannel(aggregationChannel_)
      .EnableDebug(debugEnabled_)
      .WithPlatformClientId(platformClientId_)
      .ShakeEnabled(shakeEnabled_)
      .WithCustomConfigJson(customConfigJson_)
      .WithDataJson(dataJson_);
  // A numeric legacy app id replaces the media id copied above.
  b.WithAppId(legacyAppId_);
  b.AllowIDFAAccess(allowIDFAAccess_).WithATags(aTags_);
  return b;
}

// Passes both the legacy app id and the media id on, leaving the choice between them to the
// options type. A new config field has to be added here as well as in the constructor and
// ToBuilder, or it is lost on the way.
VelmoraPlatformInitOptions VelmoraAdConfig::ToPlatformOptions() const {
  VelmoraPlatformInitOptions o;
  o.AppId = legacyAppId_;
  o.MediaId = mediaId_;
  o.Channel = gameChannel_;
  o.SubChannel = subChannel_;
  o.EnableLog = debugEnabled_;
  o.MediaName = mediaName_;
  o.MediaKey = mediaKey_;
  o.MediaVersion = mediaVersion_;
  o.PlatformClientId = platformClientId_;
  o.ShakeEnabled = shakeEnabled_;
  o.CustomConfigJson = customConfigJson_;
  o.DataJson = dataJson_;
  o.AggregationChannel = aggregationChannel_;
  o.AllowIDFAAccess = allowIDFAAccess_;
  o.ATags = aTags_;
  return o;
}

// Also leaves out both JSON texts, the legacy app id, ATags and the IDFA flag, so two configs with
// equal text may still differ. Absent values are written in two ways, through OrEmpty or
// OrNullMark depending on the field; keep each as it is if something compares this text.
std::string VelmoraAdConfig::ToString() const {
  return fmt::format(
      "VelmoraAdConfig(MediaId={}, MediaName={}, MediaVersion={}, GameChannel={}, SubChannel={}, "
      "AggregationChannel={}, DebugEnabled={}, PlatformClientId={}, ShakeEnabled={})",
      mediaId_, text::OrEmpty(mediaName_), text::OrNullMark(mediaVersion_), gameChannel_,
      text::OrEmpty(subChannel_), text::OrNullMark(aggregationChannel_), text::Bool(debugEnabled_),
      text::OrNullMark(platformClientId_), text::Bool(shakeEnabled_));
}

}  // namespace velmora
