// The battle screen's objects and look: sizes in canvas units of the 1080 x 1920 reference.
#include "game/ui/battle_hud.h"

#include "game/battle/enemy_look.h"
#include "game/format/text_format.h"
#include "game/ui/hp_pre_show.h"
#include "game/ui/ui_kit.h"
#include "game/ui/ui_manager.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/layout.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/text.h"
#include "ombrix/ui/ui_builders.h"

namespace dreamweave {
namespace {

using ombrix::Color;
using ombrix::GameObject;
using ombrix::Image;
using ombrix::RectTransform;
using ombrix::StringTable;
using ombrix::Text;
using ombrix::TextAnchor;
using ombrix::Vector2;
using ui_kit::Box;
using ui_kit::kAccent;
using ui_kit::kPage;
using ui_kit::kPanel;
using ui_kit::kSmallestText;
using ui_kit::Place;

constexpr Color kTrack{0.05f, 0.07f, 0.10f, 1};
constexpr Color kHealth{0.91f, 0.23f, 0.29f, 1};
constexpr Color kGold{1, 0.76f, 0.22f, 1};
// Shared outline colour of the bar numbers and the floating hit point numbers.
constexpr Color kInk{0.05f, 0.04f, 0.08f, 0.9f};

// A rounded track with a filled bar inside and its numbers centred over it.
struct Bar {
  // Both point into the object tree built by MakeBar; the struct owns nothing and its pointers are
  // copied into the UIManager's fields.
  Image* fill;
  Text* numbers;
};
// Anchors the track to the parent's middle; a caller that wants another anchor places the track
// again, as the experience bar does. The fill and then the numbers become children of the track,
// in that order, so the numbers are drawn over the fill.
Bar MakeBar(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, Color color, int textSize) {
  Image* track = Box(name, parent, {0.5f, 0.5f}, position, size, kTrack, Image::Shape::RoundedRectangle, size.y / 2);
  auto* fillObject = ombrix::CreateUiObject(name + "Fill", track->gameObject());
  fillObject->GetComponent<RectTransform>()->Stretch(4, 4, 4, 4);
  // The radius shrinks by the same 4 units as the inset, so the fill's round ends run parallel to
  // the track's. For a height of 52 the track has radius 26, and the fill is 44 high with radius
  // 22.
  auto* fill = ombrix::AddBox(fillObject, color, Image::Shape::RoundedRectangle, size.y / 2 - 4, /*raycast=*/false);
  fill->set_type(Image::Type::Filled);
  Text* numbers = ui_kit::Label(name + "Text", track->gameObject(), "", textSize, {0.5f, 0.5f}, {0, 0}, {0, 0},
                                  {1, 1, 1, 1}, TextAnchor::MiddleCenter, true);
  // Replaces the zero size given to the label, so the text is centred over the whole track.
  numbers->GetComponent<RectTransform>()->Stretch();
  auto* outline = numbers->gameObject()->AddComponent<ombrix::Outline>();
  outline->effectColor = kInk;
  outline->effectDistance = 2;
  return {fill, numbers};
}

// Paints from back to front, since later children cover earlier ones: the halo must come before
// the moon, and the hills before the ground and the path. The sky is anchored to the top edge and
// the land to the middle, where the fighters are anchored too, so the path stays under their feet.
void BuildBackdrop(GameObject* root) {
  auto* page = ombrix::CreateUiObject("Backdrop", root);
  page->GetComponent<RectTransform>()->Stretch();
  page->AddComponent<Image>()->set_color(kPage);
  // A full-screen image that took raycasts would be a tap target behind the whole screen.
  page->GetComponent<Image>()->set_raycastTarget(false);
  Box("Glow", page, {0.5f, 1}, {0, -560}, {1500, 1100}, {0.10f, 0.15f, 0.24f, 1}, Image::Shape::Ellipse, 0);
  Box("MoonHalo", page, {0.5f, 1}, {-330, -430}, {250, 250}, {0.93f, 0.90f, 0.78f, 0.08f}, Image::Shape::Ellipse, 0);
  Box("Moon", page, {0.5f, 1}, {-330, -430}, {150, 150}, {0.95f, 0.92f, 0.80f, 0.9f}, Image::Shape::Ellipse, 0);
  const Vector2 stars[] = {{420, -430}, {250, -600}, {80, -470}, {-120, -690}, {-430, -760}, {470, -780}, {-20, -830}};
  for (std::size_t i = 0; i < std::size(stars); ++i)
    Box("Star" + std::to_string(i), page, {0.5f, 1}, stars[i], {10, 10}, {1, 1, 1, 0.45f}, Image::Shape::Ellipse, 0);
  // Hills and ground are ellipses far wider than the 1080 units of the canvas, so just their
  // gently curved tops show as a horizon.
  Box("Hills", page, {0.5f, 0.5f}, {0, -600}, {2400, 1100}, {0.09f, 0.12f, 0.18f, 1}, Image::Shape::Ellipse, 0);
  Box("Ground", page, {0.5f, 0.5f}, {0, -860}, {2800, 1300}, {0.11f, 0.14f, 0.20f, 1}, Image::Shape::Ellipse, 0);
  // Centred at -262 and 120 high, the path covers about -202 to -322. The fighters' shadows fall
  // inside it: the player's at -110 - 165 = -275, the enemy's at -40 - 205 = -245. Move a fighter
  // vertically and the path has to follow.
  Box("Path", page, {0.5f, 0.5f}, {0, -262}, {1300, 120}, {0.14f, 0.18f, 0.25f, 1}, Image::Shape::Ellipse, 0);
}

// The parts are offsets from the centre of the player's object, so moving the returned object
// moves the whole figure. Creation order is the layering: the cape lies behind the body, the hair
// over the head, and the guard and grip over the blade.
GameObject* BuildPlayer(GameObject* root) {
  auto* player = ombrix::CreateUiObject("PlayerCharacter", root);
  Place(player, {0.5f, 0.5f}, {-250, -110}, {240, 320});
  Box("Shadow", player, {0.5f, 0.5f}, {0, -165}, {230, 44}, {0, 0, 0, 0.35f}, Image::Shape::Ellipse, 0);
  Box("Cape", player, {0.5f, 0.5f}, {-10, -40}, {170, 190}, {0.10f, 0.36f, 0.62f, 1}, Image::Shape::RoundedRectangle, 50);
  Box("Body", player, {0.5f, 0.5f}, {0, -50}, {140, 170}, {0.16f, 0.62f, 0.86f, 1}, Image::Shape::RoundedRectangle, 56);
  Box("Belt", player, {0.5f, 0.5f}, {0, -70}, {140, 18}, {0.09f, 0.20f, 0.33f, 1}, Image::Shape::RoundedRectangle, 0);
  Box("Head", player, {0.5f, 0.5f}, {0, 80}, {130, 130}, {1, 0.86f, 0.72f, 1}, Image::Shape::Ellipse, 0);
  Box("Hair", player, {0.5f, 0.5f}, {0, 122}, {140, 62}, {0.28f, 0.18f, 0.14f, 1}, Image::Shape::RoundedRectangle, 30);
  Box("EyeL", player, {0.5f, 0.5f}, {-22, 78}, {16, 22}, {0.10f, 0.10f, 0.16f, 1}, Image::Shape::Ellipse, 0);
  Box("EyeR", player, {0.5f, 0.5f}, {26, 78}, {16, 22}, {0.10f, 0.10f, 0.16f, 1}, Image::Shape::Ellipse, 0);
  Box("Blade", player, {0.5f, 0.5f}, {104, 10}, {20, 190}, {0.86f, 0.90f, 0.95f, 1}, Image::Shape::RoundedRectangle, 10);
  Box("Guard", player, {0.5f, 0.5f}, {104, -78}, {64, 16}, kGold, Image::Shape::RoundedRectangle, 8);
  Box("Grip", player, {0.5f, 0.5f}, {104, -104}, {16, 40}, {0.36f, 0.22f, 0.12f, 1}, Image::Shape::RoundedRectangle, 6);
  return player;
}

// Layered like the player. The horns come before the body, so the body's ellipse hides their lower
// ends and they seem to grow out of it.
GameObject* BuildEnemy(GameObject* root) {
  auto* enemy = ombrix::CreateUiObject("EnemyCharacter", root);
  Place(enemy, {0.5f, 0.5f}, {230, -40}, {420, 420});
  Box("Shadow", enemy, {0.5f, 0.5f}, {0, -205}, {380, 64}, {0, 0, 0, 0.35f}, Image::Shape::Ellipse, 0);
  Box("HornL", enemy, {0.5f, 0.5f}, {-110, 150}, {50, 110}, {0.93f, 0.86f, 0.70f, 1}, Image::Shape::RoundedRectangle, 25);
  Box("HornR", enemy, {0.5f, 0.5f}, {110, 150}, {50, 110}, {0.93f, 0.86f, 0.70f, 1}, Image::Shape::RoundedRectangle, 25);
  Box("Body", enemy, {0.5f, 0.5f}, {0, -10}, {380, 350}, {0.56f, 0.22f, 0.50f, 1}, Image::Shape::Ellipse, 0);
  Box("Belly", enemy, {0.5f, 0.5f}, {0, -70}, {230, 190}, {0.70f, 0.36f, 0.62f, 1}, Image::Shape::Ellipse, 0);
  for (int side : {-1, 1}) {
    std::string s = side < 0 ? "L" : "R";
    Box("Eye" + s, enemy, {0.5f, 0.5f}, {side * 70.f, 60}, {92, 92}, {1, 1, 1, 1}, Image::Shape::Ellipse, 0);
    // Eyes and brows mirror around the centre, but both pupils shift 12 to the left, giving x =
    // -82 and x = 58, so the enemy looks toward the player on the left side of the screen.
    Box("Pupil" + s, enemy, {0.5f, 0.5f}, {side * 70.f - 12, 54}, {40, 40}, {0.12f, 0.06f, 0.14f, 1}, Image::Shape::Ellipse, 0);
    Box("Brow" + s, enemy, {0.5f, 0.5f}, {side * 72.f, 118}, {96, 20}, {0.30f, 0.08f, 0.26f, 1}, Image::Shape::RoundedRectangle, 10);
  }
  Box("Mouth", enemy, {0.5f, 0.5f}, {0, -40}, {130, 34}, {0.22f, 0.05f, 0.14f, 1}, Image::Shape::RoundedRectangle, 17);
  Box("FangL", enemy, {0.5f, 0.5f}, {-34, -36}, {18, 24}, {1, 1, 1, 1}, Image::Shape::RoundedRectangle, 6);
  Box("FangR", enemy, {0.5f, 0.5f}, {34, -36}, {18, 24}, {1, 1, 1, 1}, Image::Shape::RoundedRectangle, 6);
  // The boss's crown, shown by the look of the stage.
  auto* crown = ombrix::CreateUiObject("Crown", enemy);
  Place(crown, {0.5f, 0.5f}, {0, 190}, {200, 90});
  Box("Band", crown, {0.5f, 0.5f}, {0, -20}, {200, 44}, kGold, Image::Shape::RoundedRectangle, 10);
  // Names run from Point0 to Point2 at x = -70, 0 and 70.
  for (int i = -1; i <= 1; ++i)
    Box("Point" + std::to_string(i + 1), crown, {0.5f, 0.5f}, {i * 70.f, 18}, {44, 60}, kGold, Image::Shape::Ellipse, 0);
  crown->SetActive(false);
  // Attached last, when the body parts and the crown already exist under the enemy.
  enemy->AddComponent<EnemyLookView>();
  return enemy;
}

// Stage title, level and experience in a card at the top.
void BuildTopCard(GameObject* root, UIManager* ui) {
  auto* card = Box("TopCard", root, {0.5f, 1}, {0, -28}, {1032, 270}, kPanel, Image::Shape::RoundedRectangle, 36);
  // Box has already placed the card; with the pivot on its top edge it hangs from 28 to 298 units
  // below the top of the canvas. The rule hint, centred at 340 and 56 high, starts at 312 and so
  // clears it. A taller card needs the hint moved down.
  card->GetComponent<RectTransform>()->set_pivot({0.5f, 1});
  GameObject* c = card->gameObject();
  // The manager writes these with values and rewrites them in a new language: plain texts, no keys.
  ui->enemyTopLevel = ui_kit::Label("EnemyTopLevel", c, FormatText(StringTable::Get("battle.stage"), 1), 64, {0.5f, 1},
                                     {0, -72}, {900, 90}, kAccent, TextAnchor::MiddleCenter, true);
  ui->playerLv = ui_kit::Label("PlayerLv", c, FormatText(StringTable::Get("battle.level"), 1), 40, {0, 1}, {48, -190},
                                {280, 60}, {1, 1, 1, 1}, TextAnchor::MiddleLeft, true);
  Place(ui->playerLv->gameObject(), {0, 1}, {48, -190}, {280, 60}, {0, 0.5f});  // left edge on the point
  Bar exp = MakeBar(c, "ExpBar", {0, 0}, {640, 50}, kGold, kSmallestText);
  // The fill's parent is the track, which is what has to move. Its right edge goes 48 from the
  // card's right edge, so the bar spans x = 344 to 984 of the 1032 wide card, leaving 16 units
  // after the level label, which ends at 48 + 280 = 328.
  Place(exp.fill->gameObject()->parent(), {1, 1}, {-48, -190}, {640, 50}, {1, 0.5f});
  exp.numbers->set_text(StringTable::Get("battle.exp_caption"));
  ui->expImgSlider = exp.fill;
  ui->expText = exp.numbers;

  // The game's one rule a new player cannot guess: attacking hurts, and dying makes stronger.
  ui_kit::Label("RuleHint", root, ombrix::TextKey("battle.rule_hint"), kSmallestText, {0.5f, 1}, {0, -340},
                {1000, 56}, ui_kit::kMuted);
}

}  // namespace

// Makes one new floating number at the centre of the given parent on each call. BuildBattleHud
// hands this function to the UIManager as its hpPreShow, so the signature must keep matching that
// field.
GameObject* BuildHpPreShow(GameObject* parent) {
  auto* object = ombrix::CreateUiObject("HpPreShow", parent);
  Place(object, {0.5f, 0.5f}, {0, 0}, {360, 110});
  auto* number = object->AddComponent<HpPreShow>();
  number->canvasGroup = object->AddComponent<ombrix::CanvasGroup>();
  // The number floats over the screen and must not catch taps meant for what lies under it.
  number->canvasGroup->blocksRaycasts = false;
  Text* text = ui_kit::Label("HpValue", object, "", 72, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1, 0.86f, 0.34f, 1},
                             TextAnchor::MiddleCenter, true);
  text->GetComponent<RectTransform>()->Stretch();
  auto* outline = text->gameObject()->AddComponent<ombrix::Outline>();
  outline->effectColor = kInk;
  outline->effectDistance = 4;
  number->hpValue = text;
  // Farther than the component's defaults so the numbers read on a phone-sized canvas; same timing.
  number->moveUpDistance = 130;
  number->minXOffset = -60;
  number->maxXOffset = 60;
  return object;
}

