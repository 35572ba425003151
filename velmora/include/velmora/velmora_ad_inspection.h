// A read-only look inside the advertising layer for debugging tools: its initialisation state and
// configuration, every advert it is loading or has loaded, and each advert's events with their times.
// Everything is read from the layer's own state at the moment of the call; nothing here changes it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velmora/velmora_ad_type.h"
#include "velmora/velmora_export.h"

namespace velmora {

/// Where an advert stands. An advert object exists from its successful load on; "Loading" is a load the
/// bridge has not answered yet. An advert its owner let go keeps the state it had then (`Released`).
enum class VelmoraAdInspectionState {
  Loading,    // asked of the bridge, no answer yet
  Ready,      // loaded and not yet shown (`IsLoaded`)
  Showing,    // a show was accepted and the advert has not left the screen
  Closed,     // shown, then left the screen: its "close" came, or the library reported it "uncovered"
  Destroyed,  // `Destroy` was called
};

/// "loading", "ready", "showing", "closed" or "destroyed".
VELMORA_API std::string_view ToString(VelmoraAdInspectionState state);

/// Where the layer's initialisation stands.
enum class VelmoraAdInitState {
  NotInitialized,  // no configuration applied (never asked, or asked with none)
  Requested,       // the bridge has been asked and has not answered
  Initialized,     // `VelmoraAdSdk::IsInitialized()`
  Failed,          // configured, but the last answer was a failure or an unsuccessful result
};

/// "not initialised", "requested", "initialised" or "failed".
VELMORA_API std::string_view ToString(VelmoraAdInitState state);

/// One native event the router handed to an advert, whatever the advert made of it (an unknown name, or
/// a reward it refused as a repeat, is listed too: this is what the native side sent).
struct VelmoraAdInspectionEvent {
  std::string Name;     // as the native side sent it ("show", "reward", ...)
  double Time = 0;      // seconds since the engine started, at delivery (unscaled: runs on while game time is paused)
  std::string Details;  // "verified=True amount=1 name=coin" for a reward with details; otherwise ""
};

/// One advert being loaded or loaded.
struct VelmoraAdInspectionEntry {
  VelmoraAdType Kind = VelmoraAdType::RewardVideo;
  std::string SlotId;    // decimal, as `VelmoraAd::SlotId`
  VelmoraAdInspectionState State = VelmoraAdInspectionState::Loading;
  std::string HandleId;  // the bridge's id; "" while loading
  double LoadTime = 0;   // seconds as Time above: when the load was asked while loading, else when it succeeded
  std::vector<VelmoraAdInspectionEvent> Events;  // oldest first; the newest kMaxEventsPerAd are kept
  std::size_t EarlierEventsDropped = 0;          // events older than those kept
  bool Shown = false;     // a show of it was accepted (false: it never showed)
  bool Released = false;  // its owner let it go (the newest kMaxEndedAds of those are kept)
};

/// A load the bridge answered with a failure.
struct VelmoraAdLoadFailureInspection {
  VelmoraAdType Kind = VelmoraAdType::RewardVideo;
  std::string SlotId;
  std::string Code;
  std::string Message;
  double Time = 0;  // seconds as the events' Time, when the failure arrived
};

/// The layer at one moment.
struct VelmoraAdLayerInspection {
  /// Events kept per advert, and failed loads kept in all (the newest).
  static constexpr std::size_t kMaxEventsPerAd = 32;
  static constexpr std::size_t kMaxLoadFailures = 8;
  /// Adverts their owners let go, kept in all (the newest).
  static constexpr std::size_t kMaxEndedAds = 4;

  VelmoraAdInitState InitState = VelmoraAdInitState::NotInitialized;
  /// The last initialisation answer: "success (<message>)" or the error's text form; "" before any.
  std::string LastInitAnswer;
  /// The current configuration as (name, value) pairs in declaration order, each value written as the
  /// configuration's text forms write it; the media key only as the init options' text form masks it
  /// ("***", or "<null>" when there is none). Empty when no configuration is applied.
  std::vector<std::pair<std::string, std::string>> Config;
  /// Loads in flight, live advert objects and the newest released ones, in the order their loads were asked.
  std::vector<VelmoraAdInspectionEntry> Ads;
  /// The newest failed loads, oldest first.
  std::vector<VelmoraAdLoadFailureInspection> RecentLoadFailures;
};

/// Reads the layer's state now. Threading: main thread (the layer's advert table lives there).
/// Costs a copy of the state; meant for a debugging panel refreshing a few times a second.
VELMORA_API VelmoraAdLayerInspection InspectVelmoraAdLayer();

}  // namespace velmora
