// The battle display from the save record, the short number texts, and the floating numbers'
// timeline on the fixed-step clock.
#include "game/ui/ui_manager.h"

#include <gtest/gtest.h>

#include "game/managers/game_manager.h"
#include "game/scenes/game_scene.h"
#include "game/ui/battle_hud.h"
#include "game/ui/hp_pre_show.h"
#include "game_test_support.h"
#include "ombrix/core/random.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/text.h"

namespace dreamweave::testing {
namespace {

// Checks what the battle screen shows for given save data and how the damage numbers move. The
// formatter is called directly; the other tests start the game scene, change the live save record
// or call the UI manager, then read back texts, bar fills and positions. A number destroys itself,
// so the timeline tests swap in a plain template whose copies carry a probe that notes their last
// state. Time advances as a test steps the engine, 60 frames to the second, which puts each moment
// of a number's life on a known frame.
TEST(FormatNumberToScientificTest, ShortensWithKMAndB) {
  // The unit is chosen before rounding, so 999999 becomes 999.999 thousand and prints as 1000.00K,
  // not 1.00M. 1125 lies exactly halfway at 1.125 and rounds up to 1.13. Negative values get no
  // suffix, as -1500 shows.
  struct Case {
    double num;
    const char* text;
  } cases[] = {{999, "999"},         {0, "0"},          {-15, "-15"},           {1234, "1.23K"},
               {1125, "1.13K"},      {999999, "1000.00K"}, {1500000, "1.50M"}, {2000000000, "2.00B"},
               {16777216, "16.78M"}, {-1500, "-1500"}};
  for (const auto& c : cases) EXPECT_EQ(UIManager::FormatNumberToScientific(c.num), c.text) << c.num;
}

class UIManagerTest : public GameTest {
 protected:
  // A fatal assertion in SetUp makes GoogleTest skip the test body, so tests can use ui without a
  // null check. The pointer is borrowed from the running scene's GameManager, hence read after
  // Start has succeeded.
  void SetUp() override {
    GameTest::SetUp();
    RegisterGameScene();
    ASSERT_TRUE(engine->Start(kGameSceneName));
    ui = GameManager::Instance->UIManager;
    ASSERT_NE(ui, nullptr);
  }
  SaveData& Record() { return SaveManager::Inst()->saveData(); }
  UIManager* ui = nullptr;
};

TEST_F(UIManagerTest, EnemyBarShowsShortNumbersStageAndAnEmptyBarAfterTheKillingBlow) {
  Record().enemyLevel = 7;
  ui->UpdateEnemyHp(2000, 1500);
  EXPECT_EQ(ui->enemyHpText->text(), "1.50K / 2.00K");
  EXPECT_FLOAT_EQ(ui->enemyHp->fillAmount(), 0.75f);
  EXPECT_EQ(ui->enemyTopLevel->text(), "阶段：7");
  ui->UpdateEnemyHp(2000, -35);  // a killing blow's overkill is shown as nothing left, never below 0
  EXPECT_EQ(ui->enemyHpText->text(), "0 / 2.00K");
  EXPECT_FLOAT_EQ(ui->enemyHp->fillAmount(), 0);
  ui->UpdateEnemyHp(0, 0);  // no health at all: an empty bar rather than an undefined one
  EXPECT_FLOAT_EQ(ui->enemyHp->fillAmount(), 0);
}

TEST_F(UIManagerTest, PlayerBarLowersARecordHealthAboveTheMaximum) {
  const std::int64_t max = GameManager::Instance->GetCurrentMaxHp();
  ASSERT_GT(max, 0);
  // UpdatePlayerHp writes back to the record: max + 500 must be stored as max afterwards, not
  // merely drawn as a full bar.
  Record().healthValue = max + 500;
  ui->UpdatePlayerHp();
  EXPECT_EQ(Record().healthValue, max);
  EXPECT_FLOAT_EQ(ui->playerHp->fillAmount(), 1);
  EXPECT_EQ(ui->playerHpText->text(), std::to_string(max) + " / " + std::to_string(max));
  Record().healthValue = max / 2;
  ui->UpdatePlayerHp();
  EXPECT_NEAR(ui->playerHp->fillAmount(), float(max / 2) / float(max), 1e-6);
}

TEST_F(UIManagerTest, ExperienceBarAndLevelIncludingTheTopLevel) {
  Record().lv = 1;
  Record().exp = 0;
  ui->UpdateExp();
  EXPECT_EQ(ui->playerLv->text(), "等级：1");
  EXPECT_FLOAT_EQ(ui->expImgSlider->fillAmount(), 0);
  const std::int64_t need = ConfigManager::Instance()->GetLevelUpExp(1);
  ASSERT_GT(need, 0);
  Record().exp = need / 4;
  ui->UpdateExp();
  EXPECT_NEAR(ui->expImgSlider->fillAmount(), float(need / 4) / float(need), 1e-6);
  // At this level the bar is expected to be full with just 12 points stored, so its fill is no
  // longer a share of the next level's need.
  Record().lv = 100;
  Record().exp = 12;
  ui->UpdateExp();
  EXPECT_EQ(ui->playerLv->text(), "等级：100");
  EXPECT_FLOAT_EQ(ui->expImgSlider->fillAmount(), 1);
}

// Records where and how visible a number was when its object went.
struct Farewell {
  ombrix::Vector3 position;
  // A negative alpha or time means that the number has not been destroyed yet. Real values are not
  // below 0, so tests can tell living numbers from gone ones.
  float alpha = -1;
  double time = -1;
  std::string text;
  double spawned = -1;
};

class FarewellProbe : public ombrix::Component {
 public:
  Farewell* out = nullptr;

