// The base of every loaded advert: its slot, load state, the bridge calls to show and destroy it, and the
// events raised when the native side reports it shown, clicked, closed or skipped.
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

  /// The slot id of the request that loaded the advert, in decimal.
  std::string SlotId() const;
  /// Loaded and not yet shown or destroyed. Events do not change it.
  bool IsLoaded() const { return isLoaded_; }
  /// Asks the bridge, on every call, whether the advert can still be shown.
  bool IsValid() const;

  /// Shows the advert; true when the bridge accepted. Not loaded: logs the warning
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

  // Marks the advert loaded. Called by the loader right after creation.
  void MarkLoaded() { isLoaded_ = true; }

  const VelmoraPlatformAdHandlePtr platformHandle_;
  const std::shared_ptr<IVelmoraPlatformBridge> bridge_;
  const std::int64_t spaceId_;
  bool isLoaded_ = false;
};

}  // namespace velmora
