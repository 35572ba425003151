// The demo controller's flows: start-up, the per-frame safe-area check, the button bindings, the
// initialisation, permission, load and show flows, the advert event handlers and the log routine.
// The interface construction lives in velmora_demo_controller_ui.cpp.
#include "demo/velmora_demo_controller.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <type_traits>

#include "ombrix/core/application.h"
#include "ombrix/core/log.h"
#include "ombrix/core/wall_clock.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/input_field.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/scroll_rect.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/core/log_quote.h"

namespace dreamweave::demo {

using velmora::VelmoraAdRequest;

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string Trim(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The trimmed input text, or the fallback when the input is missing or blank.
std::string InputOr(const ombrix::InputField* input, const std::string& fallback) {
  std::string text = input ? Trim(input->text()) : std::string();
  return text.empty() ? fallback : text;
}

// An integer with an optional sign and surrounding white space; none when anything else is there or
// the value does not fit in 64 bits.
std::optional<std::int64_t> ParseInt64(const std::string& text) {
  std::string digits = Trim(text);
  if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
  if (digits.empty() || digits[0] == '+') return std::nullopt;
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

void SetInteractable(ombrix::Button* button, bool on) {
  if (button) button->set_interactable(on);
}

std::string FormatTimeOfDay(const ombrix::LocalDateTime& t) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buffer;
}

}  // namespace

struct VelmoraDemoController::AdKind {
  ombrix::InputField* slotInput;
  std::string defaultSlot;
  ombrix::Button* showButton;
  const char* word;  // names the advert in its event lines
  const char* formatMessage;
  const char* successPrefix;
  const char* failurePrefix;
  const char* loadFirst;
  const char* showCalled;
  const char* showFailed;
};

VelmoraDemoController::AdKind VelmoraDemoController::RewardKind() {
  return {rewardSlotInput, AndroidRewardSlot, rewardShowButton, "激励", "激励广告位 ID 格式错误: ",
          "激励广告加载成功 (slot=", "激励广告加载失败: ", "请先加载激励广告", "激励广告展示已调用", "激励广告展示失败"};
}
VelmoraDemoController::AdKind VelmoraDemoController::InterstitialKind() {
  return {interstitialSlotInput, AndroidInterstitialSlot, interstitialShowButton, "插屏", "插屏广告位 ID 格式错误: ",
          "插屏广告加载成功 (slot=", "插屏广告加载失败: ", "请先加载插屏广告", "插屏广告展示已调用", "插屏广告展示失败"};
}
VelmoraDemoController::AdKind VelmoraDemoController::BannerKind() {
  return {bannerSlotInput, AndroidBannerSlot, bannerShowButton, "横幅", "横幅广告位 ID 格式错误: ",
          "横幅广告加载成功 (slot=", "横幅广告加载失败: ", "请先加载横幅广告",
          "横幅广告展示已调用 (请在渠道 SDK 中查看渲染效果)", "横幅广告展示失败"};
}
VelmoraDemoController::AdKind VelmoraDemoController::SplashKind() {
  return {splashSlotInput, AndroidSplashSlot, splashShowButton, "开屏", "开屏广告位 ID 格式错误: ",
          "开屏广告加载成功 (slot=", "开屏广告加载失败: ", "请先加载开屏广告", "开屏广告展示已调用", "开屏广告展示失败"};
}

void VelmoraDemoController::Awake() {
  demoMainThreadId = std::this_thread::get_id();
  demoMainContext = ombrix::SynchronizationContext::Current();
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
  BindButtons();
  Log("Velmora Ad Demo 已启动");
  Log("SDK 版本: " + velmora::VelmoraAdSdk::GetVersion());
}

void VelmoraDemoController::Update() { ApplySafeArea(false); }

void VelmoraDemoController::BindButtons() {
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
    if (button) button->onRefusedClick.AddListener([this, why] { Log(why); });
  };
  refuse(initButton, "SDK 已初始化");
  for (auto* button : {requestPermissionButton, rewardLoadButton, interstitialLoadButton, bannerLoadButton,
                       splashLoadButton, feedLoadButton})
    refuse(button, "请先初始化 SDK");
  for (const AdKind& kind : {RewardKind(), InterstitialKind(), BannerKind(), SplashKind()})
    refuse(kind.showButton, kind.loadFirst);
  refuse(bannerDestroyButton, "没有展示中的横幅广告");
}

// ---- initialisation ----

