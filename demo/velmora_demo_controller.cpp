// The demo controller's flows: start-up, the per-frame safe-area check, the button bindings, the
// initialisation, permission, load and show flows, the advert event handlers and the log routine.
// The interface construction lives in velmora_demo_controller_ui.cpp.
#include "demo/velmora_demo_controller.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <type_traits>

#include <fmt/args.h>
#include <fmt/format.h>

#include "ombrix/core/application.h"
#include "ombrix/core/log.h"
#include "ombrix/core/string_table.h"
#include "ombrix/core/wall_clock.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/input_field.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/scroll_rect.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/core/log_quote.h"

namespace dreamweave::demo {

using velmora::VelmoraAdRequest;
using Message = VelmoraDemoController::Message;
using ombrix::StringTable;

namespace {

// Covers just the six ASCII white-space characters and doesn't depend on the locale. A wider
// Unicode space, such as a full-width one pasted into a field, counts as text and survives Trim.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Narrows a half-open range [begin, end) from both sides. For " 42\n" begin becomes 1 and end 3,
// which gives "42". For blank text begin reaches end, so the second loop doesn't run and the
// result is empty.
std::string Trim(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The trimmed input text, or the fallback when the input is missing or blank.
std::string InputOr(const ombrix::InputField* input, const std::string& fallback) {
  std::string text = input ? Trim(input->text()) : std::string();
  // The fallback is returned as it stands, untrimmed. ParseInt64 trims once more, so a padded
  // default number still parses.
  return text.empty() ? fallback : text;
}

// An integer with an optional sign and surrounding white space; none when anything else is there or
// the value does not fit in 64 bits.
std::optional<std::int64_t> ParseInt64(const std::string& text) {
  std::string digits = Trim(text);
  // std::from_chars accepts a leading minus but not a plus, so one plus is taken off first: " +12
  // " becomes "12" and parses to 12.
  if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
  // A second plus, as in "++5", is refused here, and so is text that was blank or a lone plus.
  if (digits.empty() || digits[0] == '+') return std::nullopt;
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Both tests are needed. Overflow is reported in ec, but "12a" parses as 12 without an error and
  // is caught only because end stops at the 'a'.
  if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// A null button is skipped, so the flows can set button states without checking which parts of the
// interface exist.
void SetInteractable(ombrix::Button* button, bool on) {
  if (button) button->set_interactable(on);
}

std::string FormatTimeOfDay(const ombrix::LocalDateTime& t) {
  // Eight characters and the terminator fit with room to spare, and snprintf bounds the write in
  // any case. 9:05:07 gives "09:05:07".
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buffer;
}

}  // namespace

// ---- status lines ----

Message Message::Of(std::string key, std::vector<Value> values) {
  // Keeps the table key and the values rather than finished text. The lookup waits for Render,
  // which lets a line already on the panel change language later.
  Message message;
  message.key = std::move(key);
  message.values = std::move(values);
  return message;
}

// Leaves key empty, which is how Render recognises text to be returned untranslated.
Message Message::Fixed(std::string text) {
  Message message;
  message.fixed = std::move(text);
  return message;
}

// Marks the value as a table key, so Render translates it in the same language as the sentence
// around it instead of inserting the key itself.
Message::Value Message::Word(std::string key) {
  Value value(std::move(key));
  value.isKey = true;
  return value;
}

// Picks the language once for the sentence and for its Word values, so the two can't differ within
// one line. The lambda returns references into the table, which avoids copying each text.
std::string Message::Render(bool defaultLanguage) const {
  if (key.empty()) return fixed;
  auto text = [defaultLanguage](const std::string& k) -> const std::string& {
    return defaultLanguage ? StringTable::Default(k) : StringTable::Get(k);
  };
  const std::string& pattern = text(key);
  // Without values the pattern is not run through fmt, so braces in such a text appear as written.
  if (values.empty()) return pattern;
  fmt::dynamic_format_arg_store<fmt::format_context> args;
  for (const Value& value : values) args.push_back(value.isKey ? text(value.text) : value.text);
  try {
    // The pattern comes from a table at run time, so placeholder mistakes show up only here. A
    // text that uses {1} when one value was given throws format_error.
    return fmt::vformat(pattern, args);
  } catch (const fmt::format_error&) {
    return pattern;  // a table text with a broken placeholder still says something
  }
}

// Each kind's texts are table keys, so that the four load and show flows speak the player's language.
struct VelmoraDemoController::AdKind {
  // The four functions below fill this struct by position. Most fields are plain strings, so the
  // compiler won't notice two swapped ones: adding or moving a field means changing all four lists
  // in step.
  ombrix::InputField* slotInput;
  std::string defaultSlot;
  ombrix::Button* showButton;
  const char* name;  // the kind's word, which names the advert with its slot in its event lines
  // Formatted with the slot text as its one value, as loaded is; loadFailed takes the error text.
  // The other three sentences take no values.
  const char* badSlot;
  const char* loaded;
  const char* loadFailed;
  const char* loadFirst;
  const char* showCalled;
  const char* showFailed;
};

// Built afresh on each call, so it picks up the widgets and the default slot as they are at that
// moment.
VelmoraDemoController::AdKind VelmoraDemoController::RewardKind() {
  return {rewardSlotInput,           AndroidRewardSlot,          rewardShowButton,
          "demo.reward.name",        "demo.reward.bad_slot",     "demo.reward.loaded",
          "demo.reward.load_failed", "demo.reward.load_first",   "demo.reward.show_called",
          "demo.reward.show_failed"};
}
VelmoraDemoController::AdKind VelmoraDemoController::InterstitialKind() {
  return {interstitialSlotInput,           AndroidInterstitialSlot,          interstitialShowButton,
          "demo.interstitial.name",        "demo.interstitial.bad_slot",     "demo.interstitial.loaded",
          "demo.interstitial.load_failed", "demo.interstitial.load_first",   "demo.interstitial.show_called",
          "demo.interstitial.show_failed"};
}
VelmoraDemoController::AdKind VelmoraDemoController::BannerKind() {
  return {bannerSlotInput,           AndroidBannerSlot,          bannerShowButton,
          "demo.banner.name",        "demo.banner.bad_slot",     "demo.banner.loaded",
          "demo.banner.load_failed", "demo.banner.load_first",   "demo.banner.show_called",
          "demo.banner.show_failed"};
}
VelmoraDemoController::AdKind VelmoraDemoController::SplashKind() {
  return {splashSlotInput,           AndroidSplashSlot,          splashShowButton,
          "demo.splash.name",        "demo.splash.bad_slot",     "demo.splash.loaded",
          "demo.splash.load_failed", "demo.splash.load_first",   "demo.splash.show_called",
          "demo.splash.show_failed"};
}

void VelmoraDemoController::Awake() {
  // The thread id and the context come first because Log depends on both, and later steps of this
  // method write log lines.
  demoMainThreadId = std::this_thread::get_id();
  demoMainContext = ombrix::SynchronizationContext::Current();
  // Log copies this reference when called from another thread, instead of making a new one from
  // the bare pointer there.
  self_ = this;
  VelmoraDemoSettings settings = VelmoraDemoSettings::Load();
  AndroidMediaId = settings.android.mediaId;
  AndroidMediaKey = settings.android.mediaKey;
  AndroidRewardSlot = settings.android.rewardSlot;
  AndroidInterstitialSlot = settings.android.interstitialSlot;
  AndroidBannerSlot = settings.android.bannerSlot;
  AndroidSplashSlot = settings.android.splashSlot;
  IOSMediaId = settings.ios.mediaId;
  IOSMediaKey = settings.ios.mediaKey;
  IOSRewardSlot = settings.ios.rewardSlot;
  IOSInterstitialSlot = settings.ios.interstitialSlot;
  IOSBannerSlot = settings.ios.bannerSlot;
  IOSSplashSlot = settings.ios.splashSlot;
  DefaultPlatformClientId = settings.platformClientId;

  ombrix::Application::SetVSyncCount(0);
  ombrix::Application::SetTargetFrameRate(120);
  SetupCanvas();
  // Must follow SetupCanvas: bind and refuse skip null buttons, so a button that doesn't exist yet
  // would silently stay without a handler.
  BindButtons();
  language_ = ombrix::LanguageListener([this] { OnLanguageChanged(); });
  Log(Message::Of("demo.status.started"));
  Log(Message::Of("demo.status.sdk_version", {velmora::VelmoraAdSdk::GetVersion()}));
}

void VelmoraDemoController::Update() { ApplySafeArea(false); }

// The language listener holds a bare this, so it has to be stopped before the controller goes
// away.
void VelmoraDemoController::OnDestroy() { language_.Stop(); }

void VelmoraDemoController::BindButtons() {
  // Takes a pointer to a member function, so each button needs one line below. The listener
  // captures the bare controller pointer and the handler by value.
  auto bind = [this](ombrix::Button* button, void (VelmoraDemoController::*handler)()) {
    if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); });
  };
  bind(initButton, &VelmoraDemoController::InitializeSdk);
  bind(requestPermissionButton, &VelmoraDemoController::RequestPermissions);
  bind(rewardLoadButton, &VelmoraDemoController::LoadRewardAd);
  bind(rewardShowButton, &VelmoraDemoController::ShowRewardAd);
  bind(interstitialLoadButton, &VelmoraDemoController::LoadInterstitialAd);
  bind(interstitialShowButton, &VelmoraDemoController::ShowInterstitialAd);
  bind(bannerLoadButton, &VelmoraDemoController::LoadBannerAd);
  bind(bannerShowButton, &VelmoraDemoController::ShowBannerAd);
  bind(splashLoadButton, &VelmoraDemoController::LoadSplashAd);
  bind(splashShowButton, &VelmoraDemoController::ShowSplashAd);
  bind(feedLoadButton, &VelmoraDemoController::LoadFeedAds);
  bind(bannerDestroyButton, &VelmoraDemoController::DestroyBannerAd);
  // A grey button says why it cannot act.
  auto refuse = [this](ombrix::Button* button, std::string why) {
    // The key is captured by value because the listener outlives this call.
    if (button) button->onRefusedClick.AddListener([this, why] { Log(Message::Of(why)); });
  };
  // This button is greyed by OnInitSucceeded, so a refused click on it means that initialisation
  // has already succeeded.
  refuse(initButton, "demo.status.already_initialized");
  for (auto* button : {requestPermissionButton, rewardLoadButton, interstitialLoadButton, bannerLoadButton,
                       splashLoadButton, feedLoadButton})
    refuse(button, "demo.status.init_first");
  // The kinds live only for this loop. That is enough, because refuse copies the loadFirst key
  // into its listener.
  for (const AdKind& kind : {RewardKind(), InterstitialKind(), BannerKind(), SplashKind()})
    refuse(kind.showButton, kind.loadFirst);
  refuse(bannerDestroyButton, "demo.status.no_banner_shown");
}

