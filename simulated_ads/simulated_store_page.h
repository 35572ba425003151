// The store page a click on a simulated advert opens (立即下载 on a full-screen advert, or a banner), as a
// phone switches to the store's page of the advertised game: a screen over everything, the advert
// included, until the player comes back with 返回 or the back key. Drawn from the library's screen state
// ("storePage"), so a click from a script or a test opens it too. It downloads nothing; the advert under
// it plays on. Main thread; needs the library's JVM. Relies on the ombrix UI layer.
#pragma once
#include <cstdint>
#include <string>

#include "ombrix/core/component.h"
#include "ombrix/core/object.h"
#include "velmora/velmora_export.h"

namespace ombrix {
class GameObject;
class Text;
}  // namespace ombrix

namespace velmora::simulated {

class VELMORA_API SimulatedStorePage : public ombrix::Component {
 public:
  // Names of the controls, for scripts (`click StorePageBack`).
  static constexpr const char* kPageName = "StorePage";
  static constexpr const char* kBackButtonName = "StorePageBack";
  // Above the simulated advert's card (30002), below the inspector (32000).
  static constexpr int kSortingOrder = 30010;

  // Creates the (hidden) page on an object of its own that survives scene loads.
  static SimulatedStorePage* Create();

  // The handle of the advert whose store page is open, or empty.
  const std::string& openFor() const { return open_for_; }

 protected:
  void Awake() override;
  // Follows the library's screen state when it changes (one word read a frame otherwise).
  void Update() override;

 private:
  void Build();

  ombrix::GameObject* page_ = nullptr;
  std::string open_for_;
  std::int64_t last_revision_ = -1;
};

}  // namespace velmora::simulated
