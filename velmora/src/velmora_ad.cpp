// The advert base: construction checks, router registration, show with its not-loaded warning, destroy,
// and the mapping of native event names to events.
#include "velmora/velmora_ad.h"

#include "ombrix/core/log.h"
#include "velmora/velmora_argument_error.h"
#include "velmora/velmora_platform_bridge.h"
#include "velmora_ad_cover_watch.h"
#include "velmora_ad_event_router.h"
#include "velmora_native_event.h"

namespace velmora {
namespace {

// The handle, once both required arguments are known to be present.
VelmoraPlatformAdHandlePtr CheckedHandle(const std::shared_ptr<IVelmoraPlatformBridge>& bridge,
                                         VelmoraPlatformAdHandlePtr handle) {
  // The bridge is tested first, so when both arguments are null the error names "bridge".
  if (!bridge) throw VelmoraArgumentNullError("bridge");
  if (!handle) throw VelmoraArgumentNullError("platformHandle");
  return handle;
}

}  // namespace

// CheckedHandle reads bridge by reference before it is moved from, so platformHandle_ must stay
// declared ahead of bridge_: members initialise in declaration order, whatever this list says.
VelmoraAd::VelmoraAd(std::shared_ptr<IVelmoraPlatformBridge> bridge, VelmoraPlatformAdHandlePtr platformHandle,
                     std::int64_t spaceId)
    : platformHandle_(CheckedHandle(bridge, std::move(platformHandle))),
      bridge_(std::move(bridge)),
      spaceId_(spaceId) {}

// Needs the finished shared_ptr, as the router's table holds a weak_ptr made from it. An advert
// with an empty handle id gets no entry, so routed events cannot reach it.
void VelmoraAd::RegisterWithRouter(const std::shared_ptr<VelmoraAd>& ad) {
  const std::string& id = ad->HandleId();
  if (!id.empty()) VelmoraAdEventRouter::Register(id, ad);
}

std::string VelmoraAd::SlotId() const { return std::to_string(spaceId_); }

bool VelmoraAd::IsValid() const { return bridge_->IsAdValid(platformHandle_); }

bool VelmoraAd::Show() {
  // Showing too early is only logged; the attempt still goes on to ShowInternal.
  if (!isLoaded_) ombrix::Log::Warning("[Velmora] Attempted to show ad before load success. Slot=" + SlotId());
  bool result = ShowInternal(nullptr);
  // A refused show leaves the loaded flag and the cover state as they were.
  if (!result) return false;
  isLoaded_ = false;
  cover_ = CoverState::Unknown;
  coverReported_ = false;
  // A banner shows through its own Show: every advert here takes the whole screen.
  ad_cover_watch::Shown(HandleId());
  return true;
}

void VelmoraAd::Destroy() {
  // Unregistering comes first, so an event arriving while DestroyInternal runs finds no entry and
  // is dropped.
  if (platformHandle_ && !platformHandle_->DebugId().empty()) VelmoraAdEventRouter::Unregister(platformHandle_->DebugId());
  DestroyInternal();
  isLoaded_ = false;
}

void VelmoraAd::HandleNativeEvent(const VelmoraNativeEvent& nativeEvent) {
  const std::string& name = nativeEvent.EventName;
  if (name == VelmoraNativeEventNames::Show) OnShown();
  else if (name == VelmoraNativeEventNames::Click) OnClicked();
  else if (name == VelmoraNativeEventNames::Close) OnClosed();
  else if (name == VelmoraNativeEventNames::Skip) OnSkipped();
  else if (name == VelmoraNativeEventNames::Covering || name == VelmoraNativeEventNames::Uncovered) {
    // From the first native report on, InferCover is ignored until the next accepted Show clears
    // this flag.
    coverReported_ = true;
    SetCover(name == VelmoraNativeEventNames::Covering);
  }
}

void VelmoraAd::InferCover(bool covering) {
  if (!coverReported_) SetCover(covering);
}

void VelmoraAd::SetCover(bool covering) {
  const CoverState next = covering ? CoverState::Covering : CoverState::Uncovered;
  // Repeats raise nothing: Covering, Covering, Uncovered raises each event once.
  if (cover_ == next) return;
  cover_ = next;
  if (covering) Covering.Raise();
  else Uncovered.Raise();
}

}  // namespace velmora
