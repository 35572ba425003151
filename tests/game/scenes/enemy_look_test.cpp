// The enemy's look by stage, and on the game's own battle display the kill's sequence: the record and
// the labels take the next stage and its full health at once, the fallen enemy keeps its look while it
// sinks, and the next enemy's look comes in the swap's delay later. On the fixed 1/60 s step.
#include "game/battle/enemy_look.h"

#include <gtest/gtest.h>

#include <cmath>

#include "scenes/battle_screen_world.h"
#include "ombrix/core/input.h"
#include "ombrix/core/screen.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/text.h"

namespace dreamweave::testing {
namespace {

using ombrix::GameObject;

TEST(EnemyLookForStage, ChangesEveryThreeStagesWithABossEveryTenth) {
  struct Case {
    std::int32_t stage;
    EnemyKind kind;
  };
  const Case cases[] = {{1, EnemyKind::Horned}, {2, EnemyKind::Horned},  {5, EnemyKind::Slime},
                        {9, EnemyKind::Golem},  {10, EnemyKind::Boss},   {11, EnemyKind::Horned},
                        {20, EnemyKind::Boss},  {50, EnemyKind::Boss},   {99, EnemyKind::Golem},
                        {100, EnemyKind::Boss}, {0, EnemyKind::Horned}};
  for (const Case& c : cases) EXPECT_EQ(EnemyLookForStage(c.stage).kind, c.kind) << "stage " << c.stage;
}

bool SameColour(ombrix::Color a, ombrix::Color b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

class EnemyLookSceneTest : public BattleScreenWorld {
 protected:
  // The game's battle display and features on a save at the given stage and health.
  void BootAt(std::int32_t stage, std::int64_t hp) {
    SaveData r = NewRecord(20);
    r.enemyLevel = stage;
    r.enemyHp = hp;
    r.enemyMaxHp = 20LL * stage;
    WriteTables();
    WriteText(SavePath(), SerializeSaveData(SaveDataWrapper{r}));
    BootGameScreen();
    figure = hud.enemy;
    view = figure->GetComponent<EnemyLookView>();
  }
  ombrix::Color BodyColour() { return figure->FindChild("Body")->GetComponent<ombrix::Image>()->color(); }
  bool Crowned() { return figure->FindChild("Crown")->activeSelf(); }
  // One tap on the battle, then frames until the record's stage moves (the kill's impact).
  int AttackUntilStageMoves() {
    const std::int32_t before = record().enemyLevel;
    ombrix::Input::QueuePointerDown({540, 1100});
    Frames(1);
    ombrix::Input::QueuePointerUp({540, 1100});
    for (int frame = 1; frame <= 60; ++frame) {
      Frames(1);
      if (record().enemyLevel != before) return frame;
    }
    return -1;
  }

  GameObject* figure = nullptr;
  EnemyLookView* view = nullptr;
};

TEST_F(EnemyLookSceneTest, TheSavedStagesLookShowsFromTheFirstFrame) {
  BootAt(20, 400);
  EXPECT_EQ(view->shownKind(), EnemyKind::Boss);
  EXPECT_TRUE(SameColour(BodyColour(), EnemyLookForStage(20).body));
  EXPECT_TRUE(Crowned());
  EXPECT_FALSE(view->swapping());
}

TEST_F(EnemyLookSceneTest, AKillAppliesAtOnceWhileTheFallenEnemySinksThenTheBossArrives) {
  BootAt(9, 1);
  ASSERT_EQ(view->shownKind(), EnemyKind::Golem);
  ASSERT_GT(AttackUntilStageMoves(), 0);

  // The kill's stage, health and labels are the next enemy's at once, as before the looks.
  EXPECT_EQ(record().enemyLevel, 10);
  EXPECT_EQ(record().enemyHp, 200);
  EXPECT_EQ(record().enemyMaxHp, 200);
  EXPECT_NE(ui->enemyTopLevel->text().find("10"), std::string::npos) << ui->enemyTopLevel->text();
  EXPECT_NE(ui->enemyHpText->text().find("200"), std::string::npos) << ui->enemyHpText->text();

  // The fallen golem keeps its look until the swap, at the bottom of the fall.
  const int swapFrames = static_cast<int>(std::ceil(EnemyLookView::kSwapDelay * 60));
  Frames(swapFrames - 2);
  EXPECT_TRUE(view->swapping());
  EXPECT_EQ(view->shownKind(), EnemyKind::Golem);
  EXPECT_TRUE(SameColour(BodyColour(), EnemyLookForStage(9).body));
  EXPECT_FALSE(Crowned());

  Frames(3);
  EXPECT_FALSE(view->swapping());
  EXPECT_EQ(view->shownKind(), EnemyKind::Boss);
  EXPECT_TRUE(SameColour(BodyColour(), EnemyLookForStage(10).body));
  EXPECT_TRUE(Crowned());
}

}  // namespace
}  // namespace dreamweave::testing
