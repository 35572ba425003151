// The player character's combat component: attacks when the cooldown has run out and automatic attack
// is on or the battle area was tapped; the attack motion's impact event deals the hit, and every hit
// also costs the player 1 health. At 0 health the character dies, hides for the revive countdown and
// comes back at the new maximum. The pray buff counts down here. Main thread.
// Relies on SaveManager, GameManager, EnemyController, UIManager, SoundManager and the animator.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ombrix/core/component.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/string_table.h"

namespace ombrix {
class Animator;
class Image;
class Text;
}  // namespace ombrix

namespace dreamweave {

class PlayerStatu;

class PlayerAttack : public ombrix::Component {
 public:
  // Fields in the scene's order; optional references may stay null.
  ombrix::Animator* playerAnimator = nullptr;
  std::string attackAnimParam = "Attack";
  ombrix::Template attackVfxPrefab;           // the hit effect copied at each impact
  ombrix::GameObject* vfxSpawnPoint = nullptr;  // where the copy goes (a marker at the weapon)
  float attackCooldown = 0.5f;
  float _currentCooldown = 0;
  bool autoAttack = false;
  ombrix::Image* reviveSliderParent = nullptr;  // its object is the revive bar shown while dead
  ombrix::Image* reviveSlider = nullptr;        // its fill shows the revive time left
  float reviveTotalTime = 3;
  float _currentReviveTime = 0;
  std::vector<ombrix::GameObject*> playerBodys;
  PlayerStatu* playerStatu = nullptr;
  bool isInit = false;
  std::int64_t healthValue = 0;
  bool isDie = false;
  float _reviveTimer = 0;
  ombrix::Text* autoTime = nullptr;

  static constexpr float HIT_VFX_LIFETIME = 1.0f;
  static constexpr float BUFF_REVIVE_TIME = 1.0f;

  void Init();
  void Hurt();
  // The attack's impact, called by the attack motion's event.
  void OnHitEvent();
  // Takes the record's current health as this component's copy (after a reset elsewhere, so that a
  // stale copy cannot kill or keep alive the character against what the record shows).
  void SyncHealthFromSave();

  std::int64_t GetCurrentAtk() const;
  float GetCurrentCritRate() const;
  // The automatic-attack label's text in the current language ("自动攻击时间：12秒").
  static std::string AutoTimeText(std::int64_t seconds);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void PlayerDie();
  void SetPlayerBodyActive(bool active);
  void Revive();
  void Attack();
  bool PressedThisFrame() const;
  // Both copies of the health at once.
  void SetHealth(std::int64_t value);
  void HideReviveBar();
  void ShowAutoTime(std::int64_t seconds);

  std::optional<std::int64_t> _autoTimeShown;  // the seconds _autoTimeText was formatted for
  std::string _autoTimeText;
  ombrix::LanguageListener language_;  // writes the label again after a change of language
};

}  // namespace dreamweave
