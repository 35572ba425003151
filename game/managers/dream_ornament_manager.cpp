// Ornament levels in the save record and the upgrade rules.
#include "game/managers/dream_ornament_manager.h"

#include <algorithm>

#include "game/format/text_format.h"
#include "game/managers/save_manager.h"
#include "ombrix/core/random.h"
#include "ombrix/core/string_table.h"

namespace dreamweave {
namespace {

// The record's field of an ornament, or null for a value outside the enumeration.
template <class Record>
auto* LevelField(Record& record, DreamOrnamentManager::OrnamentType type) {
  using Type = DreamOrnamentManager::OrnamentType;
  switch (type) {
    case Type::Attack: return &record.ornamentAtkLv;
    case Type::SelfDmg: return &record.ornamentSelfDmgLv;
    case Type::Crit: return &record.ornamentCritLv;
  }
  // The null is cast because every return must deduce the same pointer type, which for a const
  // record points to const.
  return static_cast<decltype(&record.ornamentAtkLv)>(nullptr);
}

}  // namespace

void DreamOrnamentManager::Init() { instance_ = this; }

void DreamOrnamentManager::OnDestroy() {
  // An older instance destroyed after a newer one's Init must not clear the newer registration.
  if (instance_ == this) instance_ = nullptr;
}

std::int32_t DreamOrnamentManager::GetLevel(OrnamentType type) const {
  auto* save = SaveManager::Inst();
  if (!save) return 0;
  const auto* field = LevelField(save->saveData(), type);
  // An unknown type reads as level 0, the same as a missing save manager.
  return field ? *field : 0;
}

void DreamOrnamentManager::SetLevel(OrnamentType type, std::int32_t newLv) {
  auto* save = SaveManager::Inst();
  if (!save) return;
  // Changes the record in memory only, so the caller has to save. The clamp turns a request for -2
  // into 0.
  if (auto* field = LevelField(save->saveData(), type)) *field = std::clamp(newLv, 0, MAX_LEVEL);
}

bool DreamOrnamentManager::CanUpgrade(OrnamentType type) const {
  auto* save = SaveManager::Inst();
  return save && save->saveData().dreamCoin > 0 && GetLevel(type) < MAX_LEVEL;
}

// False covers both a refusal, which changes nothing, and a failed roll, which has already cost
// the coins and lowered the level; tipMsg tells them apart.
bool DreamOrnamentManager::DoUpgrade(OrnamentType type, std::string& tipMsg) {
  tipMsg.clear();
  auto* save = SaveManager::Inst();
  if (!save || !CanUpgrade(type)) {
    // With no coins and the top level both true, the player is told about the coins.
    tipMsg = ombrix::StringTable::Get((!save || save->saveData().dreamCoin <= 0) ? "ornament.no_coins"
                                                                                  : "ornament.at_top_level");
    return false;
  }
  SaveData& record = save->saveData();
  // Paid before the roll, so failure costs as much as success.
  record.dreamCoin -= UPGRADE_COST;
  const std::int32_t lv = GetLevel(type);
  // The roll is drawn only where it can fail, so the random sequence is untouched below level 20.
  if (lv < SAFE_LEVEL || ombrix::Random::value() < SUCCESS_RATE) {
    SetLevel(type, lv + 1);
    tipMsg = ombrix::StringTable::Get("ornament.upgrade_succeeded");
    save->Save();
    return true;
  }
  const int drop = ombrix::Random::Range(MIN_DROP, MAX_DROP + 1);
  SetLevel(type, lv - drop);
  // The first drop picks the plural form, the second fills the text.
  tipMsg = FormatText(ombrix::StringTable::GetPlural("ornament.upgrade_failed", drop), drop);
  save->Save();
  return false;
}

}  // namespace dreamweave
