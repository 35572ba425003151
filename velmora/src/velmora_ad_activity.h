// What the layer remembers of its own activity so that it can be inspected: loads in flight, the
// adverts it made (weakly, never keeping one alive), a short history of each advert's events, the
// newest failed loads and the last initialisation answer. Bounded; the states themselves are read
// from the adverts and the event router when inspected (velmora_ad_inspection.h).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "velmora/velmora_ad_type.h"
#include "velmora/velmora_export.h"

namespace velmora {

class VelmoraAd;
class VelmoraError;
struct VelmoraNativeEvent;

// All static; every function takes one short lock, so loads may start on any thread.
namespace ad_activity {

// A load was handed to the bridge; answers the id that its outcome reports under.
std::uint64_t LoadStarted(VelmoraAdType kind, std::int64_t spaceId);
// The load succeeded and made `ad`.
void LoadSucceeded(std::uint64_t loadId, const std::shared_ptr<VelmoraAd>& ad);
void LoadFailed(std::uint64_t loadId, const VelmoraError& error);
// An event is about to be handed to its advert (main thread).
void EventDelivered(const VelmoraAd& ad, const VelmoraNativeEvent& event);
// The bridge was asked to initialise; and its answer, as the inspector shows it.
void InitRequested();
void InitAnswered(std::string answer);
// Forgets everything, as at process start (tests; exported for Velmora::testing, a library of its own).
VELMORA_API void Reset();

}  // namespace ad_activity
}  // namespace velmora
