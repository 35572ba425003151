// The demo screen's controller: builds its interface in code, follows the safe area, drives every Velmora
// operation from its buttons and logs each result and advert event in a floating panel. Relies on the
// ombrix UI layer and the Velmora layer; main thread, except Log, which re-posts itself from other threads.
// Its texts follow the player's language; the lines it writes to the engine's log keep the default one.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "demo/velmora_demo_settings.h"
#include "ombrix/core/component.h"
#include "ombrix/core/math.h"
#include "ombrix/core/string_table.h"
#include "ombrix/core/synchronization_context.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/localized_text.h"
#include "ombrix/ui/text.h"
#include "velmora/velmora.h"

namespace ombrix {
// Declared here because this header uses these types only through pointers and references; the
// source files include the full definitions.
class Button;
class InputField;
class Toggle;
class ScrollRect;
class RectTransform;
class HorizontalOrVerticalLayoutGroup;
struct PointerEventData;
}  // namespace ombrix

namespace dreamweave::demo {

class VelmoraDemoController : public ombrix::Component {
 public:
  static constexpr const char* DefaultMediaName = "联盟正式-Android";
  static constexpr const char* DefaultChannel = "store2";
  static constexpr const char* DefaultSubChannel = "release";
  static constexpr const char* DefaultMediaVersion = "1";
  static constexpr const char* DefaultUserId = "ombrix_user";
  static constexpr const char* DefaultRewardName = "金币";
  static constexpr std::int32_t DefaultRewardAmount = 10;
  static constexpr std::int32_t DefaultBannerWidth = 0, DefaultBannerHeight = 0;
  static constexpr std::int32_t DefaultSplashWidth = 1080, DefaultSplashHeight = 1920;
  // A banner requested at 0 × 0 is the library's standard strip, full width and this tall (canvas units).
  static constexpr float BANNER_STRIP_HEIGHT = 160;
  // The width stays the same in both panel states; only the height changes.
  static constexpr float STATUS_OVERLAY_WIDTH = 480;
  static constexpr float STATUS_OVERLAY_HEIGHT = 320;
  // Leaves room for the header once the body has been hidden.
  static constexpr float STATUS_OVERLAY_COLLAPSED_HEIGHT = 86;
  // The log keeps its newest lines only, so a long session stays cheap to lay out.
  static constexpr std::size_t MAX_STATUS_LINES = 200;

  // Identifiers of the two platforms; the defaults are the Android set.
  std::string AndroidMediaId, AndroidMediaKey, AndroidRewardSlot, AndroidInterstitialSlot, AndroidBannerSlot,
      AndroidSplashSlot;
  std::string IOSMediaId, IOSMediaKey, IOSRewardSlot, IOSInterstitialSlot, IOSBannerSlot, IOSSplashSlot;
  // Read from the settings and passed straight to the configuration; no control on the screen
  // changes it.
  std::string DefaultPlatformClientId;
  // Returns a reference to a member that Awake fills, so it is empty before then. The value serves
  // as the box's starting text and as the fallback for a blank box.
  const std::string& DefaultMediaId() const { return AndroidMediaId; }
  const std::string& DefaultMediaKey() const { return AndroidMediaKey; }

  // ---- flows (button handlers) ----
  void InitializeSdk();
  void RequestPermissions();
  void LoadRewardAd();
  void ShowRewardAd();
  void LoadInterstitialAd();
  void ShowInterstitialAd();
  void LoadBannerAd();
  void ShowBannerAd();
  void LoadSplashAd();
  void ShowSplashAd();
  // Destroys the banner, which takes it off the screen; the page takes back the room it left for it.
  void DestroyBannerAd();
  // The two feed kinds, which the layer does not offer: their answers are logged.
  void LoadFeedAds();

  // A status line in the words of the language tables: a key and the values it inserts, each a plain
  // value or (made by Word) another key's text. A line without a key is a fixed text.
  struct Message {
    struct Value {
      Value(std::string plain) : text(std::move(plain)) {}
      Value(const char* plain) : text(plain) {}
      std::string text;
      bool isKey = false;
    };
    static Message Of(std::string key, std::vector<Value> values = {});
    static Message Fixed(std::string text);
    static Value Word(std::string key);
    // The line in the default language (for the engine's log) or in the current one (for the screen).
    std::string Render(bool defaultLanguage) const;

    std::string key;
    std::vector<Value> values;
    std::string fixed;
  };

