// The dream weave: reset, coins and the popup.
#include "game/ui/panels/dream_weave_panel.h"

#include <algorithm>
#include <optional>

#include "game/battle/enemy_controller.h"
#include "game/battle/player_attack.h"
#include "game/format/checked_math.h"
#include "game/format/strict_float.h"
#include "game/format/text_format.h"
#include "game/managers/game_manager.h"
#include "game/managers/save_manager.h"
#include "game/ui/panels/toast_label.h"
#include "game/ui/ui_manager.h"
#include "ombrix/core/log.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"

namespace dreamweave {

std::int32_t DreamWeavePanel::GetDreamWeaveUseLevel() const {
  auto* save = SaveManager::Inst();
  return save ? std::min(save->saveData().lv, MAX_USE_LEVEL) : 0;
}

std::int32_t DreamWeavePanel::CoinsForLevel(std::int32_t used) {
  // In 64 bits: a crafted level near the 32-bit minimum must not overflow the difference.
  const float difference = static_cast<float>(static_cast<std::int64_t>(used) - MIN_WEAVE_LEVEL);
  const float coins = difference * 3.8f + 10.0f;
  const std::int64_t rounded = RoundHalfEvenToInt64(coins);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(rounded, INT32_MIN, INT32_MAX));
}

std::string DreamWeavePanel::WhyNotWeave() const {
  const std::int32_t used = GetDreamWeaveUseLevel();
  return used >= MIN_WEAVE_LEVEL ? std::string() : FormatText(ombrix::StringTable::Get("weave.why_not"), used);
}

void DreamWeavePanel::RefreshTexts() {
  const std::int32_t used = GetDreamWeaveUseLevel();
  if (txtLevel) txtLevel->set_text(FormatText(ombrix::StringTable::Get("weave.current_level"), used));
  if (txtReward)
    txtReward->set_text(used >= MIN_WEAVE_LEVEL ? FormatText(ombrix::StringTable::Get("weave.reward"), used,
                                                             FormatCount(CoinsForLevel(used)))
                                                : ombrix::StringTable::Get("weave.level_too_low"));
}

void DreamWeavePanel::Awake() {
  if (!language_.listening()) language_ = ombrix::LanguageListener([this] { RefreshTexts(); });
}

void DreamWeavePanel::OnDestroy() { language_.Stop(); }

void DreamWeavePanel::OnClickDreamWeaveBtn() {
  const std::int32_t used = GetDreamWeaveUseLevel();
  if (dreamWeaveConfirmPopup) dreamWeaveConfirmPopup->SetActive(true);
  if (btn) btn->set_interactable(used >= MIN_WEAVE_LEVEL);
}

void DreamWeavePanel::OnCancelDreamWeave() {
  if (dreamWeaveConfirmPopup) dreamWeaveConfirmPopup->SetActive(false);
}

std::int32_t DreamWeavePanel::DoDreamWeave() {
  auto* save = SaveManager::Inst();
  if (!save) return 0;
  const std::int32_t used = GetDreamWeaveUseLevel();
  SaveData& record = save->saveData();
  // A new record's run values; coins, ornaments, buff, stamps, gift and volume stay.
  SaveManager::ResetRunValues(record);
  const std::int64_t stageOne = EnemyController::StageFullHp(1).value_or(record.enemyMaxHp);
  record.enemyHp = stageOne;
  record.enemyMaxHp = stageOne;
  record.dreamWeaveCount = SaturatingAdd<std::int32_t>(record.dreamWeaveCount, 1);

  if (auto* ui = UIManager::instance) {
    ui->UpdateEnemyHp(static_cast<float>(record.enemyMaxHp), static_cast<float>(record.enemyHp));
    ui->UpdatePlayerHp();
    ui->UpdateExp();
  }
  // The combat component decides deaths on its own copy of the health: it takes the reset value (as
  // the display just clamped it), or a stale copy would kill or spare the character wrongly.
  if (GameManager::Instance && GameManager::Instance->playerAttack) GameManager::Instance->playerAttack->SyncHealthFromSave();
  save->Save();
  ombrix::Log::Info(FormatText("执行织梦！使用等级:{0}，织梦总次数:{1}", used, record.dreamWeaveCount));
  return used;
}

void DreamWeavePanel::OnConfirmDreamWeave() {
  auto* save = SaveManager::Inst();
  // The reset and its coins reach the file as one state: a crash between them must not leave the
  // levels spent and no coins paid.
  std::optional<SaveManager::SaveBatch> oneWrite;
  if (save) oneWrite.emplace(*save);
  const std::int32_t used = DoDreamWeave();
  if (dreamWeaveConfirmPopup) dreamWeaveConfirmPopup->SetActive(false);
  if (secondPanel) secondPanel->SetActive(false);
  const std::int32_t coins = CoinsForLevel(used);
  if (!save) return;
  save->saveData().dreamCoin = SaturatingAdd<std::int64_t>(save->saveData().dreamCoin, coins);
  ombrix::Log::Info(FormatText("织梦获得梦币：{0}", coins));
  ombrix::Log::Info(FormatText("织梦完成，消耗等级 {0}", used));
  save->Save();
  ToastLabel::Post(FormatText(ombrix::StringTable::Get("weave.done"), FormatCount(coins),
                              FormatCount(save->saveData().dreamCoin)));
}

}  // namespace dreamweave