// ---- initialisation ----

void VelmoraDemoController::InitializeSdk() {
  const std::string mediaIdText = InputOr(mediaIdInput, DefaultMediaId());
  auto mediaId = ParseInt64(mediaIdText);
  // An empty result stands for text that is not a number or exceeds 64 bits; zero and negative ids
  // are refused along with it. The log quotes the text as entered, for example "12x".
  if (!mediaId || *mediaId <= 0) {
    Log(Message::Of("demo.status.invalid_media_id", {mediaIdText}));
    return;
  }
  auto config = velmora::VelmoraAdConfig::Builder()
                    .WithMediaId(*mediaId)
                    .WithGameChannel(InputOr(channelInput, DefaultChannel))
                    .WithSubChannel(InputOr(subChannelInput, DefaultSubChannel))
                    .EnableDebug(debugToggle ? debugToggle->isOn() : true)
                    .WithMediaName(DefaultMediaName)
                    .WithMediaKey(DefaultMediaKey())
                    .WithMediaVersion(DefaultMediaVersion)
                    .WithPlatformClientId(DefaultPlatformClientId)
                    .ShakeEnabled(true)
                    .Build();
  Log(Message::Of("demo.status.initializing",
                  {config->MediaName().value_or(""), std::to_string(config->MediaId()), config->GameChannel()}));
  // The outcome may arrive after the controller is destroyed. The callbacks hold this reference
  // and test it before touching any member.
  ombrix::Ref<VelmoraDemoController> self = this;
  velmora::VelmoraAdSdk::Init(
      config,
      [self](const velmora::VelmoraInitResult& result) {
        if (self) self->OnInitSucceeded(result);
      },
      [self](const velmora::VelmoraError& error) {
        if (self) self->OnInitFailed(error.ToString());
      });
}

