// The one persisted record of the player's progress and its file envelope. A plain record: the save
// manager owns the live one; every field's JSON key is its name. No dependencies.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dreamweave {

// Constructor values are not all playable (level 0 has no experience row): a new game and the fields
// absent from a loaded file take the save manager's new-game values instead.
struct SaveData {
  std::int32_t dieCount = 0;
  std::int64_t attackValue = 0;
  std::int64_t healthValue = 0;
  std::int32_t lv = 0;
  std::int64_t exp = 0;
  std::int64_t maxHp = 10;
  std::int64_t maxExp = 100;  // stored only
  std::int32_t enemyLevel = 0;
  std::int64_t enemyHp = 0;
  std::int64_t enemyMaxHp = 0;
  float prayBuffRemainTime = 0;  // seconds
  std::int32_t prayAdTodayCount = 0;
  std::int32_t prayAdLastDate = 0;  // year × 10000 + month × 100 + day
  std::int64_t lastOfflineTimeStamp = 0;  // seconds since 1970-01-01 UTC
  std::int32_t dreamWeaveCount = 0;
  std::int64_t dreamCoin = 0;
  std::int32_t ornamentAtkLv = 0;
  std::int32_t ornamentSelfDmgLv = 0;
  std::int32_t ornamentCritLv = 0;
  bool hasUsedGiftCode = false;
  std::int32_t expAddPercent = 0;
  float musicVolume = 1;
  std::int32_t saveVersion = 0;
  std::vector<std::string> unlockItemList;  // stored only
  std::vector<std::int32_t> skillLevelList;  // stored only

  bool operator==(const SaveData&) const = default;
};

// The file's envelope: {"data": {...}}.
struct SaveDataWrapper {
  SaveData data;
};

// Calls visit(key, field) for every field in declaration order: the one list that the writer and the
// reader share, so the file's key order is the record's.
template <class Record, class Visitor>
void VisitSaveDataFields(Record& r, Visitor&& visit) {
  visit("dieCount", r.dieCount);
  visit("attackValue", r.attackValue);
  visit("healthValue", r.healthValue);
  visit("lv", r.lv);
  visit("exp", r.exp);
  visit("maxHp", r.maxHp);
  visit("maxExp", r.maxExp);
  visit("enemyLevel", r.enemyLevel);
  visit("enemyHp", r.enemyHp);
  visit("enemyMaxHp", r.enemyMaxHp);
  visit("prayBuffRemainTime", r.prayBuffRemainTime);
  visit("prayAdTodayCount", r.prayAdTodayCount);
  visit("prayAdLastDate", r.prayAdLastDate);
  visit("lastOfflineTimeStamp", r.lastOfflineTimeStamp);
  visit("dreamWeaveCount", r.dreamWeaveCount);
  visit("dreamCoin", r.dreamCoin);
  visit("ornamentAtkLv", r.ornamentAtkLv);
  visit("ornamentSelfDmgLv", r.ornamentSelfDmgLv);
  visit("ornamentCritLv", r.ornamentCritLv);
  visit("hasUsedGiftCode", r.hasUsedGiftCode);
  visit("expAddPercent", r.expAddPercent);
  visit("musicVolume", r.musicVolume);
  visit("saveVersion", r.saveVersion);
  visit("unlockItemList", r.unlockItemList);
  visit("skillLevelList", r.skillLevelList);
}

}  // namespace dreamweave