void VelmoraDemoController::InitializeSdk() {
  const std::string mediaIdText = InputOr(mediaIdInput, DefaultMediaId());
  auto mediaId = ParseInt64(mediaIdText);
  if (!mediaId || *mediaId <= 0) {
    Log("请输入有效的 MediaId（当前值: " + mediaIdText + "）");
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
  Log("开始初始化，Media=" + config->MediaName().value_or("") + ", MediaId=" + std::to_string(config->MediaId()) +
      ", Channel=" + config->GameChannel());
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
    OnInitFailed(message.empty() ? "Success=False" : message);
    return;
  }
  Log(message.empty() ? std::string("初始化成功") : "初始化成功: " + message);
  ToggleInitializationButtons(false);
  ToggleAdLoaders(true);
  SetInteractable(requestPermissionButton, true);
  adNative = velmora::VelmoraAdManager::CreateAdNative();
}

void VelmoraDemoController::OnInitFailed(const std::string& errorText) {
  Log("初始化失败: " + errorText);
  ToggleAdLoaders(false);
  SetInteractable(requestPermissionButton, false);
}

void VelmoraDemoController::RequestPermissions() {
  velmora::VelmoraAdSdk::RequestPermissionIfNecessary();
  Log("已请求所需权限");
}

bool VelmoraDemoController::EnsureInitialized() {
  if (velmora::VelmoraAdSdk::IsInitialized()) return true;
  Log("请先初始化 SDK");
  return false;
}

// ---- loads ----

template <class Ad, class LoadFn>
void VelmoraDemoController::LoadAd(const AdKind& kind, std::shared_ptr<Ad>& field, VelmoraAdRequest::Builder builder,
                                   LoadFn load) {
  if (!EnsureInitialized()) return;
  if (!adNative) adNative = velmora::VelmoraAdManager::CreateAdNative();
  const std::string slot = InputOr(kind.slotInput, kind.defaultSlot);
  auto slotId = ParseInt64(slot);
  if (!slotId) {
    Log(kind.formatMessage + slot);
    return;
  }
  CleanupAd(field);
  SetInteractable(kind.showButton, false);
  std::shared_ptr<const VelmoraAdRequest> request;
  try {
    request = builder.WithSpaceId(*slotId).Build();
  } catch (const velmora::VelmoraArgumentOutOfRangeError&) {
    Log(kind.formatMessage + slot);  // zero or negative: no such slot
    return;
  }
  ombrix::Ref<VelmoraDemoController> self = this;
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
        const std::string label = std::string(copy.word) + "(" + slot + ")";
        if (ad) {
          self->AttachCommonEvents(*ad, label);
          if constexpr (std::is_same_v<Ad, velmora::VelmoraRewardVideoAd>) self->AttachRewardEvents(*ad, label);
        }
        self->Log(copy.successPrefix + slot + ")");
        SetInteractable(copy.showButton, true);
      },
      [self, copy](const velmora::VelmoraError& error) {
        if (!self) return;
        self->Log(copy.failurePrefix + error.ToString());
        SetInteractable(copy.showButton, false);
      });
}

void VelmoraDemoController::LoadRewardAd() {
  std::string user = ombrix::Application::deviceUniqueIdentifier();
  if (user.empty()) user = DefaultUserId;
  VelmoraAdRequest::Builder builder;
  builder.WithUserId(user)
      .WithRewardName(DefaultRewardName)
      .WithRewardAmount(DefaultRewardAmount)
      .WithExtra1("ombrix-demo")
      .WithQuery("OmbrixDemo");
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
  auto report = [self](const char* prefix) {
    return [self, prefix](const velmora::VelmoraError& error) {
      if (self) self->Log(prefix + error.ToString());
    };
  };
  auto request = VelmoraAdRequest::Builder().WithSpaceId(1).WithQuery("OmbrixDemo").Build();
  adNative->LoadExpressFeedAd(request, {}, report("模板信息流广告加载失败: "));
  adNative->LoadNativeFeedAd(request, {}, report("自渲染信息流广告加载失败: "));
}

// ---- shows ----

template <class Ad>
bool VelmoraDemoController::ShowAd(const AdKind& kind, const std::shared_ptr<Ad>& field) {
  if (!field) {
    Log(kind.loadFirst);
    return false;
  }
  std::shared_ptr<Ad> ad = field;  // the show's events may replace the field
  const bool shown = ad->Show();
  Log(shown ? kind.showCalled : kind.showFailed);
  SetInteractable(kind.showButton, false);
  return shown;
}

void VelmoraDemoController::ShowRewardAd() { ShowAd(RewardKind(), rewardAd); }
void VelmoraDemoController::ShowInterstitialAd() { ShowAd(InterstitialKind(), interstitialAd); }
void VelmoraDemoController::ShowBannerAd() {
  if (ShowAd(BannerKind(), bannerAd)) SetBannerRoom(true);
}
void VelmoraDemoController::ShowSplashAd() { ShowAd(SplashKind(), splashAd); }

