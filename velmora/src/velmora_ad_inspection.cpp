// The layer's activity record (loads in flight, adverts made, their recent events, failed loads, the
// last initialisation answer) and the read-only inspection built from it, the adverts themselves, the
// event router, the facade and the current configuration. Relies on ombrix's frame time.
#include "velmora/velmora_ad_inspection.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include <fmt/format.h>

#include "ombrix/core/time.h"
#include "velmora/velmora_ad.h"
#include "velmora/velmora_ad_manager.h"
#include "velmora/velmora_ad_sdk.h"
#include "velmora/velmora_error.h"
#include "velmora_ad_activity.h"
#include "velmora_ad_event_router.h"
#include "velmora_native_event.h"
#include "velmora_text.h"

namespace velmora {
namespace {

using Inspection = VelmoraAdLayerInspection;

// A load the bridge has not answered yet. TakePending removes it on the first answer, success or
// failure; one that gets neither stays listed as Loading until Reset.
struct PendingLoad {
  std::uint64_t id;
  VelmoraAdType kind;
  std::int64_t spaceId;
  double askedAt;
};

struct AdRecord {
  std::uint64_t loadId;  // the order its load was asked
  std::weak_ptr<VelmoraAd> ad;
  const VelmoraAd* address;  // identifies the record while `ad` is alive
  VelmoraAdType kind;
  std::string slotId, handleId;  // kept for the time after the advert is gone
  double loadedAt;
  std::deque<VelmoraAdInspectionEvent> events;
  std::size_t dropped = 0;
  // What was last seen of the advert while it lived, kept for the time after it is gone.
  VelmoraAdInspectionState state = VelmoraAdInspectionState::Ready;
  bool shown = false;
  bool leftScreen = false;  // its close came, or the library reported it uncovered

  VelmoraAdInspectionEntry Entry(bool released) const {
    return {kind, slotId, state, handleId, loadedAt, {events.begin(), events.end()}, dropped, shown, released};
  }
};

struct Activity {
  std::mutex lock;
  std::uint64_t nextLoadId = 1;
  std::vector<PendingLoad> pending;
  std::vector<AdRecord> ads;
  std::deque<VelmoraAdLoadFailureInspection> failures;
  std::deque<std::pair<std::uint64_t, VelmoraAdInspectionEntry>> ended;  // by load id, the newest last
  // A count and not a flag, because Init can be called again before the first answer arrives.
  int initRequestsUnanswered = 0;
  std::string lastInitAnswer;

