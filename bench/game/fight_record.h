// The saved game the battle benchmarks start from: well into the game (level 30, stage 33) with an
// enemy that does not die during a run and an hour of pray buff, checked today so that start-up keeps it.
#pragma once
#include "game/data/save_data.h"
#include "ombrix/core/wall_clock.h"

namespace dreamweave::bench {

inline SaveData FightRecord() {
  SaveData r;
  r.dieCount = 89;
  r.attackValue = 25;
  r.healthValue = 99;
  r.lv = 30;
  r.exp = 500;
  r.enemyLevel = 33;
  r.enemyHp = r.enemyMaxHp = 1'000'000'000;
  r.prayBuffRemainTime = 3600;
  const auto today = ombrix::WallClock::LocalNow();
  r.prayAdLastDate = today.year * 10000 + today.month * 100 + today.day;
  r.saveVersion = 1;
  return r;
}

}  // namespace dreamweave::bench
