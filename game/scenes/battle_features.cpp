// The combat components on the display's figures, the feature row and the panels, laid out on the
// 1080 × 1920 reference canvas.
#include "game/scenes/battle_features.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/battle/enemy_controller.h"
#include "game/battle/player_attack.h"
#include "game/battle/player_statu.h"
#include "game/format/text_format.h"
#include "game/managers/enemy_manager.h"
#include "game/managers/game_manager.h"
#include "game/managers/dream_ornament_manager.h"
#include "game/managers/save_manager.h"
#include "game/managers/sound_manager.h"
#include "game/ui/first_minute_hint.h"
#include "game/ui/ui_kit.h"
#include "game/ui/panels/dream_ornament_panel.h"
#include "game/ui/panels/dream_weave_panel.h"
#include "game/ui/panels/gg_panel.h"
#include "game/ui/panels/setting_panel.h"
#include "game/ui/panels/toast_label.h"
#include "game/ui/save_problem_notice.h"
#include "ombrix/anim/animator.h"
#include "ombrix/audio/audio_clip.h"
#include "ombrix/audio/audio_source.h"
#include "ombrix/core/string_table.h"
#include "ombrix/tween/tween.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/input_field.h"
#include "ombrix/ui/slider.h"
#include "ombrix/ui/rect_transform.h"

namespace dreamweave {
namespace {

using ombrix::Color;
using ombrix::GameObject;
using ombrix::Image;
using ombrix::TextKey;
using ombrix::Vector2;
using namespace ui_kit;

// Builds the battle's objects onto a finished BattleHud and returns their pointers in
// BattleFeatures, which WireBattleFeatures later copies into the managers. The builders run in a
// fixed order: the player's attack must exist before the enemy, whose reactions hang on the attack
// clip's hit event, and what joins the canvas later draws above what came earlier. Each panel
// builder ends by appending an opener, and the order of these openers decides the order of the
// feature row's buttons. Callbacks hold plain pointers to scene objects, so those objects must
// live as long as the buttons and animators that call them.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr float kAttackLength = 0.30f;  // shorter than the 0.5 s cooldown
// Used both for the clip's event and for the key at the lunge's far point, so moving it keeps the
// damage and the picture together. It has to stay between the neighbouring keys at 0.07 and 0.2 s.
constexpr float kImpactTime = 0.14f;

// The attack: a wind-up, a lunge toward the enemy with the impact at its far point, and the way back.
ombrix::AnimationClip AttackClip() {
  // The event name has to match the one AddEnemy binds on the player's animator; with a different
  // name the swing would play but deal no hit.
  ombrix::AnimationClip clip{"Attack", kAttackLength, false, {}, {{kImpactTime, "OnHitEvent"}}};
  clip.keys = {{0, {0, 0, 0}}, {0.07f, {-24, 6, 0}}, {kImpactTime, {170, 14, 0}}, {0.2f, {150, 8, 0}},
               {kAttackLength, {0, 0, 0}}};
  return clip;
}

// The enemy's flinch when struck: a short shake back.
ombrix::AnimationClip FlinchClip() {
  ombrix::AnimationClip clip{"Hit", 0.22f, false, {}, {}};
  // The swings alternate and shrink (38, -16, 10, 0), the first one pointing away from the player,
  // whose lunge also runs towards positive x.
  clip.keys = {{0, {0, 0, 0}}, {0.04f, {38, 0, 0}}, {0.09f, {-16, 0, 0}}, {0.14f, {10, 0, 0}}, {0.22f, {0, 0, 0}}};
  return clip;
}

// The defeated enemy sinks away and the next one rises in its place.
ombrix::AnimationClip FallClip() {
  ombrix::AnimationClip clip{"Fall", 0.7f, false, {}, {}};
  // The figure stays at -140 from 0.3 to 0.4 s, the pause between the old enemy and the next. Both
  // are the same object, so the clip has to end at zero offset.
  clip.keys = {{0, {0, 0, 0}}, {0.05f, {30, 0, 0}}, {0.3f, {0, -140, 0}}, {0.4f, {0, -140, 0}}, {0.7f, {0, 0, 0}}};
  return clip;
}

// A gentle bob while waiting.
ombrix::AnimationClip IdleClip(float length, float lift) {
  // The first and last keys are equal, so the loop has no jump. With length 1.2 and lift 8 the
  // figure is 8 up at 0.6 s and back at 1.2 s; a negative lift makes it dip first.
  return {"Idle", length, true, {{0, {0, 0, 0}}, {length / 2, {0, lift, 0}}, {length, {0, 0, 0}}}, {}};
}

// The hit effect: a warm burst at the blade that fades within its second of life.
GameObject* MakeHitEffect(GameObject* parent) {
  GameObject* root = ombrix::CreateUiObject("HitVfx", parent);
  Place(root, kCentre, {0, 0}, {190, 190});
  auto* group = root->AddComponent<ombrix::CanvasGroup>();
  // Taps pass through the burst to whatever lies under it, so an effect on screen never swallows
  // an attack tap.
  group->blocksRaycasts = false;
  Box("Burst", root, kCentre, {0, 0}, {190, 190}, {1.0f, 0.62f, 0.18f, 0.55f}, Image::Shape::Ellipse);
  Box("Core", root, kCentre, {0, 0}, {90, 90}, {1.0f, 0.95f, 0.7f, 0.95f}, Image::Shape::Ellipse);
  // Fading the group takes both ellipses down together, although their own alphas differ (0.55 and
  // 0.95).
  ombrix::Tweens::Fade(group, 0, 0.6f);
  return root;
}

// A button's caption shrinks, down to minSize, where a language's words are wider than the button less
// a margin at each side; one that fits keeps its size.
ombrix::Text* ShrinkCaptionToFit(ombrix::Button* button, int minSize) {
  constexpr float kMargin = 12;
  auto* caption = button->gameObject()->GetComponentInChildren<ombrix::Text>(/*includeInactive=*/true);
  const Vector2 box = caption->rectTransform()->sizeDelta();
  caption->rectTransform()->set_sizeDelta({box.x - 2 * kMargin, box.y});
  caption->set_resizeTextMaxSize(caption->fontSize());
  caption->set_resizeTextMinSize(minSize);
  caption->set_resizeTextForBestFit(true);
  return caption;
}

// A row of buttons whose captions read at one size: the largest at which each fits its button, found
// again after each change of language (one long word would otherwise stand out smaller than the rest).
class MatchedCaptions : public ombrix::Component {
 public:
  std::vector<ombrix::Text*> captions;

