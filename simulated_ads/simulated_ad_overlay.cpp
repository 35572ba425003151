// The simulated adverts drawn with the engine's UI, on a canvas of their own above the app's.
#include "simulated_ads/simulated_ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <fmt/format.h>

#include "simulated_ads/simulated_ad_library.h"
#include "ombrix/audio/audio_device.h"
#include "ombrix/core/application.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/json_safe.h"
#include "ombrix/core/log.h"
#include "ombrix/core/string_table.h"
#include "ombrix/core/time.h"
#include "ombrix/java/java_virtual_machine.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/dismissible.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/localized_text.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"
#include "ombrix/ui/ui_builders.h"

namespace velmora::simulated {

using namespace ombrix;  // built on the engine: its names read unqualified here
namespace {

using nlohmann::json;

// Above any canvas an app makes: the banners, then a full-screen advert's backdrop and its card.
constexpr int kSortingOrder = 30000;
constexpr int kBackdropOrder = kSortingOrder + 1, kCardOrder = kSortingOrder + 2;
// Presses this soon after a full-screen advert appears were meant for what was beneath it.
constexpr double kTapGuardSeconds = 0.5;
constexpr Vector2 kCentre{0.5f, 0.5f};
// A banner request of size 0 × 0 gets the full width and the usual strip height.
constexpr float kBannerWidth = 1080, kBannerHeight = 160;

constexpr Color kBackdrop{0.03f, 0.04f, 0.07f, 1};
constexpr Color kMark{1.0f, 0.80f, 0.20f, 1};
constexpr Color kInk{0.08f, 0.09f, 0.12f, 1};
constexpr Color kWhite{0.96f, 0.97f, 1.0f, 1};
constexpr Color kSoft{0.70f, 0.74f, 0.82f, 1};

Image* Shape(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 offset, Vector2 size, Color color,
             Image::Shape shape = Image::Shape::RoundedRectangle, float radius = 24) {
  GameObject* object = CreateUiObject(name, parent);
  PlaceAt(object, anchor, offset, size);
  return AddBox(object, color, shape, radius, /*raycast=*/false);
}

Text* Words(const std::string& name, GameObject* parent, const Caption& text, int size, Vector2 anchor,
            Vector2 offset, Vector2 box, Color color, bool bold = false) {
  GameObject* object = CreateUiObject(name, parent);
  PlaceAt(object, anchor, offset, box);
  Text* label = AddLabel(object, {}, size, color, TextAnchor::MiddleCenter, bold, HorizontalWrapMode::Overflow);
  text.ApplyTo(label);
  return label;
}

// The advert mark ("广告") every advert carries.
void Mark(GameObject* parent, Vector2 anchor, Vector2 offset, int size) {
  Image* mark = Shape("AdMark", parent, anchor, offset, {size * 2.4f, size * 1.5f}, kMark,
                      Image::Shape::RoundedRectangle, size * 0.3f);
  Words("AdMarkText", mark->gameObject(), TextKey("simad.mark"), size, kCentre, {0, 0}, {size * 2.4f, size * 1.5f},
        kInk, true);
}

// Our own stand-in picture, drawn from shapes: a dusk sky, a moon, two hills and the advertised game's
// name, with a download call to action (the only part that takes presses).
Image* Picture(GameObject* parent, std::function<void()> onAction) {
  Image* frame = Shape("AdPicture", parent, kCentre, {0, 60}, {900, 1040}, {0.16f, 0.20f, 0.36f, 1},
                       Image::Shape::RoundedRectangle, 48);
  GameObject* f = frame->gameObject();
  // The scene is clipped to its sky, so the hills end at its edges.
  GameObject* sky =
      Shape("AdSky", f, {0.5f, 1}, {0, -310}, {840, 560}, {0.30f, 0.36f, 0.62f, 1}, Image::Shape::Rectangle)->gameObject();
  sky->AddComponent<RectMask2D>();
  Shape("AdMoon", sky, {0.5f, 1}, {190, -130}, {170, 170}, {1.0f, 0.92f, 0.62f, 1}, Image::Shape::Ellipse);
  Shape("AdHillBack", sky, {0.5f, 0}, {-170, 20}, {640, 260}, {0.22f, 0.48f, 0.46f, 1}, Image::Shape::Ellipse);
  Shape("AdHillFront", sky, {0.5f, 0}, {190, -10}, {700, 230}, {0.15f, 0.62f, 0.50f, 1}, Image::Shape::Ellipse);
  Shape("AdHero", sky, {0.5f, 0}, {-130, 150}, {110, 150}, {0.98f, 0.52f, 0.30f, 1}, Image::Shape::RoundedRectangle, 40);
  Words("AdTitle", f, TextKey("simad.title"), 84, {0.5f, 0}, {0, 330}, {840, 110}, kWhite, true);
  Words("AdSlogan", f, TextKey("simad.slogan"), 44, {0.5f, 0}, {0, 240}, {840, 70}, kSoft);
  Image* cta = Shape(SimulatedAdOverlay::kActionName, f, {0.5f, 0}, {0, 120}, {480, 120}, kMark,
                     Image::Shape::RoundedRectangle, 60);
  cta->set_raycastTarget(true);
  cta->gameObject()->AddComponent<Button>()->onClick.AddListener(std::move(onAction));
  Words("AdActionText", cta->gameObject(), TextKey("simad.install"), 52, kCentre, {0, 0}, {480, 120}, kInk, true);
  return frame;
}

const char* KindKey(const std::string& kind) {
  if (kind == "reward_video") return "simad.kind.reward_video";
  if (kind == "interstitial") return "simad.kind.interstitial";
  if (kind == "splash") return "simad.kind.splash";
  return "simad.mark";
}

std::string Say(std::string_view key) { return StringTable::Get(key); }
template <class... Args>
std::string Say(std::string_view key, const Args&... args) {
  return fmt::format(fmt::runtime(StringTable::Get(key)), args...);
}

Color KindColor(const std::string& kind) {
  if (kind == "interstitial") return {0.34f, 0.20f, 0.40f, 1};
  if (kind == "splash") return {0.14f, 0.30f, 0.34f, 1};
  return {0.16f, 0.20f, 0.36f, 1};
}

// The line under the picture: what the player gets and when the advert may close.
std::string HintOf(const std::string& kind, const std::string& reward, bool rewarded, bool verified, bool closable,
                   std::int64_t secondsLeft) {
  if (kind == "reward_video") {
    if (rewarded) return Say(verified ? "simad.hint.rewarded" : "simad.hint.not_verified");
    return reward.empty() ? Say("simad.hint.watch") : Say("simad.hint.watch_named", reward);
  }
  if (kind == "splash") return Say("simad.hint.auto_close", secondsLeft);
  return Say(closable ? "simad.hint.closable" : "simad.hint.closable_soon");
}

template <class T>
T Field(const json& object, const char* key, T fallback) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if constexpr (std::is_same_v<T, bool>) return AsBool(*it).value_or(fallback);
  else if constexpr (std::is_same_v<T, std::string>) return AsString(*it).value_or(fallback);
  else return AsInt64(*it).value_or(fallback);
}

}  // namespace