// Creation order matters twice. Siblings are drawn in that order, so the backdrop comes first and
// the number anchors come after the fighters and bars. The UIManager must also exist before the
// top card and the bars, because their texts and fills are stored in its fields as they are built.
// The returned struct gives the caller the main objects to work with.
BattleHud BuildBattleHud() {
  BattleHud hud;
  hud.canvas = ombrix::CreateUiObject("BattleCanvas", nullptr);
  // The portrait layout stays whole in any window.
  ombrix::AddScreenCanvas(hud.canvas, {1080, 1920}).scaler->letterbox = true;
  ombrix::EnsureEventSystem();

  BuildBackdrop(hud.canvas);
  hud.player = BuildPlayer(hud.canvas);
  hud.enemy = BuildEnemy(hud.canvas);

  auto* uiObject = ombrix::CreateUiObject("UIManager", hud.canvas);
  uiObject->GetComponent<RectTransform>()->Stretch();
  UIManager* ui = uiObject->AddComponent<UIManager>();
  hud.uiManager = ui;
  BuildTopCard(hud.canvas, ui);

  // Each health bar shares its fighter's x and sits above the figure. The enemy's crown ends near
  // y = 198 and its bar begins at 260 - 26 = 234, so a taller enemy needs the bar raised.
  Bar enemyBar = MakeBar(hud.canvas, "EnemyHp", {230, 260}, {440, 52}, kHealth, kSmallestText);
  ui->enemyHp = enemyBar.fill;
  ui->enemyHpText = enemyBar.numbers;
  Bar playerBar = MakeBar(hud.canvas, "PlayerHp", {-250, 150}, {320, 50}, {0.98f, 0.42f, 0.36f, 1}, kSmallestText);
  ui->playerHp = playerBar.fill;
  ui->playerHpText = playerBar.numbers;

  // The numbers' anchors sit over each head; the numbers are drawn above everything placed before.
  ui->enemyPointHp = ombrix::CreateUiObject("EnemyPointHp", hud.canvas);
  // An object without graphics that serves as a position, 70 units above the centre of the enemy's
  // bar; the player's anchor keeps the same distance from its own bar, 220 against 150.
  Place(ui->enemyPointHp, {0.5f, 0.5f}, {230, 330}, {10, 10});
  ui->playerPointHp = ombrix::CreateUiObject("PlayerPointHp", hud.canvas);
  Place(ui->playerPointHp, {0.5f, 0.5f}, {-250, 220}, {10, 10});
  ui->hpPreShow = BuildHpPreShow;

  auto* bar = Box("FeatureBar", hud.canvas, {0.5f, 0}, {0, 28}, {1032, 230}, kPanel, Image::Shape::RoundedRectangle, 36);
  // The pivot on the bottom edge makes the bar stand 28 units above the bottom of the canvas and
  // reach up to 258.
  bar->GetComponent<RectTransform>()->set_pivot({0.5f, 0});
  // Taps that land on the panel between its children hit the panel itself.
  bar->set_raycastTarget(true);
  auto* row = bar->gameObject()->AddComponent<ombrix::HorizontalLayoutGroup>();
  // Padding leaves 1032 - 56 = 976 by 230 - 56 = 174 units for the children. The group sets their
  // sizes and shares out the spare room, so four equal children would each be (976 - 3 * 20) / 4 =
  // 229 wide; sizes set on the children themselves do not hold.
  row->set_padding({28, 28, 28, 28});
  row->set_spacing(20);
  row->SetChildControl(true, true);
  row->SetChildForceExpand(true, true);
  // The bar is returned empty, with its layout ready for the children that the caller adds.
  hud.featureBar = bar->gameObject();
  return hud;
}

}  // namespace dreamweave
