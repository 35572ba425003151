// The battle screen's objects and look: sizes in canvas units of the 1080 x 1920 reference.
#include "game/ui/battle_hud.h"

#include "game/ui/hp_pre_show.h"
#include "game/ui/ui_manager.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/layout.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/text.h"

namespace dreamweave {
namespace {

using ombrix::Color;
using ombrix::GameObject;
using ombrix::Image;
using ombrix::RectTransform;
using ombrix::Text;
using ombrix::TextAnchor;
using ombrix::Vector2;

constexpr Color kPage{0.07f, 0.10f, 0.15f, 1};
constexpr Color kPanel{0.12f, 0.15f, 0.19f, 1};
constexpr Color kAccent{0, 0.83f, 1, 1};
constexpr Color kTrack{0.05f, 0.07f, 0.10f, 1};
constexpr Color kHealth{0.91f, 0.23f, 0.29f, 1};
constexpr Color kGold{1, 0.76f, 0.22f, 1};
constexpr Color kInk{0.05f, 0.04f, 0.08f, 0.9f};

// A rect placed by one anchor point with the pivot on it.
RectTransform* Place(GameObject* object, Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
  auto* rt = object->GetComponent<RectTransform>();
  rt->set_anchorMin(anchor);
  rt->set_anchorMax(anchor);
  rt->set_pivot(pivot);
  rt->set_anchoredPosition(position);
  rt->set_sizeDelta(size);
  return rt;
}

Image* Shape(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, Color color,
             Image::Shape shape = Image::Shape::RoundedRectangle, float radius = 0, Vector2 anchor = {0.5f, 0.5f}) {
  auto* object = ombrix::CreateUiObject(name, parent);
  Place(object, anchor, position, size);
  auto* image = object->AddComponent<Image>();
  image->set_color(color);
  image->set_shape(shape);
  image->set_cornerRadius(radius);
  image->set_raycastTarget(false);
  return image;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& value, int size, Color color,
            TextAnchor alignment, bool bold = true) {
  auto* object = ombrix::CreateUiObject(name, parent);
  auto* text = object->AddComponent<Text>();
  text->set_text(value);
  text->set_fontSize(size);
  text->set_fontStyle(bold ? ombrix::FontStyle::Bold : ombrix::FontStyle::Normal);
  text->set_color(color);
  text->set_alignment(alignment);
  text->set_horizontalOverflow(ombrix::HorizontalWrapMode::Overflow);
  text->set_verticalOverflow(ombrix::VerticalWrapMode::Overflow);
  text->set_raycastTarget(false);
  return text;
}

// A rounded track with a filled bar inside and its numbers centred over it.
struct Bar {
  Image* fill;
  Text* numbers;
};
Bar MakeBar(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, Color color, int textSize) {
  Image* track = Shape(parent, name, position, size, kTrack, Image::Shape::RoundedRectangle, size.y / 2);
  auto* fillObject = ombrix::CreateUiObject(name + "Fill", track->gameObject());
  fillObject->GetComponent<RectTransform>()->Stretch(4, 4, 4, 4);
  auto* fill = fillObject->AddComponent<Image>();
  fill->set_color(color);
  fill->set_type(Image::Type::Filled);
  fill->set_shape(Image::Shape::RoundedRectangle);
  fill->set_cornerRadius(size.y / 2 - 4);
  fill->set_raycastTarget(false);
  Text* numbers = Label(track->gameObject(), name + "Text", "", textSize, {1, 1, 1, 1}, TextAnchor::MiddleCenter);
  numbers->GetComponent<RectTransform>()->Stretch();
  auto* outline = numbers->gameObject()->AddComponent<ombrix::Outline>();
  outline->effectColor = kInk;
  outline->effectDistance = 2;
  return {fill, numbers};
}

void BuildBackdrop(GameObject* root) {
  auto* page = ombrix::CreateUiObject("Backdrop", root);
  page->GetComponent<RectTransform>()->Stretch();
  page->AddComponent<Image>()->set_color(kPage);
  page->GetComponent<Image>()->set_raycastTarget(false);
  Shape(page, "Glow", {0, -560}, {1500, 1100}, {0.10f, 0.15f, 0.24f, 1}, Image::Shape::Ellipse, 0, {0.5f, 1});
  Shape(page, "MoonHalo", {-330, -430}, {250, 250}, {0.93f, 0.90f, 0.78f, 0.08f}, Image::Shape::Ellipse, 0, {0.5f, 1});
  Shape(page, "Moon", {-330, -430}, {150, 150}, {0.95f, 0.92f, 0.80f, 0.9f}, Image::Shape::Ellipse, 0, {0.5f, 1});
  const Vector2 stars[] = {{420, -430}, {250, -600}, {80, -470}, {-120, -690}, {-430, -760}, {470, -780}, {-20, -830}};
  for (std::size_t i = 0; i < std::size(stars); ++i)
    Shape(page, "Star" + std::to_string(i), stars[i], {10, 10}, {1, 1, 1, 0.45f}, Image::Shape::Ellipse, 0, {0.5f, 1});
  Shape(page, "Hills", {0, -600}, {2400, 1100}, {0.09f, 0.12f, 0.18f, 1}, Image::Shape::Ellipse);
  Shape(page, "Ground", {0, -860}, {2800, 1300}, {0.11f, 0.14f, 0.20f, 1}, Image::Shape::Ellipse);
  Shape(page, "Path", {0, -262}, {1300, 120}, {0.14f, 0.18f, 0.25f, 1}, Image::Shape::Ellipse);
}

GameObject* BuildPlayer(GameObject* root) {
  auto* player = ombrix::CreateUiObject("PlayerCharacter", root);
  Place(player, {0.5f, 0.5f}, {-250, -110}, {240, 320});
  Shape(player, "Shadow", {0, -165}, {230, 44}, {0, 0, 0, 0.35f}, Image::Shape::Ellipse);
  Shape(player, "Cape", {-10, -40}, {170, 190}, {0.10f, 0.36f, 0.62f, 1}, Image::Shape::RoundedRectangle, 50);
  Shape(player, "Body", {0, -50}, {140, 170}, {0.16f, 0.62f, 0.86f, 1}, Image::Shape::RoundedRectangle, 56);
  Shape(player, "Belt", {0, -70}, {140, 18}, {0.09f, 0.20f, 0.33f, 1});
  Shape(player, "Head", {0, 80}, {130, 130}, {1, 0.86f, 0.72f, 1}, Image::Shape::Ellipse);
  Shape(player, "Hair", {0, 122}, {140, 62}, {0.28f, 0.18f, 0.14f, 1}, Image::Shape::RoundedRectangle, 30);
  Shape(player, "EyeL", {-22, 78}, {16, 22}, {0.10f, 0.10f, 0.16f, 1}, Image::Shape::Ellipse);
  Shape(player, "EyeR", {26, 78}, {16, 22}, {0.10f, 0.10f, 0.16f, 1}, Image::Shape::Ellipse);
  Shape(player, "Blade", {104, 10}, {20, 190}, {0.86f, 0.90f, 0.95f, 1}, Image::Shape::RoundedRectangle, 10);
  Shape(player, "Guard", {104, -78}, {64, 16}, kGold, Image::Shape::RoundedRectangle, 8);
  Shape(player, "Grip", {104, -104}, {16, 40}, {0.36f, 0.22f, 0.12f, 1}, Image::Shape::RoundedRectangle, 6);
  return player;
}

GameObject* BuildEnemy(GameObject* root) {
  auto* enemy = ombrix::CreateUiObject("EnemyCharacter", root);
  Place(enemy, {0.5f, 0.5f}, {230, -40}, {420, 420});
  Shape(enemy, "Shadow", {0, -205}, {380, 64}, {0, 0, 0, 0.35f}, Image::Shape::Ellipse);
  Shape(enemy, "HornL", {-110, 150}, {50, 110}, {0.93f, 0.86f, 0.70f, 1}, Image::Shape::RoundedRectangle, 25);
  Shape(enemy, "HornR", {110, 150}, {50, 110}, {0.93f, 0.86f, 0.70f, 1}, Image::Shape::RoundedRectangle, 25);
  Shape(enemy, "Body", {0, -10}, {380, 350}, {0.56f, 0.22f, 0.50f, 1}, Image::Shape::Ellipse);
  Shape(enemy, "Belly", {0, -70}, {230, 190}, {0.70f, 0.36f, 0.62f, 1}, Image::Shape::Ellipse);
  for (int side : {-1, 1}) {
    std::string s = side < 0 ? "L" : "R";
    Shape(enemy, "Eye" + s, {side * 70.f, 60}, {92, 92}, {1, 1, 1, 1}, Image::Shape::Ellipse);
    Shape(enemy, "Pupil" + s, {side * 70.f - 12, 54}, {40, 40}, {0.12f, 0.06f, 0.14f, 1}, Image::Shape::Ellipse);
    Shape(enemy, "Brow" + s, {side * 72.f, 118}, {96, 20}, {0.30f, 0.08f, 0.26f, 1}, Image::Shape::RoundedRectangle, 10);
  }
  Shape(enemy, "Mouth", {0, -40}, {130, 34}, {0.22f, 0.05f, 0.14f, 1}, Image::Shape::RoundedRectangle, 17);
  Shape(enemy, "FangL", {-34, -36}, {18, 24}, {1, 1, 1, 1}, Image::Shape::RoundedRectangle, 6);
  Shape(enemy, "FangR", {34, -36}, {18, 24}, {1, 1, 1, 1}, Image::Shape::RoundedRectangle, 6);
  return enemy;
}

// Stage title, level and experience in a card at the top.
void BuildTopCard(GameObject* root, UIManager* ui) {
  auto* card = Shape(root, "TopCard", {0, -28}, {1032, 270}, kPanel, Image::Shape::RoundedRectangle, 36, {0.5f, 1});
  card->GetComponent<RectTransform>()->set_pivot({0.5f, 1});
  GameObject* c = card->gameObject();
  ui->enemyTopLevel = Label(c, "EnemyTopLevel", "阶段：1", 64, kAccent, TextAnchor::MiddleCenter);
  Place(ui->enemyTopLevel->gameObject(), {0.5f, 1}, {0, -72}, {900, 90});
  ui->playerLv = Label(c, "PlayerLv", "等级：1", 40, {1, 1, 1, 1}, TextAnchor::MiddleLeft);
  Place(ui->playerLv->gameObject(), {0, 1}, {48, -190}, {280, 60}, {0, 0.5f});
  Bar exp = MakeBar(c, "ExpBar", {0, 0}, {640, 34}, kGold, 22);
  Place(exp.fill->gameObject()->parent(), {1, 1}, {-48, -190}, {640, 34}, {1, 0.5f});
  exp.numbers->set_text("经验");
  ui->expImgSlider = exp.fill;
}

}  // namespace

GameObject* BuildHpPreShow(GameObject* parent) {
  auto* object = ombrix::CreateUiObject("HpPreShow", parent);
  Place(object, {0.5f, 0.5f}, {0, 0}, {360, 110});
  auto* number = object->AddComponent<HpPreShow>();
  number->canvasGroup = object->AddComponent<ombrix::CanvasGroup>();
  number->canvasGroup->blocksRaycasts = false;
  Text* text = Label(object, "HpValue", "", 72, {1, 0.86f, 0.34f, 1}, TextAnchor::MiddleCenter);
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

BattleHud BuildBattleHud() {
  BattleHud hud;
  hud.canvas = ombrix::CreateUiObject("BattleCanvas", nullptr);
  hud.canvas->AddComponent<ombrix::Canvas>();
  auto* scaler = hud.canvas->AddComponent<ombrix::CanvasScaler>();
  scaler->uiScaleMode = ombrix::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0.5f;
  hud.canvas->AddComponent<ombrix::GraphicRaycaster>();
  if (!ombrix::EventSystem::current()) {
    auto* events = GameObject::Create("EventSystem");
    events->AddComponent<ombrix::EventSystem>();
    events->AddComponent<ombrix::StandaloneInputModule>();
  }

  BuildBackdrop(hud.canvas);
  hud.player = BuildPlayer(hud.canvas);
  hud.enemy = BuildEnemy(hud.canvas);

  auto* uiObject = ombrix::CreateUiObject("UIManager", hud.canvas);
  uiObject->GetComponent<RectTransform>()->Stretch();
  UIManager* ui = uiObject->AddComponent<UIManager>();
  hud.uiManager = ui;
  BuildTopCard(hud.canvas, ui);

  Bar enemyBar = MakeBar(hud.canvas, "EnemyHp", {230, 260}, {440, 44}, kHealth, 28);
  ui->enemyHp = enemyBar.fill;
  ui->enemyHpText = enemyBar.numbers;
  Bar playerBar = MakeBar(hud.canvas, "PlayerHp", {-250, 150}, {320, 38}, {0.98f, 0.42f, 0.36f, 1}, 24);
  ui->playerHp = playerBar.fill;
  ui->playerHpText = playerBar.numbers;

  // The numbers' anchors sit over each head; the numbers are drawn above everything placed before.
  ui->enemyPointHp = ombrix::CreateUiObject("EnemyPointHp", hud.canvas);
  Place(ui->enemyPointHp, {0.5f, 0.5f}, {230, 330}, {10, 10});
  ui->playerPointHp = ombrix::CreateUiObject("PlayerPointHp", hud.canvas);
  Place(ui->playerPointHp, {0.5f, 0.5f}, {-250, 220}, {10, 10});
  ui->hpPreShow = BuildHpPreShow;

  auto* bar = Shape(hud.canvas, "FeatureBar", {0, 28}, {1032, 230}, kPanel, Image::Shape::RoundedRectangle, 36, {0.5f, 0});
  bar->GetComponent<RectTransform>()->set_pivot({0.5f, 0});
  bar->set_raycastTarget(true);
  auto* row = bar->gameObject()->AddComponent<ombrix::HorizontalLayoutGroup>();
  row->set_padding({28, 28, 28, 28});
  row->set_spacing(20);
  row->SetChildControl(true, true);
  row->SetChildForceExpand(true, true);
  hud.featureBar = bar->gameObject();
  return hud;
}

}  // namespace dreamweave