void VelmoraDemoController::OnInitSucceeded(const velmora::VelmoraInitResult& result) {
  const std::string message = result.Message().value_or("");
  // A result that is not a success (or leaves the layer uninitialised) must not unlock the loads.
  if (!result.Success() || !velmora::VelmoraAdSdk::IsInitialized()) {
    // Takes the ordinary failure path, so the load buttons are switched off too. "Success=False"
    // stands in when the result brought no message.
    OnInitFailed(message.empty() ? "Success=False" : message);
    return;
  }
  Log(message.empty() ? Message::Of("demo.status.initialized")
                      : Message::Of("demo.status.initialized_with", {message}));
  ToggleInitializationButtons(false);
  ToggleAdLoaders(true);
  SetInteractable(requestPermissionButton, true);
  // Made here for the first load. LoadAd and LoadFeedAds make one themselves if it is still
  // absent.
  adNative = velmora::VelmoraAdManager::CreateAdNative();
}

// Leaves the initialise button alone, so the player can try again after a failure.
void VelmoraDemoController::OnInitFailed(const std::string& errorText) {
  Log(Message::Of("demo.status.init_failed", {errorText}));
  ToggleAdLoaders(false);
  SetInteractable(requestPermissionButton, false);
}

void VelmoraDemoController::RequestPermissions() {
  velmora::VelmoraAdSdk::RequestPermissionIfNecessary();
  // Records that the request was made, not how the player answered it.
  Log(Message::Of("demo.status.permission_requested"));
}