void VelmoraDemoController::SetBannerRoom(bool shown) {
  if (pageRect) pageRect->set_offsetMin({0, shown ? BANNER_STRIP_HEIGHT : 0});
  SetInteractable(bannerDestroyButton, shown);
}

void VelmoraDemoController::DestroyBannerAd() {
  CleanupAd(bannerAd);
  SetInteractable(bannerShowButton, false);
  Log("横幅广告已销毁");
}

// ---- advert events ----

void VelmoraDemoController::AttachCommonEvents(velmora::VelmoraAd& ad, const std::string& label) {
  ombrix::Ref<VelmoraDemoController> self = this;
  auto logger = [self, label](const char* what) {
    return [self, label, what] {
      if (self) self->Log(label + what);
    };
  };
  ad.Shown.Add(logger(" 展示回调"));
  ad.Clicked.Add(logger(" 点击回调"));
  ad.Closed.Add(logger(" 关闭回调"));
  ad.Skipped.Add(logger(" 跳过回调"));
}

void VelmoraDemoController::AttachRewardEvents(velmora::VelmoraRewardVideoAd& ad, const std::string&) {
  ombrix::Ref<VelmoraDemoController> self = this;
  ad.RewardVerified.Add([self](const velmora::VelmoraRewardVerificationEventArgs& args) {
    if (!self) return;
    self->Log(std::string("激励发奖回调: ") + (args.IsVerified() ? "验证通过" : "验证失败") +
              ", 数量=" + std::to_string(args.RewardAmount()) + ", 奖励=" + args.RewardName() +
              ", Code=" + std::to_string(args.Code()) + ", Message=" + args.Message());
  });
}

template <class Ad>
void VelmoraDemoController::CleanupAd(std::shared_ptr<Ad>& ad) {
  if constexpr (std::is_same_v<Ad, velmora::VelmoraBannerAd>) SetBannerRoom(false);
  if (ad) {
    try {
      ad->Destroy();
    } catch (const std::exception& failure) {
      Log(std::string("释放广告时异常: ") + failure.what());
    }
  }
  ad.reset();
}

void VelmoraDemoController::ToggleInitializationButtons(bool interactable) { SetInteractable(initButton, interactable); }

void VelmoraDemoController::ToggleAdLoaders(bool interactable) {
  for (auto* button : {rewardLoadButton, interstitialLoadButton, bannerLoadButton, splashLoadButton, feedLoadButton})
    SetInteractable(button, interactable);
}

// ---- log ----

void VelmoraDemoController::Log(const std::string& message) {
  if (std::this_thread::get_id() != demoMainThreadId) {
    if (!demoMainContext) return;
    ombrix::Ref<VelmoraDemoController> self = self_;
    demoMainContext->Post([self, message] {
      if (self) self->Log(message);
    });
    return;
  }
  const std::string line = "[" + FormatTimeOfDay(ombrix::WallClock::LocalNow()) + "] " + message;
  ombrix::Log::Info("[Velmora Demo] " + ombrix::QuoteForLog(line));  // lines quote the native side's errors
  if (!statusText) return;
  AppendStatusLine(line);
  ombrix::Canvas::ForceUpdateCanvases();
  if (!statusPanelCollapsed) {
    if (statusScroll) ScrollLogToBottom();
    else if (statusToggleLabel) statusToggleLabel->set_text("收起日志");
  } else {
    ++statusUnreadCount;
    RefreshToggleLabel();
  }
}

void VelmoraDemoController::AppendStatusLine(const std::string& line) {
  std::string text = statusText->text();
  if (text.empty()) {
    text = line;
    statusLineCount_ = 1;
  } else {
    text += "\n" + line;
    ++statusLineCount_;
  }
  while (statusLineCount_ > MAX_STATUS_LINES) {
    text.erase(0, text.find('\n') + 1);
    --statusLineCount_;
  }
  statusText->set_text(std::move(text));
}

void VelmoraDemoController::RefreshToggleLabel() {
  if (!statusToggleLabel) return;
  statusToggleLabel->set_text(statusUnreadCount > 0 ? "展开日志 (+" + std::to_string(statusUnreadCount) + ")"
                                                    : std::string("展开日志"));
}

void VelmoraDemoController::ScrollLogToBottom() {
  if (statusScroll) statusScroll->set_verticalNormalizedPosition(0);
}

}  // namespace dreamweave::demo
