// The ornament screen's texts, buttons and tip timer.
#include "game/ui/panels/dream_ornament_panel.h"

#include "game/format/text_format.h"
#include "game/managers/dream_ornament_manager.h"
#include "game/managers/save_manager.h"
#include "game/ui/ui_kit.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"

namespace dreamweave {
namespace {

using OrnamentType = DreamOrnamentManager::OrnamentType;
using ombrix::StringTable;

void SetText(ombrix::Text* label, std::string text) {
  if (label) label->set_text(std::move(text));
}

void SetInteractable(ombrix::Button* button, bool on) {
  if (button) button->set_interactable(on);
}

}  // namespace

void DreamOrnamentPanel::Awake() {
  // Coins, levels and risks are written with values: a new language writes them again.
  if (!language_.listening()) language_ = ombrix::LanguageListener([this] { RefreshUI(); });
}

// The listener's callback captures this, so listening ends together with the component.
void DreamOrnamentPanel::OnDestroy() { language_.Stop(); }

// The last visit's message is wiped and the labels are rewritten while the object is still
// inactive, so the screen appears with current values. No countdown needs stopping here, because
// ClosePanel_OnClick has already stopped it.
void DreamOrnamentPanel::Open_OnClick() {
  SetText(txtTip, "");
  RefreshUI();
  gameObject()->SetActive(true);
}

void DreamOrnamentPanel::ClosePanel_OnClick() {
  StopTipTimer();
  SetText(txtTip, "");
  gameObject()->SetActive(false);
}

void DreamOrnamentPanel::OnClickUpgradeAtk() { Upgrade(static_cast<int>(OrnamentType::Attack)); }
void DreamOrnamentPanel::OnClickUpgradeSelfDmg() { Upgrade(static_cast<int>(OrnamentType::SelfDmg)); }
void DreamOrnamentPanel::OnClickUpgradeCrit() { Upgrade(static_cast<int>(OrnamentType::Crit)); }

// Shared path of the three upgrade buttons. The manager makes the attempt and fills tip with its
// message; the return value only picks the colour. Without a manager the click does nothing, not
// even a message.
void DreamOrnamentPanel::Upgrade(int type) {
  auto* manager = DreamOrnamentManager::Instance();
  if (!manager) return;
  std::string tip;
  const bool upgraded = manager->DoUpgrade(static_cast<OrnamentType>(type), tip);
  SetTip(tip);
  // Set on every attempt, success included, or the red of an earlier failure would stay on the
  // next message.
  if (txtTip) txtTip->set_color(upgraded ? ui_kit::kWarm : ui_kit::kRed);
  // Comes after the attempt, since coins, level, risk and the buttons' state can all differ from
  // what is on screen.
  RefreshUI();
}

// The record and the manager are checked separately: if one is absent, its labels keep their old
// text and the others are still written. The buttons are refreshed in either case.
void DreamOrnamentPanel::RefreshUI() {
  auto* manager = DreamOrnamentManager::Instance();
  auto* save = SaveManager::Inst();
  if (save) SetText(txtDreamCoin, FormatText(StringTable::Get("ornament.coins"), FormatCount(save->saveData().dreamCoin)));
  if (manager) {
    const std::string& level = StringTable::Get("ornament.level");
    SetText(txtAtkLv, FormatText(level, manager->GetLevel(OrnamentType::Attack)));
    SetText(txtSelfDmgLv, FormatText(level, manager->GetLevel(OrnamentType::SelfDmg)));
    SetText(txtCritLv, FormatText(level, manager->GetLevel(OrnamentType::Crit)));
    SetText(txtAtkRisk, RiskText(manager->GetLevel(OrnamentType::Attack)));
    SetText(txtSelfDmgRisk, RiskText(manager->GetLevel(OrnamentType::SelfDmg)));
    SetText(txtCritRisk, RiskText(manager->GetLevel(OrnamentType::Crit)));
  }
  RefreshBtnState();
}

std::string DreamOrnamentPanel::RiskText(std::int32_t level) {
  // Tested first, so at the top level the player reads that text and not the odds of a further
  // attempt.
  if (level >= DreamOrnamentManager::MAX_LEVEL) return StringTable::Get("ornament.risk_top_level");
  // The bound is exclusive: with a safe level of 20, level 19 still reads as certain and level 20
  // shows the chance and the loss.
  if (level < DreamOrnamentManager::SAFE_LEVEL)
    return FormatText(StringTable::Get("ornament.risk_safe"), DreamOrnamentManager::SAFE_LEVEL);
  // The cast truncates, so 0.5 is added first to get the nearest whole percent: a product of
  // 69.99999 becomes 70.49999 and shows as 70, not 69.
  return FormatText(StringTable::Get("ornament.risk_chance"), static_cast<int>(DreamOrnamentManager::SUCCESS_RATE * 100 + 0.5f),
                    DreamOrnamentManager::MIN_DROP, DreamOrnamentManager::MAX_DROP);
}

// A missing manager disables all three buttons, in line with Upgrade, which could do nothing then.
void DreamOrnamentPanel::RefreshBtnState() {
  auto* manager = DreamOrnamentManager::Instance();
  SetInteractable(btnAtkUpgrade, manager && manager->CanUpgrade(OrnamentType::Attack));
  SetInteractable(btnSelfDmgUpgrade, manager && manager->CanUpgrade(OrnamentType::SelfDmg));
  SetInteractable(btnCritUpgrade, manager && manager->CanUpgrade(OrnamentType::Crit));
}

// The old countdown must stop before a new one starts, or it would wipe the newer message early.
// With clicks at 0 s and 1.5 s, the second message stays until 3.5 s; the first countdown would
// have cleared it at 2 s.
void DreamOrnamentPanel::SetTip(const std::string& content) {
  StopTipTimer();
  SetText(txtTip, content);
  _tipTimer = StartRoutine(TipCountDown());
}

void DreamOrnamentPanel::StopTipTimer() {
  if (_tipTimer) StopRoutine(_tipTimer);
  _tipTimer = {};
}

ombrix::Routine DreamOrnamentPanel::TipCountDown() {
  co_await ombrix::WaitForSeconds{TIP_SECONDS};
  SetText(txtTip, "");
  // The routine drops its own handle as it ends, so isTipTimerRunning turns false and a later
  // StopTipTimer has nothing to stop.
  _tipTimer = {};
}

}  // namespace dreamweave