bool VelmoraDemoController::EnsureInitialized() {
  // Asks the SDK itself rather than trusting the button states, so a load started by other means
  // is refused as well.
  if (velmora::VelmoraAdSdk::IsInitialized()) return true;
  Log(Message::Of("demo.status.init_first"));
  return false;
}

// ---- loads ----

template <class Ad, class LoadFn>
void VelmoraDemoController::LoadAd(const AdKind& kind, std::shared_ptr<Ad>& field, VelmoraAdRequest::Builder builder,
                                   LoadFn load) {
  if (!EnsureInitialized()) return;
  if (!adNative) adNative = velmora::VelmoraAdManager::CreateAdNative();
  // The text is kept beside the parsed number, because the log lines and the event handlers quote
  // it.
  const std::string slot = InputOr(kind.slotInput, kind.defaultSlot);
  auto slotId = ParseInt64(slot);
  if (!slotId) {
    Log(Message::Of(kind.badSlot, {slot}));
    return;
  }
  // Reached once the slot has parsed. Text such as "abc" therefore leaves the current advert in
  // place, while "0" is rejected only by Build below, after the old advert has been released.
  CleanupAd(field);
  SetInteractable(kind.showButton, false);
  std::shared_ptr<const VelmoraAdRequest> request;
  try {
    // The builder was passed by value, so adding the slot here doesn't change the caller's copy.
    request = builder.WithSpaceId(*slotId).Build();
  } catch (const velmora::VelmoraArgumentOutOfRangeError&) {
    Log(Message::Of(kind.badSlot, {slot}));  // zero or negative: no such slot
    return;
  }
  ombrix::Ref<VelmoraDemoController> self = this;
  // Points at a member of this controller and is valid only while the controller lives, so the
  // callback tests self before it follows the pointer.
  std::shared_ptr<Ad>* target = &field;
  // A copy of the kind's texts; its show button is looked up again when the outcome arrives.
  AdKind copy = kind;
  (adNative.get()->*load)(
      request,
      [self, target, copy, slot](std::shared_ptr<Ad> ad) {
        if (!self) {
          if (ad) ad->Destroy();  // nobody is left to show or release it
          return;
        }
        // Two loads of one kind in flight: the earlier advert is released rather than dropped undestroyed.
        if (*target && *target != ad) self->CleanupAd(*target);
        *target = ad;
        if (ad) {
          // The slot passed on is the one this load was started with. Editing the input afterwards
          // doesn't alter what the advert's event lines say.
          self->AttachCommonEvents(*ad, copy.name, slot);
          // Decided at compile time: AttachRewardEvents takes a reward advert, so an ordinary if
          // would not compile for the other kinds.
          if constexpr (std::is_same_v<Ad, velmora::VelmoraRewardVideoAd>) self->AttachRewardEvents(*ad);
        }
        self->Log(Message::Of(copy.loaded, {slot}));
        SetInteractable(copy.showButton, true);
      },
      [self, copy](const velmora::VelmoraError& error) {
        if (!self) return;
        self->Log(Message::Of(copy.loadFailed, {error.ToString()}));
        SetInteractable(copy.showButton, false);
      });
}

