// The base of every loaded advert: its slot, load state, the bridge calls to show and destroy it, and the
// events raised when the native side reports it shown, clicked, closed or skipped, or a full-screen advert
// covering the app and leaving it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "velmora/velmora_ad_show_options.h"
#include "velmora/velmora_event.h"
#include "velmora/velmora_export.h"
#include "velmora/velmora_platform_ad_handle.h"

namespace velmora {

class IVelmoraPlatformBridge;
struct VelmoraNativeEvent;

/// A loaded advert.
///
/// Ownership: whoever loaded it owns it through `std::shared_ptr`; the layer's event router holds it
/// only weakly, so an advert dropped without `Destroy` silently stops receiving events.
/// Threading: events, handlers and listener calls run on the main thread. `Show`, `Destroy`, `IsValid`
/// and `SetInteractionListener` run on the caller's thread without locks: call them from the main thread.
/// Adding and removing event handlers is safe from any thread.
class VELMORA_API VelmoraAd {
 public:
  virtual ~VelmoraAd() = default;
  VelmoraAd(const VelmoraAd&) = delete;
  VelmoraAd& operator=(const VelmoraAd&) = delete;

  /// Raised on the native "show", "click", "close" and "skip" events, in that order of names.
  VelmoraEvent<> Shown;
  VelmoraEvent<> Clicked;
  VelmoraEvent<> Closed;
  VelmoraEvent<> Skipped;

  /// Raised when a full-screen advert starts covering the app and when it stops covering it (it has left
  /// the screen, whether or not its close was reported), once per change. The native "covering" and
  /// "uncovered" events report it: a library's wrapper forwards them when its library tells, and the
  /// simulated library sends them as its advert appears and leaves. Where the library tells nothing the
  /// layer reads the app's life cycle as a phone has it (a full-screen advert is an Activity over the
  /// app's): after an accepted Show(), the app's going to the background is the advert covering it and its
  /// coming back the advert gone (ombrix::Application's background state, which the app's Activity
  /// forwards through ombrix::PostAppLifecycleEvent). Being reported invalid says nothing of the screen.
  VelmoraEvent<> Covering;
  VelmoraEvent<> Uncovered;
  /// Covering the app since its last Covering event, and not uncovered since.
  bool IsCovering() const { return cover_ == CoverState::Covering; }

  /// The slot id of the request that loaded the advert, in decimal.
  std::string SlotId() const;
  /// Loaded and not yet shown or destroyed. Events do not change it.
  bool IsLoaded() const { return isLoaded_; }
  /// Asks the bridge, on every call, whether the advert can still be shown.
  bool IsValid() const;

  /// Shows the advert; true when the bridge accepted (its cover state then starts afresh). Not loaded: logs the warning
  /// "[Velmora] Attempted to show ad before load success. Slot=<slot>" and tries all the same.
  virtual bool Show();
  /// Stops event delivery to this object and asks the bridge to destroy the advert. May be repeated.
  void Destroy();
  /// The native library's id of the advert (what its events name), for logs and support.
  const std::string& HandleId() const { return platformHandle_->DebugId(); }

 protected:
  /// The bridge's handle of the advert and the bridge that loaded it; never null.
  const VelmoraPlatformAdHandlePtr& PlatformHandle() const { return platformHandle_; }
  const std::shared_ptr<IVelmoraPlatformBridge>& Bridge() const { return bridge_; }

  /// Throws VelmoraArgumentNullError naming "bridge" or "platformHandle" when either is null.
  VelmoraAd(std::shared_ptr<IVelmoraPlatformBridge> bridge, VelmoraPlatformAdHandlePtr platformHandle,
            std::int64_t spaceId);

  /// Registers a new advert with the event router under its handle id (none when the id is empty).
  static void RegisterWithRouter(const std::shared_ptr<VelmoraAd>& ad);

  void SetIsLoaded(bool loaded) { isLoaded_ = loaded; }
  // Turns a native event into the matching event. Called by the event router on the main thread.
  virtual void HandleNativeEvent(const VelmoraNativeEvent& nativeEvent);
  virtual bool ShowInternal(const VelmoraAdShowOptions* options) = 0;
  virtual void DestroyInternal() = 0;
  virtual void OnShown() { Shown.Raise(); }
  virtual void OnClicked() { Clicked.Raise(); }
  virtual void OnClosed() { Closed.Raise(); }
  virtual void OnSkipped() { Skipped.Raise(); }

  /// Calls `method` on `listener` when one is set.
  template <class Listener>
  static void Notify(const std::shared_ptr<Listener>& listener, void (Listener::*method)()) {
    if (listener) ((*listener).*method)();
  }

 private:
  friend struct VelmoraLayerAccess;  // the layer's own operations; defined only inside the layer

  enum class CoverState { Unknown, Covering, Uncovered };

  // Marks the advert loaded. Called by the loader right after creation.
  void MarkLoaded() { isLoaded_ = true; }
  // What the app's life cycle suggests (the layer's cover watch); ignored once the library reported itself.
  void InferCover(bool covering);
  void SetCover(bool covering);

  const VelmoraPlatformAdHandlePtr platformHandle_;
  const std::shared_ptr<IVelmoraPlatformBridge> bridge_;
  const std::int64_t spaceId_;
  bool isLoaded_ = false;
  CoverState cover_ = CoverState::Unknown;
  bool coverReported_ = false;  // the library sends "covering"/"uncovered" itself
};

}  // namespace velmora