SimulatedAdOverlay* SimulatedAdOverlay::Create() {
  GameObject* root = CreateUiObject("SimulatedAdOverlay", nullptr);
  DontDestroyOnLoad(root);
  return root->AddComponent<SimulatedAdOverlay>();
}

void SimulatedAdOverlay::Awake() {
  // The drawn advert is the library's video: it pauses while the app is in the background.
  background_listener_ = Application::AddBackgroundListener([](bool background) {
    if (JavaVirtualMachine::IsAvailable()) SimulatedAdLibrary::SetPaused(background);
  });
  // Banners span the window, as the app beneath them does.
  AddScreenCanvas(gameObject(), {1080, 1920}, kSortingOrder);
  banner_layer_ = CreateUiObject("AdBanners", gameObject());
  EnsureRectTransform(banner_layer_)->Stretch();
  BuildFullScreen();
  // The full-screen advert's texts are written from the library's state: a change of language writes
  // them again at the next frame, even when the state itself stands still (an ended advert).
  language_ = ombrix::LanguageListener([this] {
    last_state_.clear();
    last_revision_ = -1;
  });
}

GameObject* SimulatedAdOverlay::Layer(const char* name, int sortingOrder) {
  GameObject* layer = CreateUiObject(name, nullptr);
  DontDestroyOnLoad(layer);
  AddScreenCanvas(layer, {1080, 1920}, sortingOrder);
  layer->SetActive(false);
  return layer;
}