void VelmoraDemoController::LoadRewardAd() {
  std::string user = ombrix::Application::deviceUniqueIdentifier();
  // The device identifier serves as the user id; the default stands in where the platform gives
  // none.
  if (user.empty()) user = DefaultUserId;
  VelmoraAdRequest::Builder builder;
  builder.WithUserId(user)
      .WithRewardName(DefaultRewardName)
      .WithRewardAmount(DefaultRewardAmount)
      .WithExtra1("ombrix-demo")
      .WithQuery("OmbrixDemo");
  // The advert type is deduced from the field, and the member pointer chooses the matching SDK
  // call. The two must name the same kind.
  LoadAd(RewardKind(), rewardAd, builder, &velmora::VelmoraAdNative::LoadRewardVideoAd);
}

void VelmoraDemoController::LoadInterstitialAd() {
  VelmoraAdRequest::Builder builder;
  builder.WithQuery("OmbrixDemo");
  LoadAd(InterstitialKind(), interstitialAd, builder, &velmora::VelmoraAdNative::LoadInterstitialAd);
}

void VelmoraDemoController::LoadBannerAd() {
  VelmoraAdRequest::Builder builder;
  builder.WithExpressViewSize(DefaultBannerWidth, DefaultBannerHeight).WithQuery("OmbrixDemo");
  LoadAd(BannerKind(), bannerAd, builder, &velmora::VelmoraAdNative::LoadBannerAd);
}

void VelmoraDemoController::LoadSplashAd() {
  VelmoraAdRequest::Builder builder;
  builder.WithExpressViewSize(DefaultSplashWidth, DefaultSplashHeight).WithQuery("OmbrixDemo");
  LoadAd(SplashKind(), splashAd, builder, &velmora::VelmoraAdNative::LoadSplashAd);
}

void VelmoraDemoController::LoadFeedAds() {
  if (!EnsureInitialized()) return;
  if (!adNative) adNative = velmora::VelmoraAdManager::CreateAdNative();
  ombrix::Ref<VelmoraDemoController> self = this;
  // Builds an error callback for a given table key. Only the pointer is captured, so the key must
  // outlive the request, as the string literals below do.
  auto report = [self](const char* key) {
    return [self, key](const velmora::VelmoraError& error) {
      if (self) self->Log(Message::Of(key, {error.ToString()}));
    };
  };
  auto request = VelmoraAdRequest::Builder().WithSpaceId(1).WithQuery("OmbrixDemo").Build();
  // The success callbacks are left empty, so from these two requests only failures reach the log.
  adNative->LoadExpressFeedAd(request, {}, report("demo.status.express_feed_failed"));
  adNative->LoadNativeFeedAd(request, {}, report("demo.status.native_feed_failed"));
}

// ---- shows ----