  void Match() {
    int size = std::numeric_limits<int>::max();
    for (ombrix::Text* caption : captions) {
      caption->set_resizeTextMaxSize(caption->fontSize());
      size = std::min(size, caption->ResolvedFontSize());
    }
    for (ombrix::Text* caption : captions) caption->set_resizeTextMaxSize(size);
  }
  // After a change of language, matched once the captions have their new words, before the frame is drawn.
  void Awake() override {
    language_ = ombrix::LanguageListener([this] { stale_ = true; });
  }
  void LateUpdate() override {
    if (stale_) Match();
    stale_ = false;
  }
  void OnDestroy() override { language_.Stop(); }

 private:
  ombrix::LanguageListener language_;
  bool stale_ = false;
};

// Meant for UI objects: the RectTransform is used unchecked, so an object without one must not be
// passed.
Vector2 AnchoredAt(GameObject* object) { return object->GetComponent<ombrix::RectTransform>()->anchoredPosition(); }

void AddPlayer(const BattleHud& hud, BattleFeatures& out) {
  GameObject* player = hud.player;
  auto* attack = player->AddComponent<PlayerAttack>();
  attack->playerStatu = player->AddComponent<PlayerStatu>();
  // Every part of the figure hides while the character is dead.
  for (GameObject* part : player->children()) attack->playerBodys.push_back(part);

  // The blade's tip, where the hits burst: a marker beside the character, so the burst stays put
  // while the character lunges back.
  const Vector2 at = AnchoredAt(player);
  // Bursts are made beside the marker; a layer of their own, made before any panel, keeps them under
  // the panels and popups that open over the battle.
  GameObject* vfxLayer = ombrix::CreateUiObject("VfxLayer", hud.canvas);
  vfxLayer->GetComponent<ombrix::RectTransform>()->Stretch(0, 0, 0, 0);
  GameObject* tip = ombrix::CreateUiObject("PlayerVfxPoint", vfxLayer);
  Place(tip, kCentre, {at.x + 290, at.y + 40}, {10, 10});
  attack->vfxSpawnPoint = tip;
  attack->attackVfxPrefab = MakeHitEffect;

  auto* animator = player->AddComponent<ombrix::Animator>();
  animator->AddState(IdleClip(1.2f, 8));
  animator->AddState(AttackClip());
  animator->AddTriggerTransition(attack->attackAnimParam, "Attack");
  attack->playerAnimator = animator;

  // The revive bar and the automatic-attack time, under the character's feet.
  Image* back = Box("ReviveBar", hud.canvas, kCentre, {at.x, at.y - 215}, {260, 30}, {0.05f, 0.07f, 0.10f, 1},
                    Image::Shape::RoundedRectangle, 15);
  Image* fill = Box("ReviveFill", back->gameObject(), kCentre, {0, 0}, {0, 0}, kAccent, Image::Shape::RoundedRectangle, 11);
  fill->rectTransform()->Stretch(4, 4, 4, 4);
  fill->set_type(Image::Type::Filled);
  // While dead the player learns what the death bought.
  Label("ReviveText", back->gameObject(), TextKey("battle.reviving"), kSmallestText, kCentre, {0, 46}, {520, 48}, kWarm);
  attack->reviveSliderParent = back;
  attack->reviveSlider = fill;
  // The component writes the seconds, in the language of the moment.
  attack->autoTime =
      Label("AutoTimeText", hud.canvas, PlayerAttack::AutoTimeText(0), 36, kCentre, {at.x, at.y - 290}, {480, 54}, kWarm);
  out.playerAttack = attack;
}

// A white flash over the enemy for the moment of a hit.
void FlashEnemy(GameObject* enemy) {
  // Being a child of the enemy, the flash follows it through the flinch or the fall. Each hit gets
  // a flash of its own, so quick hits need no shared state.
  GameObject* flash = ombrix::CreateUiObject("EnemyHitFlash", enemy);
  Place(flash, kCentre, {0, -10}, {380, 350});
  auto* group = flash->AddComponent<ombrix::CanvasGroup>();
  group->blocksRaycasts = false;
  group->set_alpha(0.45f);
  Box("FlashShape", flash, kCentre, {0, 0}, {380, 350}, {1, 1, 1, 1}, Image::Shape::Ellipse);
  ombrix::Tweens::Fade(group, 0, 0.15f);
  // The fade ends at 0.15 s and the object goes at 0.2 s, so the tween is finished before its
  // group disappears.
  ombrix::Destroy(flash, 0.2f);
}

void AddEnemy(const BattleHud& hud, BattleFeatures& out) {
  auto* flinch = hud.enemy->AddComponent<ombrix::Animator>();
  flinch->AddState(IdleClip(1.6f, -10));
  flinch->AddState(FlinchClip());
  flinch->AddState(FallClip());
  // Within each transition the first name is the trigger and the second the state, as in the
  // player's attack; the callback below sets these triggers by name.
  flinch->AddTriggerTransition("Hit", "Hit");
  flinch->AddTriggerTransition("Fall", "Fall");
  out.enemyController = hud.enemy->AddComponent<EnemyController>();

  // The player's impact deals the hit; the enemy flinches, or falls when the hit killed it (its health
  // came back full for the next one).
  PlayerAttack* attack = out.playerAttack;
  // Copied out because the callback outlives this call: hud is only a reference to the caller's
  // object, while the enemy's pointer can be captured by value.
  GameObject* enemy = hud.enemy;
  attack->playerAnimator->BindEvent("OnHitEvent", [attack, flinch, enemy] {
    auto* save = SaveManager::Inst();
    // Health and stage must be read before OnHitEvent, which may already have put the next enemy
    // in place when it returns.
    const std::int64_t before = save ? save->saveData().enemyHp : 0;
    const std::int32_t stage = save ? save->saveData().enemyLevel : 0;
    attack->OnHitEvent();
    // A plain hit lowers health, so higher health means a new enemy: struck at 30 and read back at
    // 100, it was killed. A changed stage counts as a kill even if health is no higher. Without a
    // save manager the test is false and the enemy just flinches.
    const bool killed = save && (save->saveData().enemyHp > before || save->saveData().enemyLevel != stage);
    flinch->SetTrigger(killed ? "Fall" : "Hit");
    FlashEnemy(enemy);
  });
}

void AddSound(BattleFeatures& out) {
  GameObject* holder = GameObject::Create("SoundManager");
  auto* sound = holder->AddComponent<SoundManager>();
  auto* bgm = GameObject::Create("AudioBGM", holder)->AddComponent<ombrix::AudioSource>();
  bgm->set_enabled(false);  // the manager enables it, which starts the music
  bgm->loop = true;
  bgm->clip = ombrix::AudioClip::Load("Audio/bgm");
  auto* boom = GameObject::Create("AudioBoom", holder)->AddComponent<ombrix::AudioSource>();
  // The hit sound must wait for PlayBoom and not sound once when the scene is built.
  boom->playOnAwake = false;
  boom->clip = ombrix::AudioClip::Load("Audio/hit");
  // Init is not called here. Both sources have to be set before it runs, because it skips a null
  // source without any message and the music would then stay off.
  sound->audioBGM = bgm;
  sound->audioBoom = boom;
  out.soundManager = sound;
}

// Over the battle's open sky, between the top card and the enemy's bar; under every panel.
void BuildFirstMinuteHint(GameObject* canvas) {
  GameObject* holder = ombrix::CreateUiObject("FirstMinuteHint", canvas);
  Place(holder, {0.5f, 1}, {0, -500}, {900, 110});
  auto* hint = holder->AddComponent<FirstMinuteHint>();
  hint->group = holder->AddComponent<ombrix::CanvasGroup>();
  hint->group->blocksRaycasts = false;
  ombrix::Text* text = Label("FirstMinuteHintText", holder, TextKey("battle.tap_hint"), 64, kCentre, {0, 0}, {900, 110},
                             kWarm, ombrix::TextAnchor::MiddleCenter, true);
  auto* outline = text->gameObject()->AddComponent<ombrix::Outline>();
  outline->effectColor = {0.05f, 0.04f, 0.08f, 0.9f};
  outline->effectDistance = 3;
}

void BuildDreamWeave(GameObject* canvas, BattleFeatures& out) {
  Card screen =
      MakeCard("DreamWeavePanel", canvas, TextKey("weave.title"), {940, 900}, "DreamWeaveCloseButton", nullptr);
  auto* panel = screen.root->AddComponent<DreamWeavePanel>();
  panel->secondPanel = screen.root;
  Label("DreamWeaveInfo", screen.card, TextKey("weave.info"), 40, kCentre, {0, 110}, {820, 260}, kText);
  panel->txtLevel = Label("DreamWeaveLevel", screen.card, "", 44, kCentre, {0, -80}, {820, 70}, kWarm);

  // The confirmation popup, over the screen's card.
  Card popup = MakeCard("DreamWeaveConfirmPopup", screen.root, TextKey("weave.confirm_title"), {820, 620},
                        "DreamWeaveCancelButton", [panel] { panel->OnCancelDreamWeave(); }, TextKey("common.cancel"));
  panel->txtReward = Label("DreamWeaveReward", popup.card, "", 42, kCentre, {0, 40}, {720, 160}, kText);
  panel->btn = MakeButton("DreamWeaveConfirmButton", popup.card, TextKey("common.confirm"), {0.5f, 0}, {0, 110},
                          {320, 110}, [panel] { panel->OnConfirmDreamWeave(); });
  panel->dreamWeaveConfirmPopup = popup.root;

  auto openConfirm = [panel] {
    panel->RefreshTexts();
    panel->OnClickDreamWeaveBtn();
  };
  ombrix::Button* start =
      MakeButton("DreamWeaveStartButton", screen.card, TextKey("weave.start_button"), {0.5f, 0}, {0, 120}, {360, 120},
                 openConfirm);
  // Below level 50 the button is grey and a press only says why; the level may have risen while the
  // screen was open (automatic attacks go on), so a press looks again.
  start->onRefusedClick.AddListener([panel, start, openConfirm] {
    const std::string why = panel->WhyNotWeave();
    start->set_interactable(why.empty());
    if (why.empty()) openConfirm();
    else ToastLabel::Post(why);
  });
  panel->btn->onRefusedClick.AddListener([panel] { ToastLabel::Post(panel->WhyNotWeave()); });
  auto refresh = [panel, start] {
    panel->RefreshTexts();
    start->set_interactable(panel->WhyNotWeave().empty());
  };
  GameObject* root = screen.root;
  screen.card->FindChild("DreamWeaveCloseButton")->GetComponent<ombrix::Button>()->onClick.AddListener([root] {
    root->SetActive(false);
  });
  out.dreamWeavePanel = panel;
  out.featureOpeners.push_back({"DreamWeaveButton", TextKey("battle.weave_button"), [root, refresh] {
                                  refresh();
                                  root->SetActive(true);
                                }});
}

void BuildOrnaments(GameObject* canvas, BattleFeatures& out) {
  Card card = MakeCard("DreamOrnamentPanel", canvas, TextKey("ornament.title"), {940, 1200}, "DreamOrnamentCloseButton",
                       nullptr);
  auto* panel = card.root->AddComponent<DreamOrnamentPanel>();
  card.card->FindChild("DreamOrnamentCloseButton")->GetComponent<ombrix::Button>()->onClick.AddListener([panel] {
    panel->ClosePanel_OnClick();
  });
  // The panel writes the coins and levels, in the language of the moment.
  panel->txtDreamCoin = Label("DreamCoinText", card.card, FormatText(ombrix::StringTable::Get("ornament.coins"), 0), 46,
                              {0.5f, 1}, {0, -180}, {800, 70}, kWarm);
  Label("DreamOrnamentCost", card.card, TextKey("ornament.cost"), 36, {0.5f, 1}, {0, -245}, {800, 56}, kMuted);
  struct Row {
    const char* key;
    const char* nameKey;
    const char* effectKey;
    ombrix::Text** level;
    ombrix::Text** risk;
    ombrix::Button** button;
    void (DreamOrnamentPanel::*click)();
  } rows[] = {
      {"Atk", "ornament.attack_name", "ornament.attack_effect", &panel->txtAtkLv, &panel->txtAtkRisk,
       &panel->btnAtkUpgrade, &DreamOrnamentPanel::OnClickUpgradeAtk},
      {"SelfDmg", "ornament.self_damage_name", "ornament.self_damage_effect", &panel->txtSelfDmgLv,
       &panel->txtSelfDmgRisk, &panel->btnSelfDmgUpgrade, &DreamOrnamentPanel::OnClickUpgradeSelfDmg},
      {"Crit", "ornament.crit_name", "ornament.crit_effect", &panel->txtCritLv, &panel->txtCritRisk,
       &panel->btnCritUpgrade, &DreamOrnamentPanel::OnClickUpgradeCrit},
  };
  float y = 200;
  for (const Row& row : rows) {
    const std::string key = row.key;
    GameObject* line = Box(key + "Row", card.card, kCentre, {0, y}, {840, 200}, {0.16f, 0.2f, 0.26f, 1})->gameObject();
    Label(key + "Name", line, TextKey(row.nameKey), 44, {0, 0.5f}, {250, 55}, {440, 60}, kText,
          ombrix::TextAnchor::MiddleLeft, true);
    Label(key + "Effect", line, TextKey(row.effectKey), 36, {0, 0.5f}, {250, 0}, {440, 50}, kMuted,
          ombrix::TextAnchor::MiddleLeft);
    *row.risk = Label(key + "Risk", line, "", 36, {0, 0.5f}, {250, -55}, {440, 50}, kWarm, ombrix::TextAnchor::MiddleLeft);
    *row.level =
        Label(key + "LvText", line, FormatText(ombrix::StringTable::Get("ornament.level"), 0), 40, kCentre, {100, 0}, {200, 60});
    auto click = row.click;
    // Without coins (or at the top level) the button is grey; a press still answers with the reason.
    *row.button = MakeButton(key + "UpgradeButton", line, TextKey("ornament.upgrade_button"), {1, 0.5f}, {-110, 0},
                             {180, 100}, [panel, click] { (panel->*click)(); });
    ShrinkCaptionToFit(*row.button, kSmallestText - 8);
    (*row.button)->onRefusedClick.AddListener([panel, click] { (panel->*click)(); });
    y -= 220;
  }
  panel->txtTip = Label("DreamOrnamentTip", card.card, "", 44, {0.5f, 0}, {0, 100}, {820, 70}, kWarm,
                        ombrix::TextAnchor::MiddleCenter, true);
  out.dreamOrnamentPanel = panel;
  out.featureOpeners.push_back(
      {"DreamOrnamentButton", TextKey("battle.ornament_button"), [panel] { panel->Open_OnClick(); }});
}

void BuildGiftCode(GameObject* canvas, BattleFeatures& out) {
  Card card = MakeCard("GGPanel", canvas, TextKey("gift.title"), {940, 760}, "GGCloseButton", nullptr);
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
  field->set_placeholder(Label("GiftCodePlaceholder", fieldFace->gameObject(), TextKey("gift.placeholder"), 44, kCentre,
                               {0, 0}, {700, 100}, kMuted, ombrix::TextAnchor::MiddleLeft));
  panel->inputField = field;
  panel->btn = MakeButton("GiftCodeSubmitButton", card.card, TextKey("gift.redeem_button"), {0.5f, 0}, {0, 130},
                          {320, 110}, [panel] { panel->OnSubmitClick(); })->gameObject();
  panel->hasObj =
      Label("GiftCodeRedeemed", card.card, TextKey("gift.redeemed"), 44, kCentre, {0, 60}, {820, 120}, kWarm)->gameObject();
  // Under the field (or the redeemed notice), above the button: the answer where the player looks.
  panel->txtReason = Label("GiftCodeReason", card.card, "", 40, kCentre, {0, -95}, {820, 80}, kWarm,
                           ombrix::TextAnchor::MiddleCenter, true);
  out.ggPanel = panel;
  out.featureOpeners.push_back({"GiftCodeButton", TextKey("battle.gift_button"), [panel] { panel->Open_OnClick(); }});
}

// One volume row: its name, a slider with - and + steps of 10 %, and the value in percent.
struct VolumeRow {
  ombrix::Text* name;
  ombrix::Slider* slider;
  ombrix::Text* value;
};
// A row's name at the card's left, in a column the steps and sliders leave free: shrunk to fit there.
ombrix::Text* RowName(GameObject* card, const std::string& name, const ombrix::Caption& caption, float y) {
  ombrix::Text* label = Label(name, card, caption, 44, kCentre, {-370, y}, {170, 70}, kText, ombrix::TextAnchor::MiddleLeft);
  label->set_resizeTextForBestFit(true);
  label->set_resizeTextMinSize(kSmallestText - 8);
  label->set_resizeTextMaxSize(44);
  return label;
}

VolumeRow MakeVolumeRow(GameObject* card, const std::string& key, const ombrix::Caption& caption, float y) {
  ombrix::Text* name = RowName(card, key + "Label", caption, y);
  // The handle reaches half its width past either end of the track: the steps stand clear of it.
  Image* track = Box(key + "Slider", card, kCentre, {-10, y}, {260, 36}, {0.2f, 0.24f, 0.3f, 1},
                     Image::Shape::RoundedRectangle, 18, true);
  auto* slider = track->gameObject()->AddComponent<ombrix::Slider>();
  Image* fill = Box(key + "Fill", track->gameObject(), kCentre, {0, 0}, {0, 0}, kAccent, Image::Shape::RoundedRectangle, 18);
  fill->rectTransform()->Stretch();
  Image* handle = Box(key + "Handle", track->gameObject(), kCentre, {0, 0}, {64, 64}, kText, Image::Shape::Ellipse);
  slider->set_fillRect(fill->rectTransform());
  slider->set_handleRect(handle->rectTransform());
  slider->set_targetGraphic(track);
  auto step = [slider](float by) { slider->set_value(std::clamp(std::round((slider->value() + by) * 10) / 10, 0.0f, 1.0f)); };
  MakeButton(key + "DownButton", card, "-", kCentre, {-225, y}, {90, 90}, [step] { step(-0.1f); }, kMuted, 56);
  MakeButton(key + "UpButton", card, "+", kCentre, {205, y}, {90, 90}, [step] { step(0.1f); }, kMuted, 56);
  ombrix::Text* value = Label(key + "Value", card, "", 44, kCentre, {350, y}, {150, 70}, kWarm,
                              ombrix::TextAnchor::MiddleRight);
  return {name, slider, value};
}

// Music, sound effects, mute and the language.
void BuildSettings(GameObject* canvas, BattleFeatures& out) {
  Card card = MakeCard("SettingPanel", canvas, TextKey("settings.title"), {940, 740}, "SettingCloseButton", nullptr);
  auto* panel = card.root->AddComponent<SettingPanel>();
  card.card->FindChild("SettingCloseButton")->GetComponent<ombrix::Button>()->onClick.AddListener([panel] {
    panel->Close_OnClick();
  });
  const VolumeRow music = MakeVolumeRow(card.card, "Volume", TextKey("settings.music"), 170);
  const VolumeRow effects = MakeVolumeRow(card.card, "Effects", TextKey("settings.effects"), 50);
  ombrix::Button* mute = MakeButton("MuteButton", card.card, TextKey("settings.mute"), kCentre, {0, -80}, {320, 100},
                                    [panel] { panel->ToggleMute(); }, kMuted);
  // Each language by its own name, so that a player who cannot read the current one finds theirs.
  ombrix::Text* languageName = RowName(card.card, "LanguageLabel", TextKey("settings.language"), -210);
  auto* rowNames = card.card->AddComponent<MatchedCaptions>();  // the three rows' names read at one size
  rowNames->captions = {music.name, effects.name, languageName};
  rowNames->Match();
  const auto languages = ombrix::StringTable::Languages();
  const float width = languages.size() > 2 ? 200.0f : 290.0f, gap = 20;
  float x = 470 - 50 - width / 2 - (width + gap) * static_cast<float>(languages.size() - 1);
  for (const std::string& code : languages) {
    ombrix::Button* button =
        MakeButton("Language_" + code, card.card, ombrix::StringTable::GetIn(code, "language.name"), kCentre, {x, -210},
                   {width, 100}, [panel, code] { panel->ChooseLanguage(code); }, kMuted, 40);
    panel->languageButtons.emplace_back(code, button);
    x += width + gap;
  }
  panel->slider = music.slider;
  panel->musicValue = music.value;
  panel->effectsSlider = effects.slider;
  panel->effectsValue = effects.value;
  panel->muteCaption = mute->gameObject()->GetComponentInChildren<ombrix::Text>(/*includeInactive=*/true);
  out.settingPanel = panel;
  out.featureOpeners.push_back(
      {"SettingButton", TextKey("battle.settings_button"), [panel] { panel->Open_OnClick(); }});
}

// Under the top card, over the combat rule's line, the battle and its cards: it stays while progress
// cannot be saved.
void BuildSaveProblemNotice(GameObject* canvas) {
  GameObject* holder = ombrix::CreateUiObject("SaveProblem", canvas);
  Place(holder, {0.5f, 1}, {0, -300}, {1000, 130}, {0.5f, 1});
  auto* notice = holder->AddComponent<SaveProblemNotice>();
  Image* face = Box("SaveProblemFace", holder, kCentre, {0, 0}, {1000, 130}, {0.45f, 0.08f, 0.10f, 0.95f});
  notice->label = Label("SaveProblemText", face->gameObject(), "", 36, kCentre, {0, 0}, {960, 120}, kText);
  notice->face = face->gameObject();
  notice->face->SetActive(false);
}

}  // namespace

BattleFeatures AddBattleFeatures(const BattleHud& hud) {
  BattleFeatures features;
  AddPlayer(hud, features);
  AddEnemy(hud, features);
  AddSound(features);
  features.dreamOrnamentManager = GameObject::Create("DreamOrnamentManager")->AddComponent<DreamOrnamentManager>();

  // The toast draws over everything, so it is placed last.
  GameObject* canvas = hud.canvas;
  GameObject* toastHolder = ombrix::CreateUiObject("Toast", nullptr);
  auto* toast = toastHolder->AddComponent<ToastLabel>();
  BuildFirstMinuteHint(canvas);
  BuildDreamWeave(canvas, features);
  BuildOrnaments(canvas, features);
  BuildGiftCode(canvas, features);
  BuildSettings(canvas, features);

  // Five places in the row: dream weave, ornaments, (pray), gift code, settings.
  auto* captions = hud.featureBar->AddComponent<MatchedCaptions>();
  for (std::size_t i = 0; i < features.featureOpeners.size(); ++i) {
    if (i == 2) features.praySlot = ombrix::CreateUiObject("PraySlot", hud.featureBar);
    const auto& opener = features.featureOpeners[i];
    captions->captions.push_back(ShrinkCaptionToFit(
        MakeButton(opener.name, hud.featureBar, opener.caption, kCentre, {0, 0}, {170, 170}, opener.open, kAccent, 52),
        kSmallestText));
  }
  features.rewards = AddRewardFeatures(canvas, features.praySlot);
  if (auto* pray = features.praySlot->FindChild("PrayButton"))  // the row's middle place, the reward features'
    captions->captions.push_back(ShrinkCaptionToFit(pray->GetComponent<ombrix::Button>(), kSmallestText));
  captions->Match();
  BuildSaveProblemNotice(canvas);

  // Above the feature row, clear of the battle's figures and of every card; it grows upwards.
  toastHolder->SetParent(canvas);
  Place(toastHolder, {0.5f, 0}, {0, 290}, {900, 110}, {0.5f, 0});
  Image* face = Box("ToastFace", toastHolder, kCentre, {0, 0}, {900, 110}, {0.05f, 0.07f, 0.1f, 0.92f});
  Place(face->gameObject(), {0.5f, 0}, {0, 0}, {900, 110}, {0.5f, 0});
  toast->label = Label("ToastText", face->gameObject(), "", 40, kCentre, {0, 0}, {860, 100}, kWarm);
  toast->face = face->gameObject();
  toast->face->SetActive(false);
  return features;
}

// Call it while the GameManager's object is still inactive, as BuildGameScene does: its start-up
// runs on activation and needs these references by then.
void WireBattleFeatures(const BattleFeatures& features, const BattleHud& hud, GameManager* game, EnemyManager* enemies) {
  game->DreamOrnamentManager = features.dreamOrnamentManager;
  game->SoundManager = features.soundManager;
  game->enemyController = features.enemyController;
  game->playerAttack = features.playerAttack;
  game->UIManager = hud.uiManager;
  WireRewardFeatures(features.rewards, game);
  enemies->enemy = hud.enemy;
}

}  // namespace dreamweave
