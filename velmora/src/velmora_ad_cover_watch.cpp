// The cover watch: the advert shown last, and whether the app has gone to the background since.
// Relies on ombrix::Application and the event router (which holds the adverts weakly).
#include "velmora_ad_cover_watch.h"

#include "ombrix/core/application.h"
#include "velmora/velmora_ad.h"
#include "velmora_ad_event_router.h"
#include "velmora_layer_access.h"

namespace velmora::ad_cover_watch {
namespace {

// Main thread only, as the background listeners and Show are.
struct Watch {
  std::string handleId;  // the advert shown last; empty once it has left
  bool paused = false;   // the app went to the background since it was shown
  int listener = -1;
};
Watch& State() {
  static Watch watch;
  return watch;
}

void OnBackground(bool background) {
  Watch& watch = State();
  if (watch.handleId.empty()) return;
  const auto ad = VelmoraAdEventRouter::Find(watch.handleId);
  if (!ad || (!background && !watch.paused)) {
    if (!ad) watch.handleId.clear();
    return;
  }
  if (background) {
    // A second pause (the app left again while covered: not on a phone, but a desktop can) changes nothing.
    if (watch.paused) return;
    watch.paused = true;
    VelmoraLayerAccess::InferCover(*ad, true);
    return;
  }
  watch.handleId.clear();
  watch.paused = false;
  VelmoraLayerAccess::InferCover(*ad, false);
}

}  // namespace

void Shown(const std::string& handleId) {
  Watch& watch = State();
  if (watch.listener < 0) watch.listener = ombrix::Application::AddBackgroundListener(OnBackground);
  watch.handleId = handleId;
  watch.paused = false;
}

void Reset() {
  Watch& watch = State();
  if (watch.listener >= 0) ombrix::Application::RemoveBackgroundListener(watch.listener);
  watch = Watch{};
}

}  // namespace velmora::ad_cover_watch
