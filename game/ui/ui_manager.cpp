// Bars and labels from the save record, and spawning the floating numbers.
#include "game/ui/ui_manager.h"

#include "game/format/text_format.h"
#include "game/managers/config_manager.h"
#include "game/managers/game_manager.h"
#include "game/managers/save_manager.h"
#include "game/ui/hp_pre_show.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/text.h"

namespace dreamweave {

// Writes health, stage, level and experience into the bars and labels, and spawns floating numbers
// at the two anchors. Nothing refreshes by itself: a caller changes the values and then calls the
// matching method. Enemy health arrives as arguments, while player health and experience are read
// from the save record, with their limits from GameManager and ConfigManager. Widgets are
// optional, and a null one is skipped. Large numbers are shortened here by testing the thresholds
// upwards, so 1500000 becomes "1.50M".
std::string UIManager::FormatNumberToScientific(double num) {
  if (num < 1000) return FormatFixed(num, 0);
  if (num < 1000000) return FormatFixed(num / 1000, 2) + "K";
  if (num < 1000000000) return FormatFixed(num / 1000000, 2) + "M";
  return FormatFixed(num / 1000000000, 2) + "B";
}

void UIManager::UpdateEnemyHp(float maxHp, float nowHp) {
  // A killing blow's overkill is no health the enemy has: the display stops at 0.
  if (nowHp < 0) nowHp = 0;
  if (enemyHp) enemyHp->set_fillAmount(nowHp / maxHp);
  if (enemyHpText)
    enemyHpText->set_text(FormatNumberToScientific(static_cast<double>(nowHp)) + " / " +
                          FormatNumberToScientific(static_cast<double>(maxHp)));
  ShowStage();
}

void UIManager::ShowStage() {
  auto* save = SaveManager::Inst();
  if (enemyTopLevel && save)
    enemyTopLevel->set_text(FormatText(ombrix::StringTable::Get("battle.stage"), FormatCount(save->saveData().enemyLevel)));
}

// Not a pure display call: health above the current maximum is cut in the save record itself, for
// example after the maximum has dropped. With 1500 stored and a maximum of 1200, the record
// becomes 1200 and the bar is full.
void UIManager::UpdatePlayerHp() {
  auto* save = SaveManager::Inst();
  if (!save || !GameManager::Instance) return;
  const std::int64_t max = GameManager::Instance->GetCurrentMaxHp();
  SaveData& record = save->saveData();
  if (record.healthValue > max) record.healthValue = max;
  if (playerHp) playerHp->set_fillAmount(static_cast<float>(record.healthValue) / static_cast<float>(max));
  if (playerHpText)
    playerHpText->set_text(FormatNumberToScientific(static_cast<double>(record.healthValue)) + " / " +
                           FormatNumberToScientific(static_cast<double>(max)));
}

void UIManager::UpdateExp() {
  auto* save = SaveManager::Inst();
  if (!save) return;
  const SaveData& record = save->saveData();
  if (playerLv) playerLv->set_text(FormatText(ombrix::StringTable::Get("battle.level"), record.lv));
  auto* config = ConfigManager::Instance();
  if (!config) return;
  const std::int64_t need = config->GetLevelUpExp(record.lv);
  if (expImgSlider) {
    // At the top level the requirement is 0: any experience shows a full bar, none an empty one.
    expImgSlider->set_fillAmount(static_cast<float>(record.exp) / static_cast<float>(need));
  }
  if (expText) {
    const std::string have = FormatNumberToScientific(static_cast<double>(record.exp));
    expText->set_text(need > 0 ? FormatText(ombrix::StringTable::Get("battle.exp"), have,
                                            FormatNumberToScientific(static_cast<double>(need)))
                               : FormatText(ombrix::StringTable::Get("battle.exp_top_level"), have));
  }
}

void UIManager::ShowEnemyrHp(float hurtValue) { ShowNumber(hurtValue, enemyPointHp); }
void UIManager::ShowPlayerHp(float hurtValue) { ShowNumber(hurtValue, playerPointHp); }

void UIManager::ShowNumber(float hurtValue, ombrix::GameObject* point) {
  if (!hpPreShow || !point) return;
  // Made without a parent; Init is handed the anchor's rectangle to place it by.
  ombrix::GameObject* copy = ombrix::Instantiate(hpPreShow, nullptr);
  if (!copy) return;
  // Starts at this object's world place; Init moves it onto the anchor at once.
  copy->transform().localPosition = gameObject()->transform().localPosition;
  if (auto* number = copy->GetComponent<HpPreShow>()) number->Init(hurtValue, point->GetComponent<ombrix::RectTransform>());
}

void UIManager::Awake() {
  // The stage, level and experience texts are written with values: a new language writes them again.
  if (!language_.listening())
    language_ = ombrix::LanguageListener([this] {
      ShowStage();
      UpdateExp();
    });
}

void UIManager::OnDestroy() {
  language_.Stop();
  if (instance == this) instance = nullptr;
}

}  // namespace dreamweave
