// The offline reward: measuring the time away, the two claims and the stamp refresh.
#include "game/managers/off_line_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/format/checked_math.h"
#include "game/format/strict_float.h"
#include "game/format/text_format.h"
#include "game/managers/ad_manager.h"
#include "game/managers/config_manager.h"
#include "game/managers/game_manager.h"
#include "game/managers/save_manager.h"
#include "game/ui/panels/toast_label.h"
#include "game/ui/ui_manager.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/log.h"
#include "ombrix/core/string_table.h"
#include "ombrix/core/time.h"
#include "ombrix/core/wall_clock.h"

namespace dreamweave {

void OffLineManager::Init() {
  instance_ = this;
  isInit = true;
  CalcOfflineReward();
  RefreshPanelShow();
}

std::int64_t OffLineManager::GetUnixTimeStamp() { return ombrix::WallClock::UnixSeconds(); }

std::int64_t OffLineManager::OfflineExp(std::int64_t seconds, std::int64_t stageExp, float killOneMonsterSec,
                                        float offlineRate) {
  float perSecond = static_cast<float>(stageExp) / killOneMonsterSec;
  perSecond = perSecond * offlineRate;
  // Settings of 0 or below give an infinite, undefined or negative rate: such a rate pays nothing.
  if (!std::isfinite(perSecond) || perSecond <= 0) return 0;
  return SaturatingToInt64(std::floor(static_cast<double>(seconds) * static_cast<double>(perSecond)));
}

void OffLineManager::CalcOfflineReward() {
  auto* save = SaveManager::Inst();
  if (!save) return;
  SaveData& record = save->saveData();
  const std::int64_t now = GetUnixTimeStamp();
  const std::int64_t last = record.lastOfflineTimeStamp;
  if (now < last || last <= 0) {
    // The clock went back, or a new record: nothing is paid.
    _pendingOfflineExp = 0;
    _offlineSeconds = 0;
  } else {
    _offlineSeconds = now - last;
    const std::int64_t seconds = std::min(_offlineSeconds, MaxOfflineSeconds());
    const auto* config = ConfigManager::Instance();
    const std::int64_t stageExp = config ? config->GetStageExp(record.enemyLevel) : 0;
    _pendingOfflineExp = OfflineExp(seconds, stageExp, killOneMonsterSec, offlineRate);
  }
  record.lastOfflineTimeStamp = now;
  save->Save();
  RefreshPanelShow();
}

// The cap in 64 bits, so that a large hour setting cannot overflow; a negative one caps at zero.
std::int64_t OffLineManager::MaxOfflineSeconds() const {
  return std::max<std::int64_t>(0, static_cast<std::int64_t>(maxOfflineHour) * 3600);
}

void OffLineManager::RefreshPanelShow() {
  if (!offlinePanel) return;
  // A fresh doubling advert for the offer.
  if (_pendingOfflineExp > 0 && AdManager::Instance()) AdManager::Instance()->LoadRewardAd(AdManager::TYPE_DOUBLE_EXP);
  offlinePanel->SetActive(_pendingOfflineExp > 0);
}

void OffLineManager::Claim(std::int64_t add, const char* pattern, const char* howKey) {
  auto* save = SaveManager::Inst();
  auto* config = ConfigManager::Instance();
  if (!save || !config) return;
  SaveData& record = save->saveData();
  const auto r = config->AddPlayerExp(record.lv, record.exp, add);
  record.lv = r.newLevel;
  record.exp = r.newExp;
  save->Save();
  _pendingOfflineExp = 0;
  RefreshPanelShow();
  if (r.levelUpCount >= 1) ombrix::Log::Info(FormatText(pattern, r.levelUpCount, record.lv));
  ToastLabel::Post(FormatText(ombrix::StringTable::Get("offline.claimed_toast"), ombrix::StringTable::Get(howKey),
                              FormatDuration(_offlineSeconds), FormatCount(add)));
  if (r.levelUpCount >= 1) ToastLabel::Post(GameManager::LevelUpMessage(record.lv, r.levelUpCount));
  if (UIManager::instance) UIManager::instance->UpdateExp();
}

void OffLineManager::ClaimNormal() {
  if (_pendingOfflineExp <= 0) return;
  // While the doubling advert plays its reward is still due: a single claim now would spend the offer.
  if (auto* ads = AdManager::Instance(); ads && ads->IsShowingAd(AdManager::TYPE_DOUBLE_EXP)) {
    ombrix::Log::Info("双倍领取的广告正在播放，不能单倍领取");
    return;
  }
  if (auto* ads = AdManager::Instance(); ads && ads->AwaitsLateReward(AdManager::TYPE_DOUBLE_EXP))
    _unpaidDoubleHalf = _pendingOfflineExp;
  Claim(_pendingOfflineExp, "离线领取，一共升了 {0} 级，当前等级:{1}", "offline.kind_normal");
}

void OffLineManager::OnClick_DoubleOfflineExp() {
  if (_pendingOfflineExp <= 0) {
    ombrix::Log::Info("没有离线经验可以领取");
    return;
  }
  auto* ads = AdManager::Instance();
  if (!ads) return;
  _unpaidDoubleHalf = 0;  // a new doubling show: the last one's late reward no longer pays
  // The popup stays up while the advert plays: the verified reward's claim hides it, and an advert that
  // cannot be shown or ends unrewarded leaves the offer there to claim once or try again. The manager's
  // own object stays active, because its tick keeps the stamp current.
  ads->ShowRewardAd(AdManager::TYPE_DOUBLE_EXP, [] {
    if (auto* self = OffLineManager::Instance()) self->ClaimAdDouble();
  });
}

void OffLineManager::ClaimAdDouble() {
  if (_pendingOfflineExp <= 0) {
    if (const std::int64_t half = std::exchange(_unpaidDoubleHalf, 0); half > 0)
      Claim(half, "广告双倍领取，一共升了 {0} 级，当前等级:{1}", "offline.kind_double_late");
    return;
  }
  Claim(SaturatingAdd(_pendingOfflineExp, _pendingOfflineExp), "广告双倍领取，一共升了 {0} 级，当前等级:{1}", "offline.kind_double");
}

void OffLineManager::Update() {
  if (!isInit) return;
  _saveTimer += ombrix::Time::deltaTime();
  if (_saveTimer >= saveIntervalSec) {
    SaveOfflineStamp();
    _saveTimer = 0;
  }
}

void OffLineManager::SaveOfflineStamp() {
  auto* save = SaveManager::Inst();
  if (!save) return;
  save->saveData().lastOfflineTimeStamp = GetUnixTimeStamp();
  save->Save();
}

void OffLineManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace dreamweave