template <class Ad>
bool VelmoraDemoController::ShowAd(const AdKind& kind, const std::shared_ptr<Ad>& field) {
  if (!field) {
    Log(Message::Of(kind.loadFirst));
    return false;
  }
  std::shared_ptr<Ad> ad = field;  // the show's events may replace the field
  const bool shown = ad->Show();
  Log(Message::Of(shown ? kind.showCalled : kind.showFailed));
  // The button goes grey whether or not the show worked. The field keeps the advert until the next
  // load of this kind or a clean-up, and a successful load turns the button on again.
  SetInteractable(kind.showButton, false);
  return shown;
}

void VelmoraDemoController::ShowRewardAd() { ShowAd(RewardKind(), rewardAd); }
void VelmoraDemoController::ShowInterstitialAd() { ShowAd(InterstitialKind(), interstitialAd); }
void VelmoraDemoController::ShowBannerAd() {
  // Room is made only if the banner was really shown; a failed show leaves the page at its full
  // height.
  if (ShowAd(BannerKind(), bannerAd)) SetBannerRoom(true);
}
void VelmoraDemoController::ShowSplashAd() { ShowAd(SplashKind(), splashAd); }

void VelmoraDemoController::SetBannerRoom(bool shown) {
  // Raises the page's lower edge by the strip's height so that the banner doesn't cover it; zero
  // gives the space back.
  if (pageRect) pageRect->set_offsetMin({0, shown ? BANNER_STRIP_HEIGHT : 0});
  SetInteractable(bannerDestroyButton, shown);
}

void VelmoraDemoController::DestroyBannerAd() {
  // For a banner this also returns the strip and greys the destroy button, so only the show button
  // is left to switch off.
  CleanupAd(bannerAd);
  SetInteractable(bannerShowButton, false);
  Log(Message::Of("demo.status.banner_destroyed"));
}

// ---- advert events ----

void VelmoraDemoController::AttachCommonEvents(velmora::VelmoraAd& ad, const std::string& name,
                                               const std::string& slot) {
  ombrix::Ref<VelmoraDemoController> self = this;
  // A lambda that makes lambdas: the outer one fixes the controller, name and slot, the inner one
  // adds the event's key. The name goes in as a Word, so it follows the player's language while
  // the slot stays literal.
  auto logger = [self, name, slot](const char* what) {
    return [self, name, slot, what] {
      if (self) self->Log(Message::Of(what, {Message::Word(name), slot}));
    };
  };
  ad.Shown.Add(logger("demo.event.shown"));
  ad.Clicked.Add(logger("demo.event.clicked"));
  ad.Closed.Add(logger("demo.event.closed"));
  ad.Skipped.Add(logger("demo.event.skipped"));
}

void VelmoraDemoController::AttachRewardEvents(velmora::VelmoraRewardVideoAd& ad) {
  ombrix::Ref<VelmoraDemoController> self = this;
  ad.RewardVerified.Add([self](const velmora::VelmoraRewardVerificationEventArgs& args) {
    if (!self) return;
    // The values go in by position: verdict, amount, name, code, message. The table's placeholders
    // depend on this order.
    self->Log(Message::Of(
        "demo.status.reward_callback",
        {Message::Word(args.IsVerified() ? "demo.status.reward_verified" : "demo.status.reward_unverified"),
         std::to_string(args.RewardAmount()), args.RewardName(), std::to_string(args.Code()), args.Message()}));
  });
}

template <class Ad>
void VelmoraDemoController::CleanupAd(std::shared_ptr<Ad>& ad) {
  // Runs even when no banner is held, so each banner load starts with the page at full height and
  // the destroy button grey.
  if constexpr (std::is_same_v<Ad, velmora::VelmoraBannerAd>) SetBannerRoom(false);
  if (ad) {
    // A failing Destroy is logged and goes no further, so the field is still cleared below and a
    // load that called this can continue.
    try {
      ad->Destroy();
    } catch (const std::exception& failure) {
      Log(Message::Of("demo.status.release_failed", {failure.what()}));
    }
  }
  ad.reset();
}

void VelmoraDemoController::ToggleInitializationButtons(bool interactable) { SetInteractable(initButton, interactable); }

