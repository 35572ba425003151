// The dream ornament upgrade screen: coins held, the three levels with their upgrade buttons (enabled
// while an upgrade is possible) and the last attempt's message, which clears 2 seconds of game time
// after the last click (a failure in red). Each ornament shows its risk: certain below level 20, then a
// 70 % chance with a loss of 5 to 10 levels on failure. Main thread. Relies on DreamOrnamentManager and
// SaveManager.
#pragma once
#include <cstdint>
#include <string>

#include "ombrix/core/component.h"
#include "ombrix/core/routine.h"
#include "ombrix/core/string_table.h"

namespace ombrix {
class Text;
class Button;
}  // namespace ombrix

namespace dreamweave {

class DreamOrnamentPanel : public ombrix::Component {
 public:
  static constexpr float TIP_SECONDS = 2.0f;

  ombrix::Text* txtDreamCoin = nullptr;
  ombrix::Text* txtAtkLv = nullptr;
  ombrix::Button* btnAtkUpgrade = nullptr;
  ombrix::Text* txtSelfDmgLv = nullptr;
  ombrix::Button* btnSelfDmgUpgrade = nullptr;
  ombrix::Text* txtCritLv = nullptr;
  ombrix::Button* btnCritUpgrade = nullptr;
  ombrix::Text* txtTip = nullptr;
  // The risk of each ornament's next attempt (optional).
  ombrix::Text* txtAtkRisk = nullptr;
  ombrix::Text* txtSelfDmgRisk = nullptr;
  ombrix::Text* txtCritRisk = nullptr;

  void Open_OnClick();
  void ClosePanel_OnClick();
  void OnClickUpgradeAtk();
  void OnClickUpgradeSelfDmg();
  void OnClickUpgradeCrit();

  bool isTipTimerRunning() const { return static_cast<bool>(_tipTimer); }
  // The risk of the next attempt from a level, for the player.
  static std::string RiskText(std::int32_t level);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Upgrade(int type);
  void RefreshUI();
  void RefreshBtnState();
  void SetTip(const std::string& content);
  void StopTipTimer();
  ombrix::Routine TipCountDown();

  ombrix::RoutineHandle _tipTimer;
  ombrix::LanguageListener language_;
};

}  // namespace dreamweave
