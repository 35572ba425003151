// The battle display: the enemy's health bar, numbers and stage, the player's health bar and numbers,
// the level and the experience bar, and the floating damage numbers. Other components call it right
// after they change the save record; it has no per-frame work. A scene component whose references the
// scene builder sets; its texts follow a change of language. Main thread. Relies on SaveManager,
// GameManager and ConfigManager.
#pragma once
#include <string>

#include "ombrix/core/component.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/string_table.h"

namespace ombrix {
class Image;
class Text;
}  // namespace ombrix

namespace dreamweave {

class UIManager : public ombrix::Component {
 public:
  // The registered instance (set by the start-up, or by Init).
  static inline UIManager* instance = nullptr;

  ombrix::Image* enemyHp = nullptr;  // filled bars
  ombrix::Text* enemyHpText = nullptr;
  ombrix::Text* enemyTopLevel = nullptr;
  ombrix::Image* playerHp = nullptr;
  ombrix::Text* playerHpText = nullptr;
  ombrix::Template hpPreShow;  // builds one floating number (an object with an HpPreShow)
  ombrix::GameObject* playerPointHp = nullptr;
  ombrix::GameObject* enemyPointHp = nullptr;
  ombrix::Image* expImgSlider = nullptr;
  ombrix::Text* playerLv = nullptr;
  ombrix::Text* expText = nullptr;  // optional: the experience numbers on the bar ("582 / 1.20K")

  void Init() { instance = this; }

  // Below 1000 a whole number; then two decimals with K, M or B (1234 → "1.23K").
  static std::string FormatNumberToScientific(double num);

  void UpdateEnemyHp(float maxHp, float nowHp);
  void UpdatePlayerHp();
  void UpdateExp();
  void ShowEnemyrHp(float hurtValue);
  void ShowPlayerHp(float hurtValue);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowStage();
  void ShowNumber(float hurtValue, ombrix::GameObject* point);
  ombrix::LanguageListener language_;  // rewrites the texts after a change of language
};

}  // namespace dreamweave