void SimulatedAdOverlay::BuildFullScreen() {
  // The backdrop covers the whole window and takes every press, so nothing reaches the app; it does
  // nothing with them. The card above keeps a phone's shape, fitted inside the window and centred.
  backdrop_ = Layer("AdBackdrop", kBackdropOrder);
  GameObject* dim = CreateUiObject("AdBackdropFace", backdrop_.get());
  EnsureRectTransform(dim)->Stretch();
  AddBox(dim, kBackdrop, Image::Shape::Rectangle, 0, /*raycast=*/true);
  screen_ = Layer("AdScreen", kCardOrder);
  screen_->GetComponent<CanvasScaler>()->letterbox = true;
  full_ = CreateUiObject(kCardName, screen_.get());
  EnsureRectTransform(full_)->Stretch();
  full_->AddComponent<Image>()->set_color(kBackdrop);

  Mark(full_, {0, 1}, {110, -100}, 40);
  kind_ = Words("AdKind", full_, "", 44, {0, 1}, {330, -100}, {300, 80}, kWhite, true);
  Image* badge = Shape("AdCountdown", full_, {1, 1}, {-330, -100}, {150, 90}, {0.12f, 0.14f, 0.2f, 0.9f},
                       Image::Shape::RoundedRectangle, 45);
  countdown_ = Words("AdCountdownText", badge->gameObject(), "", 44, kCentre, {0, 0}, {150, 90}, kWhite, true);
  Image* closeFace = Shape(kCloseButtonName, full_, {1, 1}, {-130, -100}, {190, 90}, {0.85f, 0.87f, 0.92f, 1},
                           Image::Shape::RoundedRectangle, 45);
  closeFace->set_raycastTarget(true);
  close_ = closeFace->gameObject()->AddComponent<Button>();
  close_->onClick.AddListener([this] {
    if (Deliberate()) SimulatedAdLibrary::PressClose(full_handle_);
  });
  close_text_ = Words("AdCloseText", closeFace->gameObject(), "", 40, kCentre, {0, 0}, {190, 90}, kInk, true);
  // The back key is the close control once that is offered, unless a tool's panel lies above the advert.
  auto* back = full_->AddComponent<Dismissible>();
  back->closeButton = close_;
  back->closeOnBackdropTap = false;

  picture_ = Picture(full_, [this] {
    if (Deliberate()) SimulatedAdLibrary::PressAdvert(full_handle_);
  });
  hint_ = Words("AdHint", full_, "", 40, {0.5f, 0}, {0, 250}, {1000, 70}, kSoft);
  Image* track = Shape("AdProgress", full_, {0.5f, 0}, {0, 170}, {900, 16}, {0.2f, 0.22f, 0.3f, 1},
                       Image::Shape::RoundedRectangle, 8);
  progress_ = Shape("AdProgressFill", track->gameObject(), kCentre, {0, 0}, {0, 0}, kMark,
                    Image::Shape::RoundedRectangle, 8);
  progress_->rectTransform()->Stretch();
  progress_->set_type(Image::Type::Filled);
}

bool SimulatedAdOverlay::Deliberate() const {
  return !full_handle_.empty() && Time::unscaledTimeAsDouble() - shown_at_ >= kTapGuardSeconds;
}