  // Writes a time-stamped line to the engine's log, in the default language, and to the on-screen log,
  // in the player's, which it follows when that changes. Any thread.
  void Log(const Message& message);
  void Log(const std::string& text) { Log(Message::Fixed(text)); }

  // ---- interface ----
  void SetupCanvas();
  // With force set, the anchors are written even if nothing has changed, which the first layout
  // needs.
  void ApplySafeArea(bool force = false);
  void ToggleStatusPanel();
  // The three handlers work together: the press and the drag start store the gap between pointer
  // and panel, and each drag step adds that gap back.
  void OnStatusOverlayPointerDown(ombrix::PointerEventData& eventData);
  void OnStatusOverlayBeginDrag(ombrix::PointerEventData& eventData);
  void OnStatusOverlayDrag(ombrix::PointerEventData& eventData);
  // Finds the font once and hands out the same one afterwards. It also settles useStaticFont, so
  // call it before reading that flag.
  std::shared_ptr<ombrix::Font> ResolveUIFont();
  static std::vector<std::string> GetPlatformFontCandidates();

  // Controls and state (read by tests and automation).
  ombrix::InputField *mediaIdInput = nullptr, *channelInput = nullptr, *subChannelInput = nullptr;
  ombrix::Toggle* debugToggle = nullptr;
  ombrix::Button *initButton = nullptr, *requestPermissionButton = nullptr;
  ombrix::InputField *rewardSlotInput = nullptr, *interstitialSlotInput = nullptr, *bannerSlotInput = nullptr,
                     *splashSlotInput = nullptr;
  ombrix::Button *rewardLoadButton = nullptr, *rewardShowButton = nullptr, *interstitialLoadButton = nullptr,
                 *interstitialShowButton = nullptr, *bannerLoadButton = nullptr, *bannerShowButton = nullptr,
                 *splashLoadButton = nullptr, *splashShowButton = nullptr, *feedLoadButton = nullptr,
                 *bannerDestroyButton = nullptr;
  // Null until the panel has been built; Log tests it before writing to the screen.
  ombrix::Text* statusText = nullptr;
  ombrix::ScrollRect* statusScroll = nullptr;
  ombrix::Text* statusToggleLabel = nullptr;
  bool statusPanelCollapsed = false;
  // Grows only while the panel is collapsed and returns to zero when it opens.
  std::int32_t statusUnreadCount = 0;

  ombrix::RectTransform* canvasRect = nullptr;
  ombrix::RectTransform* safeAreaRect = nullptr;
  ombrix::RectTransform* pageRect = nullptr;  // the scrolling page, which leaves room for a shown banner
  ombrix::RectTransform* statusOverlay = nullptr;
  ombrix::GameObject* statusBody = nullptr;
  // This and the next two fields hold the values behind the current anchors. They are stored
  // together so that a change in any one of them triggers a new layout.
  ombrix::Rect lastAppliedSafeArea{0, 0, 0, 0};
  ombrix::Vector2 lastSafeAreaScreenSize{0, 0};
  // Starts at -1 as a value for "nothing applied yet".
  int lastSafeAreaOrientation = -1;
  // The panel's position minus the pointer's, both in the parent's coordinates.
  ombrix::Vector2 statusDragPointerOffset{0, 0};
  std::shared_ptr<ombrix::Font> uiFont;
  // Means nothing until ResolveUIFont has run. Button labels shrink to fit only when it is true.
  bool useStaticFont = false;

