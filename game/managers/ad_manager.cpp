// The reward advert manager: configuration, the three reward slots and the remembered reward action.
#include "game/managers/ad_manager.h"

#include <charconv>
#include <utility>

#include "game/format/text_format.h"
#include "game/settings/deployment_settings.h"
#include "game/ui/panels/toast_label.h"
#include "ombrix/core/application.h"
#include "ombrix/core/log.h"
#include "ombrix/core/string_table.h"
#include "ombrix/core/time.h"
#include "velmora/velmora.h"
#include "ombrix/core/log_quote.h"

namespace dreamweave {
namespace {

using velmora::VelmoraRewardVideoAd;

// The reward name sent with each kind's request, in the player's language: the advert shows it.
const std::string& RewardNameOf(std::int32_t type) {
  switch (type) {
    case AdManager::TYPE_PRAY: return ombrix::StringTable::Get("ads.reward_pray");
    case AdManager::TYPE_DOUBLE_EXP: return ombrix::StringTable::Get("ads.reward_double_exp");
    default: return ombrix::StringTable::Get("ads.reward_revive");
  }
}

// A whole decimal number filling the text, in 64-bit range.
std::optional<std::int64_t> ParseInt64(const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

}  // namespace

AdManager::AdManager()
    : _mediaId(DeploymentSettings::GetString("androidMediaId", "")),
      _mediaName(DeploymentSettings::GetString("androidMediaName", "")),
      _mediaKey(DeploymentSettings::GetString("androidMediaKey", "")),
      _slot1(DeploymentSettings::GetString("androidRewardSlot1", "")),
      _slot2(DeploymentSettings::GetString("androidRewardSlot2", "")),
      _slot3(DeploymentSettings::GetString("androidRewardSlot3", "")),
      _platformClientId(DeploymentSettings::GetString("platformClientId", "")) {}

AdManager::~AdManager() = default;

void AdManager::Init() {
  instance_ = this;
  InitAdSdk(true);
}

void AdManager::InitAdSdk(bool debug) {
  // A media id that is not a number cannot name the account: report it as the failed initialisation
  // (by its key; the deployment's values are never logged).
  const auto mediaId = ParseInt64(_mediaId);
  if (!mediaId) {
    const velmora::VelmoraError error("invalid_config", "androidMediaId is not a decimal number");
    ombrix::Log::Error(FormatText("广告SDK初始化失败:{0}", ombrix::QuoteForLog(error.ToString())));
    return;
  }
  auto config = velmora::VelmoraAdConfig::Builder()
                    .WithMediaId(*mediaId)
                    .WithGameChannel(DefaultChannel)
                    .WithSubChannel(DefaultSubChannel)
                    .EnableDebug(debug)
                    .WithMediaName(_mediaName)
                    .WithMediaKey(_mediaKey)
                    .WithMediaVersion(DefaultMediaVersion)
                    .WithPlatformClientId(_platformClientId)
                    .ShakeEnabled(true)
                    .Build();
  std::weak_ptr<AdManager*> alive = _alive;
  velmora::VelmoraAdSdk::Init(
      config,
      // Any success report (also "already_initialized") leads to the loader and the preloads.
      [alive](const velmora::VelmoraInitResult&) {
        auto self = alive.lock();
        if (!self) return;
        ombrix::Log::Info("广告SDK初始化成功");
        (*self)->_adNative = velmora::VelmoraAdManager::CreateAdNative();
        (*self)->PreloadAllRewardAds();
      },
      [alive](const velmora::VelmoraError& error) {
        if (alive.expired()) return;
        ombrix::Log::Error(FormatText("广告SDK初始化失败:{0}", ombrix::QuoteForLog(error.ToString())));
      });
}

void AdManager::PreloadAllRewardAds() {
  LoadRewardAd(TYPE_PRAY);
  LoadRewardAd(TYPE_DOUBLE_EXP);
  LoadRewardAd(TYPE_REVIVE);
}

std::optional<std::size_t> AdManager::IndexOf(std::int32_t type) {
  if (type < TYPE_PRAY || type > TYPE_REVIVE) return std::nullopt;
  return static_cast<std::size_t>(type - 1);
}

std::optional<std::int64_t> AdManager::SlotOf(std::int32_t type) const {
  const auto index = IndexOf(type);
  if (!index) return std::nullopt;
  const std::string* slots[] = {&_slot1, &_slot2, &_slot3};
  const auto slot = ParseInt64(*slots[*index]);
  // A slot id of 0 or less cannot be requested.
  if (!slot || *slot <= 0) return std::nullopt;
  return slot;
}

void AdManager::LoadRewardAd(std::int32_t type) {
  if (!_adNative) {
    ombrix::Log::Warning("广告SDK未初始化");
    return;
  }
  const auto slot = SlotOf(type);
  if (!slot) {
    ombrix::Log::Error(FormatText("广告位ID错误 type:{0}", type));
    return;
  }
  const std::size_t index = *IndexOf(type);
  if (IsShowingAd(type)) {
    // Logged where the load waits, once a show: the show's end makes the request.
    if (!std::exchange(_deferredLoadLogged, true))
      ombrix::Log::Info(FormatText(IsConfirmingReward() ? "激励广告type:{0}正在确认奖励，确认后再加载"
                                                        : "激励广告type:{0}正在播放，播放结束后再加载",
                                   type));
    return;
  }
  CleanRewardAd(type);

  std::string userId = ombrix::Application::deviceUniqueIdentifier();
  if (userId.empty()) userId = "game_user";
  auto request = velmora::VelmoraAdRequest::Builder()
                     .WithSpaceId(*slot)
                     .WithUserId(userId)
                     .WithRewardName(RewardNameOf(type))
                     .WithRewardAmount(1)
                     .Build();

  const std::uint64_t serial = ++_requestSerial[index];
  std::weak_ptr<AdManager*> alive = _alive;
  _adNative->LoadRewardVideoAd(
      request,
      [alive, type, index, serial](std::shared_ptr<VelmoraRewardVideoAd> ad) {
        auto self = alive.lock();
        // Nobody wants an advert that arrives after its manager or after a newer request of its kind.
        if (!self || (*self)->_requestSerial[index] != serial) {
          if (ad) ad->Destroy();
          return;
        }
        ombrix::Log::Info(FormatText("激励广告type:{0} 加载成功", type));
        (*self)->_rewardAds[index] = ad;
        (*self)->BindRewardEvent(ad, type);
      },
      [alive, type](const velmora::VelmoraError& error) {
        if (alive.expired()) return;
        ombrix::Log::Error(FormatText("激励广告type:{0}加载失败:{1}", type, ombrix::QuoteForLog(error.ToString())));
      });
}

void AdManager::BindRewardEvent(const std::shared_ptr<VelmoraRewardVideoAd>& ad, std::int32_t type) {
  if (!ad) return;
  // The manager destroys its adverts (which stops their events) when it goes; the weak hold covers an
  // event already being delivered then.
  std::weak_ptr<AdManager*> alive = _alive;
  const AdIdentity identity = ad.get();
  ad->RewardVerified.Add([alive, type, identity](const velmora::VelmoraRewardVerificationEventArgs& args) {
    if (auto self = alive.lock()) (*self)->OnRewardVerified(type, identity, args.IsVerified());
  });
  ad->Shown.Add([type] { ombrix::Log::Info(FormatText("激励广告{0} 展示", type)); });
  ad->Closed.Add([alive, type, identity] {
    ombrix::Log::Info(FormatText("激励广告{0} 关闭", type));
    if (auto self = alive.lock()) (*self)->OnLeftScreen(type, identity);
  });
  // Gone from the screen without its close (a library that never reports it, or reports it late).
  ad->Uncovered.Add([alive, type, identity] {
    auto self = alive.lock();
    if (!self || !(*self)->IsShownAd(type, identity) || (*self)->IsConfirmingReward()) return;
    ombrix::Log::Info(FormatText("激励广告{0} 已离开屏幕", type));
    (*self)->OnLeftScreen(type, identity);
  });
  ad->Clicked.Add([type] { ombrix::Log::Info(FormatText("激励广告{0} 点击", type)); });
}

bool AdManager::IsShownAd(std::int32_t type, AdIdentity ad) const {
  return IsShowingAd(type) && HeldAd(type).get() == ad;
}

void AdManager::OnRewardVerified(std::int32_t type, AdIdentity ad, bool verified) {
  ombrix::Log::Info(FormatText("激励广告{0} 奖励回调，验证:{1}", type, verified));
  const auto index = IndexOf(type);
  if (index && ad && _endedShows[*index].ad.get() == ad) {
    OnLateReward(type, verified);
    return;
  }
  if (!IsShownAd(type, ad)) {
    // Not an advert this manager showed: the spent advert is only replaced.
    LoadRewardAd(type);
    return;
  }
  _rewardEventThisShow = true;
  // Taken out before it runs, so that an action which shows another advert keeps that one's action.
  auto reward = std::exchange(_currentRewardCallback, nullptr);
  // Gone already: the show ends with this reward. Still on screen: its leaving ends it.
  if (_phase == ShowPhase::AwaitingReward) EndShow(false);
  if (!verified) NotifyKey(MSG_NOT_VERIFIED);
  else if (reward) reward();
}

void AdManager::OnLateReward(std::int32_t type, bool verified) {
  EndedShow ended = std::exchange(_endedShows[*IndexOf(type)], EndedShow{});
  // Its one reward has come (the layer passes no second): the spent advert can go.
  ended.ad->Destroy();
  if (!verified) return;  // the player was told already that nothing is paid
  ombrix::Log::Info(FormatText("激励广告type:{0}的奖励在展示结束后到达，照常发放", type));
  NotifyKey(MSG_LATE_REWARD);
  if (ended.onReward) ended.onReward();
}

void AdManager::OnLeftScreen(std::int32_t type, AdIdentity ad) {
  if (!IsShownAd(type, ad) || _phase != ShowPhase::OnScreen) return;
  if (_rewardEventThisShow) {
    EndShow(false);
    return;
  }
  // The reward may still be on its way: the advert is kept until the grace ends.
  _phase = ShowPhase::AwaitingReward;
  _phaseSeconds = 0;
}

void AdManager::EndShow(bool awaitLateReward) {
  const std::int32_t type = std::exchange(_showingType, 0);
  _phase = ShowPhase::None;
  auto onReward = std::exchange(_currentRewardCallback, nullptr);
  if (awaitLateReward) {
    const std::size_t index = *IndexOf(type);
    DropEndedShow(type);
    _endedShows[index] = EndedShow{std::exchange(_rewardAds[index], nullptr), std::move(onReward)};
  }
  // A fresh advert of the kind for the next try; a spent one not kept is destroyed.
  LoadRewardAd(type);
}

void AdManager::DropEndedShow(std::int32_t type) {
  const auto index = IndexOf(type);
  if (!index) return;
  EndedShow ended = std::exchange(_endedShows[*index], EndedShow{});
  if (ended.ad) ended.ad->Destroy();
}

bool AdManager::AwaitsLateReward(std::int32_t type) const {
  const auto index = IndexOf(type);
  return index && _endedShows[*index].ad != nullptr;
}

bool AdManager::CountsTowardsTimeOut() const {
  const auto ad = HeldAd(_showingType);
  return !(ad && ad->IsCovering());
}

void AdManager::Update() {
  if (_phase == ShowPhase::None || ombrix::Application::isInBackground()) return;
  // Only foreground time counts: an advert paused behind the app, or covering it, is still there.
  if (_phase == ShowPhase::OnScreen && !CountsTowardsTimeOut()) return;
  _phaseSeconds += ombrix::Time::unscaledDeltaTime();
  if (_phase == ShowPhase::OnScreen && _phaseSeconds >= showTimeoutSeconds) {
    ombrix::Log::Warning(FormatText("激励广告type:{0}已不在展示却未报告关闭，按关闭处理", _showingType));
    OnLeftScreen(_showingType, HeldAd(_showingType).get());
  } else if (_phase == ShowPhase::AwaitingReward && _phaseSeconds >= rewardGraceSeconds) {
    // Gone before its end, as far as is known now: nothing is paid unless the reward still comes.
    NotifyKey(MSG_CLOSED_EARLY);
    EndShow(true);
  }
}

void AdManager::Notify(const std::string& message) const {
  if (toast) toast(message);
  else ToastLabel::Post(message);
}

void AdManager::NotifyKey(const char* key) const { Notify(ombrix::StringTable::Get(key)); }

bool AdManager::ShowRewardAd(std::int32_t type, std::function<void()> onReward) {
  if (IsShowingAd()) {
    if (IsConfirmingReward()) {
      ombrix::Log::Warning(FormatText("广告type:{0}未展示：广告type:{1}的奖励正在确认", type, _showingType));
      NotifyKey(MSG_CONFIRMING);
    } else {
      ombrix::Log::Warning(FormatText("广告type:{0}未展示：广告type:{1}正在播放", type, _showingType));
      NotifyKey(MSG_ANOTHER_SHOWING);
    }
    return false;
  }
  const auto index = IndexOf(type);
  const auto ad = index ? _rewardAds[*index] : nullptr;
  if (!ad) {
    ombrix::Log::Warning(FormatText("广告type:{0}未加载，先加载", type));
    LoadRewardAd(type);
    NotifyKey(MSG_UNAVAILABLE);
    return false;
  }
  if (!ad->Show()) {
    ombrix::Log::Error(FormatText("广告type:{0}展示失败", type));
    NotifyKey(MSG_UNAVAILABLE);
    return false;
  }
  // The kind's next show has started: a late reward of its last one no longer pays.
  DropEndedShow(type);
  _currentRewardCallback = std::move(onReward);
  _showingType = type;
  _phase = ShowPhase::OnScreen;
  _phaseSeconds = 0;
  _rewardEventThisShow = false;
  _deferredLoadLogged = false;
  return true;
}

std::shared_ptr<VelmoraRewardVideoAd> AdManager::HeldAd(std::int32_t type) const {
  const auto index = IndexOf(type);
  return index ? _rewardAds[*index] : nullptr;
}

void AdManager::CleanRewardAd(std::int32_t type) {
  const auto index = IndexOf(type);
  if (!index || !_rewardAds[*index]) return;
  _rewardAds[*index]->Destroy();
  _rewardAds[*index].reset();
}

void AdManager::OnDestroy() {
  _showingType = 0;
  _phase = ShowPhase::None;
  CleanRewardAd(TYPE_PRAY);
  CleanRewardAd(TYPE_DOUBLE_EXP);
  CleanRewardAd(TYPE_REVIVE);
  for (std::int32_t type : {TYPE_PRAY, TYPE_DOUBLE_EXP, TYPE_REVIVE}) DropEndedShow(type);
  _alive.reset();
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace dreamweave
