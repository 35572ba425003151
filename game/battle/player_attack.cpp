// Player combat: the per-frame order (buff, revive or cooldown, attack, label), the hit and the
// death and revive cycle.
#include "game/battle/player_attack.h"

#include <cmath>

#include "game/battle/enemy_controller.h"
#include "game/format/checked_math.h"
#include "game/format/strict_float.h"
#include "game/format/text_format.h"
#include "game/managers/game_manager.h"
#include "game/managers/save_manager.h"
#include "game/managers/sound_manager.h"
#include "game/ui/ui_manager.h"
#include "ombrix/anim/animator.h"
#include "ombrix/audio/audio_source.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/input.h"
#include "ombrix/core/random.h"
#include "ombrix/core/string_table.h"
#include "ombrix/core/time.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/text.h"

namespace dreamweave {
namespace {

SaveData* Record() {
  auto* save = SaveManager::Inst();
  return save ? &save->saveData() : nullptr;
}

void WriteSave() {
  if (auto* save = SaveManager::Inst()) save->Save();
}

void RefreshPlayerHp() {
  if (UIManager::instance) UIManager::instance->UpdatePlayerHp();
}

std::int64_t CurrentMaxHp() { return GameManager::Instance ? GameManager::Instance->GetCurrentMaxHp() : 0; }

// Puts a sibling of the marker exactly where the marker is (a UI object by its rect transform).
void PlaceAt(ombrix::GameObject* object, ombrix::GameObject* marker) {
  object->transform().localPosition = marker->transform().localPosition;
  object->transform().localRotationZ = marker->transform().localRotationZ;
  auto* to = object->GetComponent<ombrix::RectTransform>();
  auto* from = marker->GetComponent<ombrix::RectTransform>();
  if (!to || !from) return;
  to->set_anchorMin(from->anchorMin());
  to->set_anchorMax(from->anchorMax());
  to->set_anchoredPosition(from->anchoredPosition());
}

void SetFill(ombrix::Image* image, float fill) { image->set_fillAmount(fill); }

}  // namespace

std::int64_t PlayerAttack::GetCurrentAtk() const {
  const SaveData* record = Record();
  if (!record) return 0;
  const std::int64_t base = SaturatingAdd<std::int64_t>(record->attackValue, record->dieCount);
  const std::int32_t level = record->ornamentAtkLv;  // what the ornament manager answers for Attack
  const float m = static_cast<float>(level) * 0.02f + 1.0f;
  const float x = static_cast<float>(base) * m;
  return SaturatingToInt64(x);
}

float PlayerAttack::GetCurrentCritRate() const {
  const SaveData* record = Record();
  return record ? static_cast<float>(record->ornamentCritLv) * 0.01f : 0.0f;
}

bool PlayerAttack::PressedThisFrame() const {
  const bool pressed =
      ombrix::Input::GetMouseButtonDown(0) ||
      (ombrix::Input::touchCount() > 0 && ombrix::Input::GetTouch(0).phase == ombrix::TouchPhase::Began);
  // A press the interface took (a control, a card) is the interface's: attacking costs health.
  return pressed && !ombrix::EventSystem::PressTakenThisFrame();
}

void PlayerAttack::Update() {
  // 1. Nothing before the start-up has initialised the character.
  if (!isInit) return;
  SaveData* record = Record();
  if (!record) return;

  // 2. The pray buff counts down, alive or dead, and is saved every frame while it lasts. A tick may
  // wait a few seconds for the file (it loses no progress); the buff's end is saved at once.
  float b = record->prayBuffRemainTime;
  if (b > 0) {
    b -= ombrix::Time::deltaTime();
    if (b <= 0) {
      b = 0;
      autoAttack = false;
    }
    record->prayBuffRemainTime = b;
    if (auto* save = SaveManager::Inst()) b > 0 ? save->SaveCountdown() : save->Save();
  }

  // 3. The buff shortens the revive and attacks on its own.
  if (b > 0) {
    _currentReviveTime = BUFF_REVIVE_TIME;
    if (!isDie) autoAttack = true;
  } else {
    _currentReviveTime = reviveTotalTime;
  }

  // 4. Dead: only the revive countdown runs.
  if (isDie) {
    _reviveTimer -= ombrix::Time::deltaTime();
    if (reviveSlider) SetFill(reviveSlider, _reviveTimer / _currentReviveTime);
    if (_reviveTimer <= 0) Revive();
    return;
  }

  // 5.–7. Cooldown, then an attack on automatic or on a tap.
  if (_currentCooldown > 0) _currentCooldown -= ombrix::Time::deltaTime();
  const bool pressed = PressedThisFrame();
  if (_currentCooldown <= 0 && (autoAttack || pressed)) Attack();

  // 8. The automatic-attack time left, rounded up to whole seconds.
  if (autoTime) ShowAutoTime(b > 0 ? SaturatingToInt64(std::ceil(b)) : 0);
}

std::string PlayerAttack::AutoTimeText(std::int64_t seconds) {
  return FormatText(ombrix::StringTable::Get("battle.auto_attack_time"), seconds);
}

// The label is refreshed every living frame, but its text is formatted again only when the seconds
// change: formatting it every frame was a string built and freed each frame for the same text.
void PlayerAttack::ShowAutoTime(std::int64_t seconds) {
  if (!_autoTimeShown || *_autoTimeShown != seconds) {
    _autoTimeText = AutoTimeText(seconds);
    _autoTimeShown = seconds;
  }
  if (autoTime->text() != _autoTimeText) autoTime->set_text(_autoTimeText);
}

void PlayerAttack::Awake() {
  // A new language is written at once, also while dead, when the frames leave the label alone.
  if (!language_.listening())
    language_ = ombrix::LanguageListener([this] {
      const std::int64_t seconds = _autoTimeShown.value_or(0);
      _autoTimeShown.reset();
      if (autoTime) ShowAutoTime(seconds);
    });
}

void PlayerAttack::OnDestroy() { language_.Stop(); }

void PlayerAttack::Attack() {
  _currentCooldown = attackCooldown;
  if (playerAnimator) playerAnimator->SetTrigger(attackAnimParam);
}

void PlayerAttack::OnHitEvent() {
  // 1. The hit effect at the weapon, with its sound.
  if (attackVfxPrefab && vfxSpawnPoint) {
    ombrix::GameObject* effect = ombrix::Instantiate(attackVfxPrefab, vfxSpawnPoint->parent());
    if (effect) PlaceAt(effect, vfxSpawnPoint);
    if (SoundManager::instance && SoundManager::instance->audioBoom) SoundManager::instance->audioBoom->Play();
    ombrix::Destroy(effect, HIT_VFX_LIFETIME);
  }

  // 2. Attack and critical roll.
  const std::int64_t atk = GetCurrentAtk();
  const float rate = GetCurrentCritRate();
  const float roll = ombrix::Random::value();
  const std::int64_t damage = roll < rate ? SaturatingAdd(atk, atk) : atk;

  // 3.–7. The enemy takes it, the numbers float, the player pays 1 health, the record is written.
  if (GameManager::Instance && GameManager::Instance->enemyController)
    GameManager::Instance->enemyController->Hurt(damage);
  if (UIManager::instance) UIManager::instance->ShowEnemyrHp(static_cast<float>(damage));
  Hurt();
  if (UIManager::instance) UIManager::instance->ShowPlayerHp(1);
  WriteSave();
}

void PlayerAttack::SetHealth(std::int64_t value) {
  healthValue = value;
  if (SaveData* record = Record()) record->healthValue = value;
}

void PlayerAttack::Hurt() {
  if (isDie) return;
  SetHealth(SaturatingSub<std::int64_t>(healthValue, 1));
  WriteSave();
  RefreshPlayerHp();
  if (healthValue <= 0) PlayerDie();
}

void PlayerAttack::PlayerDie() {
  isDie = true;
  _reviveTimer = _currentReviveTime;
  if (SaveData* record = Record()) record->dieCount = SaturatingAdd<std::int32_t>(record->dieCount, 1);
  SetHealth(0);
  WriteSave();
  RefreshPlayerHp();
  if (reviveSlider && reviveSliderParent) reviveSliderParent->gameObject()->SetActive(true);
  SetPlayerBodyActive(false);
}

void PlayerAttack::HideReviveBar() {
  if (!reviveSlider) return;
  if (reviveSliderParent) reviveSliderParent->gameObject()->SetActive(false);
  SetFill(reviveSlider, 1);
}

void PlayerAttack::Revive() {
  isDie = false;
  SetHealth(CurrentMaxHp());  // the maximum already counts the death just recorded
  WriteSave();
  RefreshPlayerHp();
  HideReviveBar();
  SetPlayerBodyActive(true);
}

void PlayerAttack::Init() {
  const std::int64_t max = CurrentMaxHp();
  std::int64_t h = Record() ? Record()->healthValue : 0;
  if (h < 0) h = 0;
  else if (h > max) h = max;
  SetHealth(h);
  WriteSave();
  RefreshPlayerHp();
  if (UIManager::instance) UIManager::instance->UpdateExp();
  HideReviveBar();
  SetPlayerBodyActive(true);
  isInit = true;
}

void PlayerAttack::SyncHealthFromSave() {
  if (SaveData* record = Record()) healthValue = record->healthValue;
}

void PlayerAttack::SetPlayerBodyActive(bool active) {
  for (ombrix::GameObject* body : playerBodys)
    if (body) body->SetActive(active);
}

}  // namespace dreamweave
