// GameManager's day bookkeeping of the pray buff: the local date number, the rollover that clears the
// day's count and the buff, and the daily limit. Relies on SaveManager and ombrix WallClock.
#include "game/managers/game_manager.h"

#include "game/battle/player_attack.h"
#include "game/managers/save_manager.h"
#include "ombrix/core/log.h"
#include "ombrix/core/wall_clock.h"

namespace dreamweave {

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
  // The rollover ends a running buff, and with it the automatic attacks it switched on.
  if (record.prayBuffRemainTime > 0 && playerAttack) playerAttack->autoAttack = false;
  record.prayBuffRemainTime = 0;
  record.prayAdTodayCount = 0;
  record.prayAdLastDate = today;
  save->Save();
  ombrix::Log::Info("祈愿：检测跨天，重置今日祈愿次数");
}

bool GameManager::CanWatchPrayAd() {
  CheckPrayAdDayReset();
  auto* save = dreamweave::SaveManager::Inst();
  return save && save->saveData().prayAdTodayCount < PRAY_AD_DAILY_LIMIT;
}

}  // namespace dreamweave