  // Moves adverts that nobody holds any more to the released ones, of which the newest few are kept, so
  // the record never outgrows the live objects and a finished advert can still be looked at as it was.
  // One destroyed just before it was let go is no longer in the router's table.
  void PruneReclaimed() {
    for (auto& record : ads) {
      if (!record.ad.expired()) continue;
      if (!VelmoraAdEventRouter::HasEntry(record.handleId)) record.state = VelmoraAdInspectionState::Destroyed;
      ended.push_back({record.loadId, record.Entry(true)});
      if (ended.size() > Inspection::kMaxEndedAds) ended.pop_front();
    }
    std::erase_if(ads, [](const AdRecord& record) { return record.ad.expired(); });
  }
  // Takes the pending load out; none when it is unknown (already answered, or reset meanwhile).
  std::optional<PendingLoad> TakePending(std::uint64_t id) {
    for (auto it = pending.begin(); it != pending.end(); ++it)
      if (it->id == id) {
        PendingLoad load = *it;
        pending.erase(it);
        return load;
      }
    return std::nullopt;
  }
};

Activity& State() {
  static Activity activity;
  return activity;
}

// The run's own seconds: game time stops while a full-screen advert shows, and the events of that advert
// are exactly what an inspector wants told apart.
double Now() { return ombrix::Time::unscaledTimeAsDouble(); }

std::string EventDetails(const VelmoraNativeEvent& event) {
  // Only a reward event that carries data has details; the check also keeps the dereference below
  // valid.
  if (event.EventName != VelmoraNativeEventNames::Reward || !event.Data) return {};
  const auto& data = *event.Data;
  return fmt::format("verified={} amount={} name={}", text::Bool(data.RewardVerify()), data.RewardAmount(),
                     data.RewardName());
}

// Reads the live advert's state into its record.
void Observe(AdRecord& record, const VelmoraAd& ad) {
  if (!VelmoraAdEventRouter::Routes(ad.HandleId(), &ad)) {
    record.state = VelmoraAdInspectionState::Destroyed;
  } else if (ad.IsLoaded()) {
    record.state = VelmoraAdInspectionState::Ready;
  } else {
    record.shown = true;
    record.state = record.leftScreen ? VelmoraAdInspectionState::Closed : VelmoraAdInspectionState::Showing;
  }
}

// The events that tell that a shown advert has left the screen.
bool LeavesScreen(const std::string& eventName) {
  return eventName == VelmoraNativeEventNames::Close || eventName == VelmoraNativeEventNames::Uncovered;
}

// The order decides: success outranks open requests, and an open request outranks an earlier
// failure. With neither, a stored configuration is taken as a failed attempt: unanswered 0 and
// configured true gives Failed. An Init with a null configuration clears the stored one, so that
// case gives NotInitialized.
VelmoraAdInitState InitStateNow(int unanswered, bool configured) {
  if (VelmoraAdSdk::IsInitialized()) return VelmoraAdInitState::Initialized;
  if (unanswered > 0) return VelmoraAdInitState::Requested;
  return configured ? VelmoraAdInitState::Failed : VelmoraAdInitState::NotInitialized;
}

std::vector<std::pair<std::string, std::string>> ConfigFields(const VelmoraAdConfig& config) {
  auto plain = [](const std::optional<std::string>& value) { return std::string(text::OrEmpty(value)); };
  auto marked = [](const std::optional<std::string>& value) { return std::string(text::OrNullMark(value)); };
  return {
      {"MediaId", std::to_string(config.MediaId())},
      {"MediaName", plain(config.MediaName())},
      {"MediaKey", std::string(text::Masked(config.MediaKey()))},
      {"MediaVersion", marked(config.MediaVersion())},
      {"GameChannel", config.GameChannel()},
      {"SubChannel", plain(config.SubChannel())},
      {"AggregationChannel", marked(config.AggregationChannel())},
      {"DebugEnabled", std::string(text::Bool(config.DebugEnabled()))},
      {"PlatformClientId", marked(config.PlatformClientId())},
      {"ShakeEnabled", std::string(text::Bool(config.ShakeEnabled()))},
  };
}

}  // namespace

namespace ad_activity {

std::uint64_t LoadStarted(VelmoraAdType kind, std::int64_t spaceId) {
  auto& state = State();
  std::lock_guard guard(state.lock);
  const std::uint64_t id = state.nextLoadId++;
  state.pending.push_back({id, kind, spaceId, Now()});
  return id;
}

void LoadSucceeded(std::uint64_t loadId, const std::shared_ptr<VelmoraAd>& ad) {
  auto& state = State();
  std::lock_guard guard(state.lock);
  auto load = state.TakePending(loadId);
  if (!load || !ad) return;
  state.PruneReclaimed();
  state.ads.push_back(
      {load->id, ad, ad.get(), load->kind, ad->SlotId(), ad->HandleId(), Now(), {}, 0});
}

void LoadFailed(std::uint64_t loadId, const VelmoraError& error) {
  auto& state = State();
  std::lock_guard guard(state.lock);
  auto load = state.TakePending(loadId);
  if (!load) return;
  state.failures.push_back({load->kind, std::to_string(load->spaceId), error.Code(), error.Message(), Now()});
  if (state.failures.size() > Inspection::kMaxLoadFailures) state.failures.pop_front();
}

void EventDelivered(const VelmoraAd& ad, const VelmoraNativeEvent& event) {
  auto& state = State();
  std::lock_guard guard(state.lock);
  state.PruneReclaimed();
  for (auto& record : state.ads) {
    if (record.address != &ad) continue;
    record.events.push_back({event.EventName, Now(), EventDetails(event)});
    if (event.EventName == VelmoraNativeEventNames::Show) record.shown = true;
    if (LeavesScreen(event.EventName)) record.leftScreen = true;
    Observe(record, ad);
    if (record.events.size() > Inspection::kMaxEventsPerAd) {
      record.events.pop_front();
      ++record.dropped;
    }
    return;
  }
}

void InitRequested() {
  auto& state = State();
  std::lock_guard guard(state.lock);
  ++state.initRequestsUnanswered;
}

void InitAnswered(std::string answer) {
  auto& state = State();
  std::lock_guard guard(state.lock);
  // Reset may have zeroed the count while a request was out; its late answer must not take the
  // count to -1.
  if (state.initRequestsUnanswered > 0) --state.initRequestsUnanswered;
  state.lastInitAnswer = std::move(answer);
}

void Reset() {
  auto& state = State();
  std::lock_guard guard(state.lock);
  state.pending.clear();
  state.ads.clear();
  state.failures.clear();
  state.ended.clear();
  state.initRequestsUnanswered = 0;
  state.lastInitAnswer.clear();
}

}  // namespace ad_activity

std::string_view ToString(VelmoraAdInspectionState state) {
  switch (state) {
    case VelmoraAdInspectionState::Loading: return "loading";
    case VelmoraAdInspectionState::Ready: return "ready";
    case VelmoraAdInspectionState::Showing: return "showing";
    case VelmoraAdInspectionState::Closed: return "closed";
    case VelmoraAdInspectionState::Destroyed: return "destroyed";
  }
  return "unknown";
}

std::string_view ToString(VelmoraAdInitState state) {
  switch (state) {
    case VelmoraAdInitState::NotInitialized: return "not initialised";
    case VelmoraAdInitState::Requested: return "requested";
    case VelmoraAdInitState::Initialized: return "initialised";
    case VelmoraAdInitState::Failed: return "failed";
  }
  return "unknown";
}

VelmoraAdLayerInspection InspectVelmoraAdLayer() {
  VelmoraAdLayerInspection result;
  auto config = VelmoraAdManager::CurrentConfig();
  if (config) result.Config = ConfigFields(*config);

  auto& state = State();
  std::lock_guard guard(state.lock);
  state.PruneReclaimed();
  result.InitState = InitStateNow(state.initRequestsUnanswered, config != nullptr);
  result.LastInitAnswer = state.lastInitAnswer;
  // In the order the loads were asked, however their answers were timed.
  std::vector<std::pair<std::uint64_t, VelmoraAdInspectionEntry>> ads;
  for (const auto& load : state.pending)
    ads.push_back({load.id,
                   {load.kind, std::to_string(load.spaceId), VelmoraAdInspectionState::Loading, {}, load.askedAt, {}, 0}});
  for (auto& record : state.ads) {
    auto ad = record.ad.lock();
    if (!ad) continue;
    Observe(record, *ad);
    ads.push_back({record.loadId, record.Entry(false)});
  }
  ads.insert(ads.end(), state.ended.begin(), state.ended.end());
  std::sort(ads.begin(), ads.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [id, entry] : ads) result.Ads.push_back(std::move(entry));
  result.RecentLoadFailures.assign(state.failures.begin(), state.failures.end());
  return result;
}

}  // namespace velmora
