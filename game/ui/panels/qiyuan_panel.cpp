// The pray panel's controls, labels and the pray reward.
#include "game/ui/panels/qiyuan_panel.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "game/format/checked_math.h"
#include "game/format/text_format.h"
#include "game/managers/ad_manager.h"
#include "game/managers/game_manager.h"
#include "game/managers/save_manager.h"
#include "game/ui/panels/toast_label.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/log.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"

namespace dreamweave {
namespace {

// SecondToHMS floors its quotients, so extra precision in between could tip a value across a whole
// number and show a different time on another platform.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must be evaluated in single precision");

// A whole float to 32 bits; out-of-range values saturate.
std::int32_t ToInt32(float whole) {
  // Casting NaN or an out-of-range float to an integer is undefined behaviour, so these cases are
  // settled before the cast.
  if (std::isnan(whole)) return 0;
  // The bounds differ on purpose. 2147483648 is a float but one more than the 32-bit maximum, so
  // it must saturate too; -2147483648 is itself a valid result and passes to the cast.
  if (whole >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (whole < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(whole);
}

}  // namespace

using ombrix::StringTable;

void QiyuanPanel::Awake() { language_ = ombrix::LanguageListener([this] { ShowTexts(); }); }

void QiyuanPanel::OnDestroy() { language_.Stop(); }

void QiyuanPanel::OpenPanel_OnClick() {
  // The advert is requested on opening, ahead of the press that shows it in OnClickPray.
  if (auto* ads = AdManager::Instance()) ads->LoadRewardAd(AdManager::TYPE_PRAY);
  gameObject()->SetActive(true);
  if (GameManager::Instance) GameManager::Instance->CheckPrayAdDayReset();
}

void QiyuanPanel::ClosePanel_OnClick() { gameObject()->SetActive(false); }

// Without a game manager the answer is no, so OnClickPray then reports the day's prayers as used
// up.
bool QiyuanPanel::CanWatchPrayAd() { return GameManager::Instance && GameManager::Instance->CanWatchPrayAd(); }

void QiyuanPanel::OnClickPray() {
  if (!CanWatchPrayAd()) {
    ombrix::Log::Info("今日契约次数用完");
    ToastLabel::Post(StringTable::Get("pray.used_up"));
    return;
  }
  // One shared action for every pray advert; the limit was checked above and is not checked again.
  if (auto* ads = AdManager::Instance()) ads->ShowRewardAd(AdManager::TYPE_PRAY, &QiyuanPanel::PrayReward);
  // Closing at once does not endanger the reward: PrayReward works on the save and the advert
  // manager, not on the panel.
  ClosePanel_OnClick();
}

// Runs as the advert's reward action. Without a save it returns early, so the advert is neither
// counted nor rewarded.
void QiyuanPanel::PrayReward() {
  auto* save = SaveManager::Inst();
  if (!save) return;
  SaveData& record = save->saveData();
  record.prayAdTodayCount = SaturatingAdd<std::int32_t>(record.prayAdTodayCount, 1);
  // The new time is added to what is left, so several adverts stack and none cuts a running buff
  // short.
  record.prayBuffRemainTime = record.prayBuffRemainTime + BUFF_SECONDS_PER_AD;
  save->Save();
  ombrix::Log::Info("契约广告观看完成，buff时长+1h");
  if (auto* ads = AdManager::Instance())
    ads->Notify(FormatText(StringTable::Get("pray.reward_notice"), BuffTimeText(record.prayBuffRemainTime)));
}

// Each part is floored after the larger units are taken off: 3725.9 s gives 1 hour, then 125.9 s
// left for 2 minutes, then 5 seconds. Hours do not wrap into days, so 90000 s shows 25 hours.
std::string QiyuanPanel::SecondToHMS(float second) {
  const float hours = std::floor(second / 3600.0f);
  const float minutes = std::floor(std::fmod(second, 3600.0f) / 60.0f);
  const float seconds = std::floor(std::fmod(second, 60.0f));
  return FormatText("{0}:{1}:{2}", FormatD2(ToInt32(hours)), FormatD2(ToInt32(minutes)), FormatD2(ToInt32(seconds)));
}

std::string QiyuanPanel::BuffTimeText(float second) {
  // Exactly zero counts as no buff, while a last fraction of a second still shows as a buff with
  // all parts zero.
  if (second <= 0) return StringTable::Get("pray.no_buff");
  return FormatText(StringTable::Get("pray.buff_left"), SecondToHMS(second));
}

void QiyuanPanel::Update() { ShowTexts(); }

void QiyuanPanel::ShowTexts() {
  auto* save = SaveManager::Inst();
  if (!save) return;
  const SaveData& record = save->saveData();
  // The limit is widened to 64 bits first, because subtracting a hugely negative count from it
  // would overflow 32 bits.
  if (txtRemainCount)
    txtRemainCount->set_text(
        FormatText(StringTable::Get("pray.remaining"), static_cast<std::int64_t>(GameManager::PRAY_AD_DAILY_LIMIT) -
                                                       record.prayAdTodayCount));
  // No second advert while one is on screen or its reward is being confirmed, and the caption says which.
  const auto* ads = AdManager::Instance();
  if (btnPray) {
    // Both conditions are read afresh each frame, so the button goes dead by itself once
    // PrayReward has raised the count to the limit.
    btnPray->set_interactable(record.prayAdTodayCount < GameManager::PRAY_AD_DAILY_LIMIT && !(ads && ads->IsShowingAd()));
    if (auto* caption = btnPray->gameObject()->GetComponentInChildren<ombrix::Text>())
      caption->set_text(StringTable::Get(ads && ads->IsConfirmingReward() ? AdManager::LABEL_CONFIRMING : PRAY_CAPTION));
  }
  // Uses the same wording as the notice in PrayReward, since both go through BuffTimeText.
  if (txtBuffTime) txtBuffTime->set_text(BuffTimeText(record.prayBuffRemainTime));
}

}  // namespace dreamweave
