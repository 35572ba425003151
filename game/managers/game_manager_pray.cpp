// GameManager's day bookkeeping of the pray buff: the local date number, the rollover to a later day
// that clears the day's count and the buff (told on the toast), and the daily limit. Relies on
// SaveManager, ToastLabel, the pray panel's time format, ombrix StringTable and WallClock.
#include "game/managers/game_manager.h"

#include <utility>

#include "game/battle/player_attack.h"
#include "game/format/text_format.h"
#include "game/managers/save_manager.h"
#include "game/ui/panels/qiyuan_panel.h"
#include "game/ui/panels/toast_label.h"
#include "ombrix/core/log.h"
#include "ombrix/core/string_table.h"
#include "ombrix/core/wall_clock.h"

namespace dreamweave {
namespace {

// What the rollover took from the player, for the toast; empty when it took nothing.
std::string RolloverMessage(float buffSecondsLeft, std::int32_t countUsed) {
  // In the pray panel's own words and time format ("契约buff剩余：HH:MM:SS"), so the player recognises what
  // was taken.
  if (buffSecondsLeft > 0)
    return FormatText(ombrix::StringTable::Get("pray.new_day_cleared"), QiyuanPanel::SecondToHMS(buffSecondsLeft));
  if (countUsed > 0) return ombrix::StringTable::Get("pray.new_day_restored");
  return "";
}

}  // namespace

std::int32_t GameManager::GetCurrentDateNumber() {
  const ombrix::LocalDateTime today = ombrix::WallClock::LocalNow();
  return today.year * 10000 + today.month * 100 + today.day;
}

void GameManager::CheckPrayAdDayReset() {
  auto* save = dreamweave::SaveManager::Inst();
  if (!save) return;
  SaveData& record = save->saveData();
  const std::int32_t today = GetCurrentDateNumber();
  if (today == record.prayAdLastDate) return;
  if (today < record.prayAdLastDate) {
    // The date numbers order as the days do. The stored date stays, so the day ends when the clock
    // passes it again, not earlier.
    if (std::exchange(_clockBehindLogged, today) != today)
      ombrix::Log::Info(FormatText("祈愿：当前日期{0}早于记录的日期{1}，不算跨天，保留今日契约次数与buff", today,
                                   record.prayAdLastDate));
    return;
  }
  // The rollover ends a running buff, and with it the automatic attacks it switched on.
  if (record.prayBuffRemainTime > 0 && playerAttack) playerAttack->autoAttack = false;
  const std::string told = RolloverMessage(record.prayBuffRemainTime, record.prayAdTodayCount);
  record.prayBuffRemainTime = 0;
  record.prayAdTodayCount = 0;
  record.prayAdLastDate = today;
  save->Save();
  ombrix::Log::Info("祈愿：检测跨天，重置今日祈愿次数");
  ToastLabel::Post(told);
}

bool GameManager::CanWatchPrayAd() {
  CheckPrayAdDayReset();
  auto* save = dreamweave::SaveManager::Inst();
  return save && save->saveData().prayAdTodayCount < PRAY_AD_DAILY_LIMIT;
}

}  // namespace dreamweave
