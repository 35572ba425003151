// The battle actors, the feature row and the panels, laid out on the 1080 × 1920 reference canvas.
#include "game/scenes/battle_features.h"

#include <algorithm>
#include <cmath>

#include "game/battle/enemy_controller.h"
#include "game/battle/player_attack.h"
#include "game/battle/player_statu.h"
#include "game/format/text_format.h"
#include "game/managers/dream_ornament_manager.h"
#include "game/managers/save_manager.h"
#include "game/managers/sound_manager.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/panels/dream_ornament_panel.h"
#include "game/ui/panels/dream_weave_panel.h"
#include "game/ui/panels/gg_panel.h"
#include "game/ui/panels/setting_panel.h"
#include "game/ui/panels/toast_label.h"
#include "ombrix/anim/animator.h"
#include "ombrix/audio/audio_clip.h"
#include "ombrix/audio/audio_source.h"
#include "ombrix/tween/tween.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/input_field.h"
#include "ombrix/ui/slider.h"

namespace dreamweave {
namespace {

using ombrix::Color;
using ombrix::GameObject;
using ombrix::Image;
using ombrix::Vector2;
using namespace ui_kit;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kPlayerAt{-270, -80};
constexpr Vector2 kEnemyAt{230, -20};
constexpr float kAttackLength = 0.30f;  // shorter than the 0.5 s cooldown
constexpr float kImpactTime = 0.14f;

// The attack: a lunge toward the enemy, the impact at its far point, and the way back.
ombrix::AnimationClip AttackClip() {
  ombrix::AnimationClip clip{"Attack", kAttackLength, false, {}, {{kImpactTime, "OnHitEvent"}}};
  clip.keys = {{0, {0, 0, 0}}, {0.08f, {-20, 6, 0}}, {kImpactTime, {150, 12, 0}}, {0.2f, {130, 8, 0}},
               {kAttackLength, {0, 0, 0}}};
  return clip;
}

// The enemy's flinch when struck: a short shake back.
ombrix::AnimationClip FlinchClip() {
  ombrix::AnimationClip clip{"Hit", 0.22f, false, {}, {}};
  clip.keys = {{0, {0, 0, 0}}, {0.04f, {34, 0, 0}}, {0.09f, {-14, 0, 0}}, {0.14f, {10, 0, 0}}, {0.22f, {0, 0, 0}}};
  return clip;
}

// The hit effect: a warm burst that rises and fades within its second of life.
GameObject* MakeHitEffect(GameObject* parent) {
  GameObject* root = ombrix::CreateUiObject("HitVfx", parent);
  Place(root, kCentre, {0, 0}, {170, 170});
  auto* group = root->AddComponent<ombrix::CanvasGroup>();
  Box("Burst", root, kCentre, {0, 0}, {170, 170}, {1.0f, 0.62f, 0.18f, 0.55f}, Image::Shape::Ellipse);
  Box("Core", root, kCentre, {0, 0}, {80, 80}, {1.0f, 0.95f, 0.7f, 0.95f}, Image::Shape::Ellipse);
  ombrix::Tweens::Fade(group, 0, 0.6f);
  return root;
}

std::shared_ptr<ombrix::AudioClip> LoadClip(const char* path) { return ombrix::AudioClip::Load(path); }

// Whether a press lands on the battle itself: the topmost thing under it is the battle background or a
// figure on it, not a panel, a dimming layer or a button.
bool IsOverBattle(GameObject* battleArea, Vector2 screenPoint) {
  auto hits = ombrix::EventSystem::RaycastAll(screenPoint);
  if (hits.empty()) return true;
  for (GameObject* o = hits.front()->gameObject(); o; o = o->parent()) {
    if (o->GetComponent<ombrix::Selectable>()) return false;
    if (o == battleArea) return true;
  }
  return false;
}

void BuildPlayer(GameObject* battle, BattleFeatures& out) {
  GameObject* player = ombrix::CreateUiObject("Player", battle);
  Place(player, kCentre, kPlayerAt, {220, 320});
  auto* attack = player->AddComponent<PlayerAttack>();
  attack->playerStatu = player->AddComponent<PlayerStatu>();

  // The figure moves as one; its parts hide while the character is dead.
  GameObject* figure = ombrix::CreateUiObject("PlayerFigure", player);
  Place(figure, kCentre, {0, 0}, {220, 320});
  Image* body = Box("PlayerBody", figure, kCentre, {0, -40}, {150, 180}, {0.30f, 0.72f, 0.98f, 1}, Image::Shape::RoundedRectangle, 48);
  Image* head = Box("PlayerHead", figure, kCentre, {0, 95}, {120, 120}, {0.98f, 0.86f, 0.72f, 1}, Image::Shape::Ellipse);
  Box("PlayerEye", head->gameObject(), kCentre, {24, 8}, {18, 22}, kPage, Image::Shape::Ellipse);
  Image* blade = Box("PlayerBlade", figure, kCentre, {110, 0}, {30, 150}, {0.85f, 0.9f, 0.98f, 1}, Image::Shape::RoundedRectangle, 12);
  GameObject* hand = ombrix::CreateUiObject("PlayerVfxPoint", player);  // the blade's tip, where hits burst
  Place(hand, kCentre, {180, 40}, {10, 10});
  attack->playerBodys = {body->gameObject(), head->gameObject(), blade->gameObject()};
  attack->vfxSpawnPoint = hand;
  attack->attackVfxPrefab = MakeHitEffect;

  auto* animator = figure->AddComponent<ombrix::Animator>();
  animator->AddState({"Idle", 1.2f, true, {{0, {0, 0, 0}}, {0.6f, {0, 8, 0}}, {1.2f, {0, 0, 0}}}, {}});
  animator->AddState(AttackClip());
  animator->AddTriggerTransition(attack->attackAnimParam, "Attack");
  attack->playerAnimator = animator;

  // The revive bar and the automatic-attack time, under the character.
  Image* barBack = Box("ReviveBar", player, kCentre, {0, -200}, {240, 28}, {0.2f, 0.24f, 0.3f, 1}, Image::Shape::RoundedRectangle, 14);
  Image* barFill = Box("ReviveFill", barBack->gameObject(), {0, 0.5f}, {120, 0}, {240, 28}, kAccent, Image::Shape::RoundedRectangle, 14);
  barFill->set_type(Image::Type::Filled);
  Label("ReviveText", barBack->gameObject(), "复活中…", 30, kCentre, {0, 38}, {240, 40}, kMuted);
  attack->reviveSliderParent = barBack;
  attack->reviveSlider = barFill;
  attack->autoTime = Label("AutoTimeText", battle, "自动攻击时间：0秒", 38, kCentre, {kPlayerAt.x, kPlayerAt.y - 270},
                           {480, 56}, kWarm);
  out.playerAttack = attack;
}

void BuildEnemy(GameObject* enemy, BattleFeatures& out) {
  Place(enemy, kCentre, kEnemyAt, {380, 440});
  GameObject* figure = ombrix::CreateUiObject("EnemyFigure", enemy);
  Place(figure, kCentre, {0, 0}, {380, 440});
  Image* body = Box("EnemyBody", figure, kCentre, {0, -10}, {340, 380}, {0.62f, 0.24f, 0.42f, 1}, Image::Shape::RoundedRectangle, 110);
  Box("EnemyHornL", figure, kCentre, {-110, 190}, {60, 90}, {0.45f, 0.16f, 0.30f, 1}, Image::Shape::Ellipse);
  Box("EnemyHornR", figure, kCentre, {110, 190}, {60, 90}, {0.45f, 0.16f, 0.30f, 1}, Image::Shape::Ellipse);
  Box("EnemyEyeL", body->gameObject(), kCentre, {-70, 50}, {70, 70}, {1, 0.93f, 0.55f, 1}, Image::Shape::Ellipse);
  Box("EnemyEyeR", body->gameObject(), kCentre, {70, 50}, {70, 70}, {1, 0.93f, 0.55f, 1}, Image::Shape::Ellipse);
  Box("EnemyMouth", body->gameObject(), kCentre, {0, -70}, {150, 36}, {0.25f, 0.06f, 0.14f, 1}, Image::Shape::RoundedRectangle, 18);
  auto* flinch = figure->AddComponent<ombrix::Animator>();
  flinch->AddState({"Idle", 1.6f, true, {{0, {0, 0, 0}}, {0.8f, {0, -10, 0}}, {1.6f, {0, 0, 0}}}, {}});
  flinch->AddState(FlinchClip());
  flinch->AddTriggerTransition("Hit", "Hit");
  out.enemyController = enemy->AddComponent<EnemyController>();

  // The player's impact deals the hit, and the enemy flinches with it.
  PlayerAttack* attack = out.playerAttack;
  attack->playerAnimator->BindEvent("OnHitEvent", [attack, flinch] {
    attack->OnHitEvent();
    flinch->SetTrigger("Hit");
  });
}

void BuildSound(BattleFeatures& out) {
  GameObject* holder = GameObject::Create("SoundManager");
  auto* sound = holder->AddComponent<SoundManager>();
  auto* bgm = GameObject::Create("AudioBGM", holder)->AddComponent<ombrix::AudioSource>();
  bgm->set_enabled(false);  // the manager enables it, which starts the music
  bgm->loop = true;
  bgm->clip = LoadClip("Audio/bgm");
  auto* boom = GameObject::Create("AudioBoom", holder)->AddComponent<ombrix::AudioSource>();
  boom->playOnAwake = false;
  boom->clip = LoadClip("Audio/hit");
  sound->audioBGM = bgm;
  sound->audioBoom = boom;
  out.soundManager = sound;
}

}  // namespace

BattleFeatures BuildBattleActors(GameObject* canvas, GameObject* enemy) {
  BattleFeatures out;
  // The battle background takes the taps that count as attacks.
  Image* area = Cover("BattleArea", canvas, {0, 0, 0, 0}, /*raycast=*/true);
  out.battleArea = area->gameObject();
  BuildPlayer(out.battleArea, out);
  enemy->SetParent(out.battleArea);
  BuildEnemy(enemy, out);
  GameObject* battleArea = out.battleArea;
  out.playerAttack->isBattleTap = [battleArea](Vector2 p) { return IsOverBattle(battleArea, p); };
  BuildSound(out);
  out.dreamOrnamentManager = GameObject::Create("DreamOrnamentManager")->AddComponent<DreamOrnamentManager>();
  return out;
}

namespace {

void BuildDreamWeave(GameObject* canvas, BattleFeatures& out) {
  Card screen = MakeCard("DreamWeavePanel", canvas, "织梦", {940, 900}, "DreamWeaveCloseButton", nullptr);
  auto* panel = screen.root->AddComponent<DreamWeavePanel>();
  panel->secondPanel = screen.root;
  Label("DreamWeaveInfo", screen.card, "织梦会重置等级、阶段与死亡次数，\n换取梦币用于强化梦饰。\n等级达到50级才可织梦。", 40,
        kCentre, {0, 110}, {820, 260}, kText);
  ombrix::Text* level = Label("DreamWeaveLevel", screen.card, "", 44, kCentre, {0, -80}, {820, 70}, kWarm);

  // The confirmation popup, over the screen's card.
  Card popup = MakeCard("DreamWeaveConfirmPopup", screen.root, "确认织梦", {820, 620}, "DreamWeaveCancelButton",
                        [panel] { panel->OnCancelDreamWeave(); });
  ombrix::Text* reward = Label("DreamWeaveReward", popup.card, "", 42, kCentre, {0, 40}, {720, 160}, kText);
  panel->btn = MakeButton("DreamWeaveConfirmButton", popup.card, "确认", {0.5f, 0}, {0, 110}, {320, 110},
                          [panel] { panel->OnConfirmDreamWeave(); });
  panel->dreamWeaveConfirmPopup = popup.root;

  auto usedLevelText = [panel, level, reward] {
    const std::int32_t used = panel->GetDreamWeaveUseLevel();
    level->set_text(FormatText("当前等级：{0}", used));
    reward->set_text(used >= DreamWeavePanel::MIN_WEAVE_LEVEL
                         ? FormatText("使用等级 {0}，获得梦币 {1}", used, DreamWeavePanel::CoinsForLevel(used))
                         : std::string("等级不足50级，无法织梦"));
  };
  MakeButton("DreamWeaveStartButton", screen.card, "织梦", {0.5f, 0}, {0, 120}, {360, 120}, [panel, usedLevelText] {
    usedLevelText();
    panel->OnClickDreamWeaveBtn();
  });
  GameObject* root = screen.root;
  screen.card->FindChild("DreamWeaveCloseButton")->GetComponent<ombrix::Button>()->onClick.AddListener([root] {
    root->SetActive(false);
  });
  out.dreamWeavePanel = panel;
  out.featureOpeners.push_back({"DreamWeaveButton", "织梦", [root, usedLevelText] {
                                  usedLevelText();
                                  root->SetActive(true);
                                }});
}

void BuildOrnaments(GameObject* canvas, BattleFeatures& out) {
  Card card = MakeCard("DreamOrnamentPanel", canvas, "梦饰", {940, 1080}, "DreamOrnamentCloseButton", nullptr);
  auto* panel = card.root->AddComponent<DreamOrnamentPanel>();
  card.card->FindChild("DreamOrnamentCloseButton")->GetComponent<ombrix::Button>()->onClick.AddListener([panel] {
    panel->ClosePanel_OnClick();
  });
  panel->txtDreamCoin = Label("DreamCoinText", card.card, "梦币：0", 46, {0.5f, 1}, {0, -190}, {800, 70}, kWarm);
  struct Row {
    const char* key;
    const char* name;
    const char* effect;
    ombrix::Text** level;
    ombrix::Button** button;
    void (DreamOrnamentPanel::*click)();
  } rows[] = {
      {"Atk", "攻击饰品", "攻击 +2%/级", &panel->txtAtkLv, &panel->btnAtkUpgrade, &DreamOrnamentPanel::OnClickUpgradeAtk},
      {"SelfDmg", "自伤饰品", "生命上限 -1%/级", &panel->txtSelfDmgLv, &panel->btnSelfDmgUpgrade,
       &DreamOrnamentPanel::OnClickUpgradeSelfDmg},
      {"Crit", "暴击饰品", "暴击率 +1%/级", &panel->txtCritLv, &panel->btnCritUpgrade, &DreamOrnamentPanel::OnClickUpgradeCrit},
  };
  float y = 170;
  for (const Row& row : rows) {
    Image* line = Box(std::string(row.key) + "Row", card.card, kCentre, {0, y}, {840, 170}, {0.16f, 0.2f, 0.26f, 1});
    Label(std::string(row.key) + "Name", line->gameObject(), row.name, 44, {0, 0.5f}, {190, 28}, {320, 60}, kText,
          ombrix::TextAnchor::MiddleLeft, true);
    Label(std::string(row.key) + "Effect", line->gameObject(), row.effect, 32, {0, 0.5f}, {190, -30}, {320, 50}, kMuted,
          ombrix::TextAnchor::MiddleLeft);
    *row.level = Label(std::string(row.key) + "LvText", line->gameObject(), "等级：0", 40, kCentre, {60, 0}, {220, 60});
    auto click = row.click;
    *row.button = MakeButton(std::string(row.key) + "UpgradeButton", line->gameObject(), "强化", {1, 0.5f}, {-120, 0},
                             {190, 100}, [panel, click] { (panel->*click)(); });
    y -= 200;
  }
  panel->txtTip = Label("DreamOrnamentTip", card.card, "", 42, {0.5f, 0}, {0, 110}, {820, 70}, kWarm);
  out.dreamOrnamentPanel = panel;
  out.featureOpeners.push_back({"DreamOrnamentButton", "梦饰", [panel] { panel->Open_OnClick(); }});
}

void BuildGiftCode(GameObject* canvas, BattleFeatures& out, ToastLabel* toast) {
  Card card = MakeCard("GGPanel", canvas, "彩蛋口令", {940, 760}, "GGCloseButton", nullptr);
  auto* panel = card.root->AddComponent<GGPanel>();
  card.card->FindChild("GGCloseButton")->GetComponent<ombrix::Button>()->onClick.AddListener([panel] {
    panel->Close_OnClick();
  });
  Image* fieldFace = Box("GiftCodeInput", card.card, kCentre, {0, 60}, {760, 120}, {0.07f, 0.09f, 0.13f, 1},
                         Image::Shape::RoundedRectangle, 24, true);
  auto* field = fieldFace->gameObject()->AddComponent<ombrix::InputField>();
  field->characterLimit = 32;
  field->set_targetGraphic(fieldFace);
  field->set_textComponent(Label("GiftCodeText", fieldFace->gameObject(), "", 48, kCentre, {0, 0}, {700, 100}, kText,
                                 ombrix::TextAnchor::MiddleLeft));
  field->set_placeholder(Label("GiftCodePlaceholder", fieldFace->gameObject(), "请输入口令", 44, kCentre, {0, 0},
                               {700, 100}, kMuted, ombrix::TextAnchor::MiddleLeft));
  panel->inputField = field;
  panel->btn = MakeButton("GiftCodeSubmitButton", card.card, "兑换", {0.5f, 0}, {0, 130}, {320, 110},
                          [panel] { panel->OnSubmitClick(); })->gameObject();
  panel->hasObj = Label("GiftCodeRedeemed", card.card, "口令已兑换：杀怪经验+20%", 44, kCentre, {0, 0}, {820, 200}, kWarm)
                      ->gameObject();
  panel->toast = [toast](const std::string& message) { toast->Show(message); };
  out.ggPanel = panel;
  out.featureOpeners.push_back({"GiftCodeButton", "口令", [panel] { panel->Open_OnClick(); }});
}

void BuildSettings(GameObject* canvas, BattleFeatures& out) {
  Card card = MakeCard("SettingPanel", canvas, "设置", {940, 620}, "SettingCloseButton", nullptr);
  auto* panel = card.root->AddComponent<SettingPanel>();
  card.card->FindChild("SettingCloseButton")->GetComponent<ombrix::Button>()->onClick.AddListener([panel] {
    panel->Close_OnClick();
  });
  Label("VolumeLabel", card.card, "音量", 44, kCentre, {-330, 20}, {160, 70}, kText, ombrix::TextAnchor::MiddleLeft);
  Image* track = Box("VolumeSlider", card.card, kCentre, {60, 20}, {560, 36}, {0.2f, 0.24f, 0.3f, 1},
                     Image::Shape::RoundedRectangle, 18, true);
  auto* slider = track->gameObject()->AddComponent<ombrix::Slider>();
  Image* fill = Box("VolumeFill", track->gameObject(), kCentre, {0, 0}, {0, 0}, kAccent, Image::Shape::RoundedRectangle, 18);
  fill->rectTransform()->Stretch();
  Image* handle = Box("VolumeHandle", track->gameObject(), kCentre, {0, 0}, {64, 64}, kText, Image::Shape::Ellipse);
  slider->set_fillRect(fill->rectTransform());
  slider->set_handleRect(handle->rectTransform());
  slider->set_targetGraphic(track);
  auto step = [slider](float by) { slider->set_value(std::clamp(std::round((slider->value() + by) * 10) / 10, 0.0f, 1.0f)); };
  MakeButton("VolumeDownButton", card.card, "-", kCentre, {-150, -140}, {140, 100}, [step] { step(-0.1f); }, kMuted, 56);
  MakeButton("VolumeUpButton", card.card, "+", kCentre, {150, -140}, {140, 100}, [step] { step(0.1f); }, kMuted, 56);
  panel->slider = slider;
  out.settingPanel = panel;
  out.featureOpeners.push_back({"SettingButton", "设置", [panel] { panel->Open_OnClick(); }});
}

}  // namespace

void BuildFeaturePanels(GameObject* canvas, BattleFeatures& features) {
  // The toast draws over everything, so it is built last; the gift code panel needs it first.
  GameObject* toastHolder = ombrix::CreateUiObject("Toast", nullptr);
  auto* toast = toastHolder->AddComponent<ToastLabel>();

  Image* bar = Box("FeatureBar", canvas, {0.5f, 0}, {0, 120}, {1040, 200}, kPanel, Image::Shape::RoundedRectangle, 40, true);
  features.featureBar = bar->gameObject();
  BuildDreamWeave(canvas, features);
  BuildOrnaments(canvas, features);
  BuildGiftCode(canvas, features, toast);
  BuildSettings(canvas, features);

  // Five places: dream weave, ornaments, (pray), gift code, settings.
  const float slot = 200;
  int index = 0;
  for (const auto& opener : features.featureOpeners) {
    if (index == 2) {
      features.praySlot = ombrix::CreateUiObject("PraySlot", bar->gameObject());
      Place(features.praySlot, kCentre, {(index - 2) * slot, 0}, {180, 150});
      ++index;
    }
    MakeButton(opener.name, bar->gameObject(), opener.caption, kCentre, {(index - 2) * slot, 0}, {180, 150}, opener.open,
               kAccent, 48);
    ++index;
  }

  toastHolder->SetParent(canvas);
  Place(toastHolder, {0.5f, 1}, {0, -330}, {900, 110});
  Image* face = Box("ToastFace", toastHolder, kCentre, {0, 0}, {900, 110}, {0.05f, 0.07f, 0.1f, 0.92f});
  toast->label = Label("ToastText", face->gameObject(), "", 40, kCentre, {0, 0}, {860, 100}, kWarm);
  toast->face = face->gameObject();
  toast->face->SetActive(false);
}

}  // namespace dreamweave