void SimulatedAdOverlay::Update() {
  if (!JavaVirtualMachine::IsAvailable()) return;
  // The app is uncovered a frame after the advert went, so that the press which closed it (read by the
  // app later in that frame) never reaches the app.
  if (uncover_) {
    uncover_ = false;
    Cover(false);
  }
  std::string state;
  try {
    // Only a full-screen advert changes with the clock (its countdown); anything else is read again only
    // when the library says it changed, since building the state every frame was most of an idle frame.
    const std::int64_t revision = SimulatedAdLibrary::ScreenRevision();
    if (revision == last_revision_ && !screen_->activeSelf()) return;
    last_revision_ = revision;
    state = SimulatedAdLibrary::ScreenState();
  } catch (const std::exception& failure) {
    Log::Warning(std::string("Simulated adverts: cannot read the screen state: ") + failure.what());
    return;
  }
  if (state == last_state_) return;
  last_state_ = state;
  // Parsed once for both: a full-screen advert's countdown changes the text every frame.
  const auto parsed = ParseJson(state);
  const json* screen = parsed && parsed->is_object() ? &*parsed : nullptr;
  ShowFullScreen(screen);
  SyncBanners(screen);
}

void SimulatedAdOverlay::ShowFullScreen(const json* state) {
  const json* full = state && state->contains("fullScreen") ? &(*state)["fullScreen"] : nullptr;
  if (!full || !full->is_object()) {
    ReportCover(false);
    full_handle_.clear();
    ShowLayers(false);
    uncover_ = covered_;
    return;
  }
  const std::string kind = Field<std::string>(*full, "kind", "");
  const std::int64_t duration = std::max<std::int64_t>(1, Field<std::int64_t>(*full, "durationMillis", 1));
  const std::int64_t elapsed = std::clamp<std::int64_t>(Field<std::int64_t>(*full, "elapsedMillis", 0), 0, duration);
  const bool rewarded = Field<bool>(*full, "rewarded", false);
  const bool verified = Field<bool>(*full, "rewardVerified", true);
  const bool closable = Field<bool>(*full, "closable", false);
  const std::int64_t secondsLeft = (duration - elapsed + 999) / 1000;

  const std::string handle = Field<std::string>(*full, "handle", "");
  if (handle != full_handle_) {
    shown_at_ = Time::unscaledTimeAsDouble();
    ReportCover(false);
    full_handle_ = handle;
    full_kind_ = kind;
    ReportCover(true);
  }
  ShowLayers(true);
  uncover_ = false;
  Cover(true);
  kind_->set_text(Say(KindKey(kind)));
  picture_->set_color(KindColor(kind));
  countdown_->set_text(secondsLeft > 0 ? Say("simad.countdown", secondsLeft) : Say("simad.countdown_over"));
  std::string reward = Field<std::string>(*full, "rewardName", "");
  if (const auto amount = Field<std::int64_t>(*full, "rewardAmount", 0); !reward.empty() && amount > 1)
    reward += " ×" + std::to_string(amount);
  hint_->set_text(HintOf(kind, reward, rewarded, verified, closable, secondsLeft));
  progress_->set_fillAmount(static_cast<float>(elapsed) / static_cast<float>(duration));
  close_->gameObject()->SetActive(closable);
  // Leaving a splash or an unfinished reward video early skips it.
  close_text_->set_text(Say(kind == "splash" || (kind == "reward_video" && !rewarded) ? "simad.skip" : "common.close"));
}

// As a phone's advert Activity tells by pausing and resuming the app's, the drawn advert tells the layer
// that it covers the app and that it has left: the library sends it as one of the advert's events, the
// path a real library's wrapper forwards its own through.
void SimulatedAdOverlay::ReportCover(bool covering) {
  if (full_handle_.empty()) return;
  try {
    SimulatedAdLibrary::EmitEvent(full_handle_, full_kind_, covering ? "covering" : "uncovered");
  } catch (const std::exception& failure) {
    Log::Warning(std::string("Simulated adverts: cannot report the advert's place on screen: ") + failure.what());
  }
}

void SimulatedAdOverlay::ShowLayers(bool shown) {
  backdrop_->SetActive(shown);
  screen_->SetActive(shown);
}