  // Created after a successful initialisation, or by the first load that finds it empty.
  std::unique_ptr<velmora::VelmoraAdNative> adNative;
  // Empty until a load succeeds, and emptied again when the next load begins. The other three
  // adverts follow the same rule.
  std::shared_ptr<velmora::VelmoraRewardVideoAd> rewardAd;
  std::shared_ptr<velmora::VelmoraInterstitialAd> interstitialAd;
  std::shared_ptr<velmora::VelmoraBannerAd> bannerAd;
  std::shared_ptr<velmora::VelmoraSplashAd> splashAd;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // One advert kind's texts and controls, so the four load and show flows share one piece of code.
  struct AdKind;
  AdKind RewardKind();
  AdKind InterstitialKind();
  AdKind BannerKind();
  AdKind SplashKind();
  template <class Ad, class LoadFn>
  void LoadAd(const AdKind& kind, std::shared_ptr<Ad>& field, velmora::VelmoraAdRequest::Builder builder,
              LoadFn load);
  // True when the bridge accepted the show.
  template <class Ad>
  bool ShowAd(const AdKind& kind, const std::shared_ptr<Ad>& field);
  // The page ends above the banner's strip while one shows, so that no control lies under it.
  void SetBannerRoom(bool shown);
  bool EnsureInitialized();
  void OnInitSucceeded(const velmora::VelmoraInitResult& result);
  void OnInitFailed(const std::string& errorText);
  // name: the key of the advert's kind word, which names it with its slot in the event lines.
  void AttachCommonEvents(velmora::VelmoraAd& ad, const std::string& name, const std::string& slot);
  void AttachRewardEvents(velmora::VelmoraRewardVideoAd& ad);
  template <class Ad>
  void CleanupAd(std::shared_ptr<Ad>& ad);
  void ToggleInitializationButtons(bool interactable);
  void ToggleAdLoaders(bool interactable);
  void BindButtons();
  struct StatusLine {
    std::string time;  // "[hh:mm:ss] ", or empty for the panel's first "ready" line
    Message message;
  };
  void AppendStatusLine(StatusLine line);
  // The panel's lines in the current language, newest last.
  std::string RenderStatusLines() const;
  // Re-renders what values were inserted into: the log's lines and the collapse button.
  void OnLanguageChanged();
  void RefreshToggleLabel();
  void ScrollLogToBottom();

  // ---- construction ----
  void EnsureRoundedSprite();
  void CreateHeroSection(ombrix::GameObject* parent);
  void CreateInitializationSection(ombrix::GameObject* parent);
  void CreateRewardSection(ombrix::GameObject* parent);
  void CreateInterstitialSection(ombrix::GameObject* parent);
  void CreateBannerSection(ombrix::GameObject* parent);
  void CreateSplashSection(ombrix::GameObject* parent);
  void CreateFeedSection(ombrix::GameObject* parent);
  void CreateStatusOverlay();
  void CreateStatusHeader(ombrix::GameObject* overlay);
  void CreateStatusToggle(ombrix::GameObject* header);
  void ListenForStatusOverlayDrag(ombrix::GameObject* overlay);
  void CreateStatusBody(ombrix::GameObject* overlay);
  void CreateStatusScroll(ombrix::RectTransform* viewport, ombrix::RectTransform* content);
  ombrix::RectTransform* CreateSection(ombrix::GameObject* parent, const std::string& name,
                                       ombrix::HorizontalOrVerticalLayoutGroup** layoutGroup,
                                       const std::optional<ombrix::Caption>& title = std::nullopt);
  ombrix::GameObject* CreateAdSection(ombrix::GameObject* parent, const std::string& name,
                                      const ombrix::Caption& title);
  ombrix::InputField* CreateLabeledInput(ombrix::GameObject* parent, const std::string& name,
                                         const ombrix::Caption& label, const std::string& defaultValue);
  ombrix::Toggle* CreateToggle(ombrix::GameObject* parent, const std::string& name, const ombrix::Caption& label,
                               bool defaultValue);
  ombrix::RectTransform* CreateHorizontalGroup(ombrix::GameObject* parent, const std::string& name);
  ombrix::Text* CreateText(ombrix::GameObject* parent, const std::string& name, const ombrix::Caption& value,
                           int fontSize, ombrix::FontStyle style, ombrix::Color color,
                           ombrix::TextAnchor alignment = ombrix::TextAnchor::MiddleLeft, bool enableBestFit = false,
                           int minSize = 18, int maxSize = 60);
  ombrix::Button* CreateButton(ombrix::GameObject* parent, const std::string& name, const ombrix::Caption& label);
  static void ApplyButtonStyle(ombrix::Button* button);
  ombrix::Image* AddImage(ombrix::GameObject* object, ombrix::Color color);
  ombrix::Text* AddLabel(ombrix::GameObject* object, const ombrix::Caption& value, int fontSize,
                         ombrix::FontStyle style, ombrix::Color color, ombrix::TextAnchor alignment, int bestMin,
                         int bestMax);
  bool OverlayLocalPoint(ombrix::Vector2 screenPoint, ombrix::Vector2* local) const;

  std::thread::id demoMainThreadId;
  ombrix::SynchronizationContext* demoMainContext = nullptr;
  ombrix::Ref<VelmoraDemoController> self_;
  std::shared_ptr<ombrix::Texture2D> roundedTexture;
  std::shared_ptr<ombrix::Sprite> roundedSprite;
  ombrix::RectTransform* content_ = nullptr;
  std::deque<StatusLine> statusLines_;  // what the panel shows, at most MAX_STATUS_LINES
  ombrix::LanguageListener language_;
};

}  // namespace dreamweave::demo