 protected:
  void OnDestroy() override {
    auto* number = GetComponent<HpPreShow>();
    out->position = GetComponent<ombrix::RectTransform>()->localPosition();
    out->alpha = number->canvasGroup->alpha();
    out->time = ombrix::Time::timeAsDouble();
    out->text = number->hpValue->text();
  }
};

class HpPreShowTest : public UIManagerTest {
 protected:
  // The template with the component's own defaults, and a probe on each copy.
  void UseDefaultTemplate() {
    // Entries are added at creation, not at destruction, so farewells[0] belongs to the first
    // number spawned and the list's size counts spawns.
    ui->hpPreShow = [this](ombrix::GameObject* parent) {
      auto* object = ombrix::CreateUiObject("Number", parent);
      auto* number = object->AddComponent<HpPreShow>();
      number->canvasGroup = object->AddComponent<ombrix::CanvasGroup>();
      number->hpValue = object->AddComponent<ombrix::Text>();
      farewells.push_back(std::make_unique<Farewell>());
      farewells.back()->spawned = ombrix::Time::timeAsDouble();
      // The probe holds a raw pointer to its entry. Each entry has its own allocation, so it stays
      // in place when the vector grows.
      object->AddComponent<FarewellProbe>()->out = farewells.back().get();
      return object;
    };
  }
  std::vector<std::unique_ptr<Farewell>> farewells;
};

TEST_F(HpPreShowTest, DefaultsRiseFortyStandFadeAndAreDestroyedAtOnePointEightSeconds) {
  UseDefaultTemplate();
  // Moves the clock away from zero, so that the 1.8 s must be counted from the spawn and not from
  // the engine's start.
  engine->RunFrames(3);
  const double spawned = ombrix::Time::timeAsDouble();
  ui->ShowEnemyrHp(50);
  ui->ShowPlayerHp(1);
  ASSERT_EQ(farewells.size(), 2u);
  auto* enemyAnchor = ui->enemyPointHp;
  ASSERT_EQ(enemyAnchor->children().size(), 1u);
  auto* first = enemyAnchor->children()[0];
  EXPECT_EQ(first->GetComponent<ombrix::RectTransform>()->localPosition(), (ombrix::Vector3{0, 0, 0}));

  engine->RunFrames(107);  // 1.7833 s
  EXPECT_EQ(enemyAnchor->children().size(), 1u);
  EXPECT_LT(farewells[0]->alpha, 0);  // still there
  engine->Step();  // 1.8 s
  EXPECT_TRUE(enemyAnchor->children().empty());
  for (const auto& f : farewells) {
    EXPECT_NEAR(f->time - spawned, 1.8, 1e-9);
    // Both end at 40 although they were spawned in the same frame: they hang from different
    // anchors, and stacking does not reach across anchors.
    EXPECT_FLOAT_EQ(f->position.y, 40);
    EXPECT_GE(f->position.x, -20);
    EXPECT_LE(f->position.x, 20);
    EXPECT_FLOAT_EQ(f->alpha, 0);
  }
  EXPECT_EQ(farewells[0]->text, "-50");
  EXPECT_EQ(farewells[1]->text, "-1");
}

TEST_F(HpPreShowTest, TextUsesTheDefaultFloatFormAndTheRiseIsAQuadraticEaseOut) {
  UseDefaultTemplate();
  ombrix::Random::InitState(7);
  ui->ShowEnemyrHp(12.5f);
  auto* number = ui->enemyPointHp->children()[0];
  EXPECT_EQ(number->GetComponent<HpPreShow>()->hpValue->text(), "-12.5");
  // The whole rise takes 1.2 s, so the eased share here is 1 - (1 - 0.5)^2 = 0.75, and 0.75 of 40
  // is 30. The fade has not begun by then.
  engine->RunFrames(36);  // 0.6 s, half the rise: three quarters of the way up
  EXPECT_NEAR(number->GetComponent<ombrix::RectTransform>()->localPosition().y, 30, 1e-3);
  EXPECT_FLOAT_EQ(number->GetComponent<HpPreShow>()->canvasGroup->alpha(), 1);
}

TEST_F(HpPreShowTest, TwoNumbersSpawnedInOneFrameDriftToIndependentOffsetsTheSecondAHeightAbove) {
  UseDefaultTemplate();
  ombrix::Random::InitState(2024);
  ui->ShowEnemyrHp(10);
  ui->ShowEnemyrHp(10);
  const float height = ui->enemyPointHp->children()[0]->GetComponent<ombrix::RectTransform>()->rect().height;
  ASSERT_GT(height, 0);
  engine->RunSeconds(2);
  ASSERT_EQ(farewells.size(), 2u);
  EXPECT_NE(farewells[0]->position.x, farewells[1]->position.x);
  EXPECT_FLOAT_EQ(farewells[0]->position.y, 40);
  // In one frame a number passes 1/72 of its 1.2 s rise and climbs 40 * (1 - (71/72)^2), about
  // 1.1, which fits within the tolerance of 2.
  EXPECT_NEAR(farewells[1]->position.y, 40 + height, 2);  // a height and at most a frame's climb above
}

// The pray buff attacks on its own every cooldown: the numbers come faster than they rise, and none
// may cover another while they rise; each still lives 1.8 s and ends faded out, a rise of 40 above its start.
TEST_F(HpPreShowTest, ThePrayBuffsAutomaticAttacksStackTheirNumbersWithoutOverlap) {
  UseDefaultTemplate();
  // 60 s of buff outlasts the loop's 360 frames, or 6 s, so the attacks do not stop midway.
  Record().prayBuffRemainTime = 60;
  int mostRisingAtOnce = 0;
  for (int frame = 0; frame < 6 * 60; ++frame) {
    engine->Step();
    std::vector<ombrix::Rect> rising;
    for (auto* child : ui->enemyPointHp->children())
      if (auto* number = child->GetComponent<HpPreShow>(); number && number->IsRising())
        rising.push_back(child->GetComponent<ombrix::RectTransform>()->worldRect());
    mostRisingAtOnce = std::max(mostRisingAtOnce, int(rising.size()));
    for (std::size_t i = 0; i < rising.size(); ++i)
      for (std::size_t j = i + 1; j < rising.size(); ++j) {
        // Rects that merely touch intersect with zero width or height and pass; a shared area
        // fails.
        const ombrix::Rect both = ombrix::IntersectRects(rising[i], rising[j]);
        ASSERT_FALSE(both.width > 0 && both.height > 0) << "frame " << frame << ": numbers " << i << " and " << j
            << " " << rising[i].y << "+" << rising[i].height << " / " << rising[j].y << "+" << rising[j].height;
      }
  }
  // Unless two numbers rise together at some point, the overlap check above has compared nothing.
  EXPECT_GE(mostRisingAtOnce, 2);
  ASSERT_GE(farewells.size(), 6u);
  for (const auto& f : farewells) {
    if (f->time < 0) continue;  // still on screen when the run ended
    EXPECT_NEAR(f->time - f->spawned, 1.8, 1e-6);
    EXPECT_FLOAT_EQ(f->alpha, 0);
    EXPECT_EQ(f->text.rfind("-", 0), 0u) << f->text;
    // A stacked number starts above the anchor and still rises 40, so no finished number may end
    // lower than 40.
    EXPECT_GE(f->position.y, 40);
  }
  EXPECT_FLOAT_EQ(farewells[0]->position.y, 40);  // nothing rose before the first
}

TEST_F(UIManagerTest, BattleScreenWiresEveryReferenceAndItsNumberTemplateBuilds) {
  EXPECT_NE(ui->enemyHp, nullptr);
  EXPECT_NE(ui->enemyHpText, nullptr);
  EXPECT_NE(ui->enemyTopLevel, nullptr);
  EXPECT_NE(ui->playerHp, nullptr);
  EXPECT_NE(ui->playerHpText, nullptr);
  EXPECT_NE(ui->expImgSlider, nullptr);
  EXPECT_NE(ui->playerLv, nullptr);
  ASSERT_NE(ui->enemyPointHp, nullptr);
  ASSERT_NE(ui->playerPointHp, nullptr);
  EXPECT_EQ(ui->enemyHp->type(), ombrix::Image::Type::Filled);
  // The enemy stands right of the player, each bar above its character, inside a 1080 x 1920 canvas.
  auto world = [](ombrix::GameObject* o) { return o->GetComponent<ombrix::RectTransform>()->worldRect(); };
  auto* enemy = ombrix::GameObject::Find("EnemyCharacter");
  auto* player = ombrix::GameObject::Find("PlayerCharacter");
  ASSERT_TRUE(enemy && player);
  // With y growing upward, the enemy's left edge must lie past the player's middle, so the two may
  // still overlap by less than half the player's width. Likewise each bar's lower edge has to
  // clear the middle of its character, not the top.
  EXPECT_GT(world(enemy).x, world(player).x + world(player).width / 2);
  EXPECT_GT(world(ui->enemyHp->gameObject()).y, world(enemy).y + world(enemy).height / 2);
  EXPECT_GT(world(ui->playerHp->gameObject()).y, world(player).y + world(player).height / 2);
  // This fixture leaves the scene's own template in place, so that one is built here, without a
  // parent, and not the plain one of the timeline tests.
  auto* number = ombrix::Instantiate(ui->hpPreShow, nullptr);
  ASSERT_NE(number->GetComponent<HpPreShow>(), nullptr);
  EXPECT_NE(number->GetComponent<HpPreShow>()->hpValue, nullptr);
  EXPECT_NE(number->GetComponent<HpPreShow>()->canvasGroup, nullptr);
}

}  // namespace
}  // namespace dreamweave::testing