void SimulatedAdOverlay::Cover(bool covered) {
  if (covered == covered_) return;
  covered_ = covered;
  Application::SetCovered(covered);
  AudioDevice::SetPaused(covered);
  // A field of the app that held the keyboard loses it: nothing typed may reach the covered app.
  if (covered)
    if (auto* events = EventSystem::current()) events->SetSelectedGameObject(nullptr);
}

void SimulatedAdOverlay::SyncBanners(const json* state) {
  const json* list = state && state->contains("banners") ? &(*state)["banners"] : nullptr;
  std::map<std::string, Banner> kept;
  int index = 0;
  if (list && list->is_array()) {
    for (const json& banner : *list) {
      if (!banner.is_object()) continue;
      const std::string handle = Field<std::string>(banner, "handle", "");
      auto found = banners_.find(handle);
      Banner strip = found != banners_.end() ? found->second : MakeBanner(handle, index);
      if (found != banners_.end()) banners_.erase(found);
      const float width = static_cast<float>(Field<std::int64_t>(banner, "width", 0));
      const float height = static_cast<float>(Field<std::int64_t>(banner, "height", 0));
      const float offset = static_cast<float>(Field<std::int64_t>(banner, "offset", 0));
      const bool top = Field<std::int64_t>(banner, "baseline", 1) == 0;
      const Vector2 size{width > 0 ? width : kBannerWidth, height > 0 ? height : kBannerHeight};
      auto* rect = PlaceAt(strip.root, {0.5f, top ? 1.0f : 0.0f}, {0, top ? -offset : offset}, size);
      rect->set_pivot({0.5f, top ? 1.0f : 0.0f});
      kept[handle] = strip;
      ++index;
    }
  }
  for (auto& [handle, strip] : banners_) Destroy(strip.root);
  banners_ = std::move(kept);
}

SimulatedAdOverlay::Banner SimulatedAdOverlay::MakeBanner(const std::string& handle, int index) {
  Banner banner;
  banner.root = CreateUiObject(index == 0 ? std::string(kBannerName) : kBannerName + std::to_string(index + 1),
                               banner_layer_);
  PlaceAt(banner.root, {0.5f, 0}, {0, 0}, {kBannerWidth, kBannerHeight});
  auto* face = banner.root->AddComponent<Image>();
  face->set_color({0.18f, 0.22f, 0.40f, 1});
  // Only the strip itself takes taps; the app beneath the rest of the screen plays on.
  auto* button = banner.root->AddComponent<Button>();
  button->onClick.AddListener([handle] { SimulatedAdLibrary::PressAdvert(handle); });
  Mark(banner.root, {0, 0.5f}, {70, 0}, 28);
  Shape("AdBannerMoon", banner.root, {0, 0.5f}, {190, 0}, {90, 90}, {1.0f, 0.92f, 0.62f, 1}, Image::Shape::Ellipse);
  GameObject* words = CreateUiObject("AdBannerWords", banner.root);
  PlaceAt(words, {0, 0.5f}, {450, 0}, {400, 120});
  Words("AdBannerTitle", words, TextKey("simad.title"), 44, kCentre, {0, 22}, {400, 60}, kWhite, true);
  // A longer slogan (English) shrinks to the strip's words rather than run under the moon.
  Text* slogan = Words("AdBannerSlogan", words, TextKey("simad.slogan"), 30, kCentre, {0, -28}, {400, 44}, kSoft);
  slogan->set_resizeTextForBestFit(true);
  slogan->set_resizeTextMinSize(20);
  slogan->set_resizeTextMaxSize(30);
  Image* cta = Shape("AdBannerAction", banner.root, {1, 0.5f}, {-140, 0}, {220, 90}, kMark,
                     Image::Shape::RoundedRectangle, 45);
  Words("AdBannerActionText", cta->gameObject(), TextKey("simad.install"), 36, kCentre, {0, 0}, {220, 90}, kInk, true);
  return banner;
}

void SimulatedAdOverlay::OnDestroy() {
  Application::RemoveBackgroundListener(background_listener_);
  language_.Stop();
  Cover(false);
  for (GameObject* layer : {backdrop_.get(), screen_.get()})
    if (layer) Destroy(layer);
}

}  // namespace velmora::simulated
