// The dream ornament upgrade screen: coins held, the three levels with their upgrade buttons (enabled
// while an upgrade is possible) and the last attempt's message, which clears 2 seconds of game time
// after the last click. Main thread. Relies on DreamOrnamentManager and SaveManager.
#pragma once
#include <string>

#include "ombrix/core/component.h"
#include "ombrix/core/routine.h"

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

  void Open_OnClick();
  void ClosePanel_OnClick();
  void OnClickUpgradeAtk();
  void OnClickUpgradeSelfDmg();
  void OnClickUpgradeCrit();

  bool isTipTimerRunning() const { return static_cast<bool>(_tipTimer); }

 private:
  void Upgrade(int type);
  void RefreshUI();
  void RefreshBtnState();
  void SetTip(const std::string& content);
  void StopTipTimer();
  ombrix::Routine TipCountDown();

  ombrix::RoutineHandle _tipTimer;
};

}  // namespace dreamweave
