// What the simulated advertising library shows on the desktop, where no phone draws its adverts: a
// full-screen card over the app for a reward video, interstitial or splash advert (advert mark, kind,
// a stand-in picture with its call to action, countdown, close control), kept to a phone's shape inside
// any window, and a strip for each shown banner. It draws what the Java library reports on screen and
// sends the player's presses back to it, so every event still comes from the library. Only the call to
// action is a click, and no press counts in the first half second of an advert. While a full-screen
// advert shows, the app beneath is covered as on a phone: game time stands still, no input reaches it
// and its sounds pause; the back key (Escape) is the advert's close once its close is offered; while the
// app is in the background the advert pauses. The advertising layer hears from the library's events that
// the advert covers the app ("covering") and that it has left the screen ("uncovered"), whether or not
// its close is reported. Main thread; needs the library's JVM.
#pragma once
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "ombrix/core/component.h"
#include "ombrix/core/object.h"
#include "ombrix/core/string_table.h"
#include "velmora/velmora_export.h"

namespace ombrix {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace ombrix

namespace velmora::simulated {

class VELMORA_API SimulatedAdOverlay : public ombrix::Component {
 public:
  // Names of the controls, for scripts (`click AdCloseButton`).
  static constexpr const char* kCloseButtonName = "AdCloseButton";
  static constexpr const char* kCardName = "AdCard";
  static constexpr const char* kActionName = "AdAction";
  static constexpr const char* kBannerName = "AdBanner";

  // Creates the overlay on an object of its own that survives scene loads, above every other canvas.
  static SimulatedAdOverlay* Create();

  // The full-screen advert's handle on screen, or empty.
  const std::string& fullScreenHandle() const { return full_handle_; }

 protected:
  void Awake() override;
  // Follows the library's screen state once a frame (one Java call; nothing more while it is unchanged).
  void Update() override;
  void OnDestroy() override;

 private:
  struct Banner {
    ombrix::GameObject* root = nullptr;
  };
  // A root canvas of the full-screen advert (hidden until one shows).
  static ombrix::GameObject* Layer(const char* name, int sortingOrder);
  void BuildFullScreen();
  void ShowLayers(bool shown);
  // A press on the full-screen advert that the player meant: one shows, and not just now.
  bool Deliberate() const;
  // What the library reports on screen (its parsed state; null when it could not be read).
  void ShowFullScreen(const nlohmann::json* state);
  void Cover(bool covered);
  // Sends the full-screen advert's "covering" or "uncovered" through the library (none: nothing).
  void ReportCover(bool covering);
  void SyncBanners(const nlohmann::json* state);
  Banner MakeBanner(const std::string& handle, int index);

  ombrix::GameObject* banner_layer_ = nullptr;
  // Root objects of their own (each a canvas), which the engine may destroy before this at its end.
  ombrix::Ref<ombrix::GameObject> backdrop_;
  ombrix::Ref<ombrix::GameObject> screen_;
  ombrix::GameObject* full_ = nullptr;
  ombrix::Text* close_text_ = nullptr;
  ombrix::Text* kind_ = nullptr;
  ombrix::Text* countdown_ = nullptr;
  ombrix::Text* hint_ = nullptr;
  ombrix::Image* progress_ = nullptr;
  ombrix::Image* picture_ = nullptr;
  ombrix::Button* close_ = nullptr;
  std::string full_handle_;
  std::string full_kind_;
  double shown_at_ = 0;  // unscaled time the full-screen advert appeared
  std::map<std::string, Banner> banners_;
  std::string last_state_;
  std::int64_t last_revision_ = -1;
  bool covered_ = false;
  bool uncover_ = false;  // the advert went: uncover at the start of the next frame
  int background_listener_ = -1;
  ombrix::LanguageListener language_;
};

}  // namespace velmora::simulated