// Covers the load buttons only. The show buttons follow the adverts and are set by the load, show
// and clean-up flows.
void VelmoraDemoController::ToggleAdLoaders(bool interactable) {
  for (auto* button : {rewardLoadButton, interstitialLoadButton, bannerLoadButton, splashLoadButton, feedLoadButton})
    SetInteractable(button, interactable);
}

// ---- log ----

void VelmoraDemoController::Log(const Message& message) {
  // Panel and counters are touched only on the main thread. Another thread posts a copy of the
  // message and returns at once; the posted call then enters this method again. The time stamp is
  // therefore that of delivery, and without a context the line is dropped.
  if (std::this_thread::get_id() != demoMainThreadId) {
    if (!demoMainContext) return;
    ombrix::Ref<VelmoraDemoController> self = self_;
    demoMainContext->Post([self, message] {
      if (self) self->Log(message);
    });
    return;
  }
  StatusLine line{"[" + FormatTimeOfDay(ombrix::WallClock::LocalNow()) + "] ", message};
  // Tools read the log in the default language, whatever the player chose; lines quote the native side's errors.
  ombrix::Log::Info("[Velmora Demo] " + ombrix::QuoteForLog(line.time + message.Render(true)));
  if (!statusText) return;
  AppendStatusLine(std::move(line));
  // Brings the layout up to date with the new line first, so that the scroll below goes to the new
  // bottom and not the old one.
  ombrix::Canvas::ForceUpdateCanvases();
  if (!statusPanelCollapsed) {
    if (statusScroll) ScrollLogToBottom();
    else RefreshToggleLabel();
  } else {
    // A collapsed panel counts lines instead of scrolling, and the count appears on its toggle
    // label.
    ++statusUnreadCount;
    RefreshToggleLabel();
  }
}

void VelmoraDemoController::AppendStatusLine(StatusLine line) {
  if (statusText->text().empty()) statusLines_.clear();  // an emptied panel starts over
  statusLines_.push_back(std::move(line));
  while (statusLines_.size() > MAX_STATUS_LINES) statusLines_.pop_front();
  // The whole text is rebuilt for each line, which costs at most MAX_STATUS_LINES renderings and
  // keeps the panel equal to the stored lines.
  statusText->set_text(RenderStatusLines());
}

// Renders each stored message in the current language behind its original time stamp. Line breaks
// go between lines only, so one line gives no break and three give two.
std::string VelmoraDemoController::RenderStatusLines() const {
  std::string text;
  bool first = true;
  for (const StatusLine& line : statusLines_) {
    if (!first) text += '\n';
    first = false;
    text += line.time + line.message.Render(false);
  }
  return text;
}

void VelmoraDemoController::OnLanguageChanged() {
  // Done before the statusText check because the label can exist without the panel's text.
  RefreshToggleLabel();
  if (!statusText) return;
  // Lines already shown change language too, since they are stored as keys. Those made with Fixed
  // stay as they were.
  statusText->set_text(RenderStatusLines());
  ombrix::Canvas::ForceUpdateCanvases();
  if (!statusPanelCollapsed) ScrollLogToBottom();
}

void VelmoraDemoController::RefreshToggleLabel() {
  if (!statusToggleLabel) return;
  if (!statusPanelCollapsed) {
    statusToggleLabel->set_text(StringTable::Get("demo.log.hide"));
  } else if (statusUnreadCount > 0) {
    // Goes through a Message to fill in the count: three unread lines pass "3" to the pattern.
    // With none, the plain text below is used.
    statusToggleLabel->set_text(
        Message::Of("demo.log.show_unread", {std::to_string(statusUnreadCount)}).Render(false));
  } else {
    statusToggleLabel->set_text(StringTable::Get("demo.log.show"));
  }
}

void VelmoraDemoController::ScrollLogToBottom() {
  // The normalised position is 0 at the bottom of the content, where the newest line stands.
  if (statusScroll) statusScroll->set_verticalNormalizedPosition(0);
}

}  // namespace dreamweave::demo
