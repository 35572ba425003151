// The layer's internal operations are out of reach of code outside it: game code cannot deliver a forged
// native event, mark an advert loaded, make reward arguments, take the bridge or a loader on a bridge of
// its own, or read the legacy app id and platform options. Checked when this file compiles.
#include <gtest/gtest.h>

#include <type_traits>

#include "velmora/velmora.h"

namespace velmora {
namespace {

template <class Ad>
concept CanDeliverNativeEvents = requires(Ad& ad, const VelmoraNativeEvent& event) { ad.HandleNativeEvent(event); };
template <class Ad>
concept CanMarkLoaded = requires(Ad& ad) { ad.MarkLoaded(); };
template <class Sdk>
concept CanTakeTheBridge = requires { Sdk::GetBridge(); };
template <class Manager>
concept CanLoadOnAnyBridge =
    requires(std::shared_ptr<IVelmoraPlatformBridge> bridge) { Manager::CreateAdNative(bridge); };
template <class Config>
concept CanReadInternals = requires(const Config& config) { config.LegacyAppId(); } ||
                           requires(const Config& config) { config.ToPlatformOptions(); };

static_assert(!CanDeliverNativeEvents<VelmoraAd> && !CanDeliverNativeEvents<VelmoraRewardVideoAd> &&
              !CanDeliverNativeEvents<VelmoraInterstitialAd>);
static_assert(!CanMarkLoaded<VelmoraAd> && !CanMarkLoaded<VelmoraRewardVideoAd>);
static_assert(!CanTakeTheBridge<VelmoraAdSdk>);
static_assert(!CanLoadOnAnyBridge<VelmoraAdManager>);
static_assert(!CanReadInternals<VelmoraAdConfig>);
static_assert(!std::is_constructible_v<VelmoraRewardVerificationEventArgs, bool, std::int32_t,
                                       std::optional<std::string>, std::int32_t, std::optional<std::string>>);
// What callers need stays public.
static_assert(requires { VelmoraAdManager::CreateAdNative(); });
static_assert(std::is_copy_constructible_v<VelmoraRewardVerificationEventArgs>);

}  // namespace
}  // namespace velmora
