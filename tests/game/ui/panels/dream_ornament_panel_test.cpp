// Dream ornaments: the upgrade rules with a seeded random source, the refusals, and the panel's texts,
// buttons and tip timer.
#include "game/managers/dream_ornament_manager.h"

#include "battle/battle_world.h"
#include "game/format/text_format.h"
#include "game/ui/panels/dream_ornament_panel.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"

namespace dreamweave::testing {
namespace {

using OrnamentType = DreamOrnamentManager::OrnamentType;
using ombrix::GameObject;

// Fixture for the upgrade rules without a panel. Tests boot a record with chosen coins and levels,
// seed the shared random source, then call DoUpgrade and compare the record in memory with the one
// in the file.
class OrnamentTest : public BattleWorld {
 protected:
  void BootOrnaments(std::int64_t coins, std::int32_t atkLv = 0) {
    SaveData r = NewRecord();
    r.dreamCoin = coins;
    r.ornamentAtkLv = atkLv;
    // The record has to be in place before Boot(), which starts the game from it; loops call
    // Restart() first to boot again with other values.
    savedRecord = r;
    Boot();
  }
  // A seed whose first roll fails (≥ 0.7) and whose drop is the one wanted.
  static std::uint32_t SeedFailingWithDrop(int drop) {
    // Draws in the order the upgrade does, first the roll and then the drop, because a seed found
    // with another order would predict the wrong outcome. The search leaves the generator
    // advanced, so the caller must seed it again with the result.
    for (std::uint32_t seed = 1; seed < 100000; ++seed) {
      ombrix::Random::InitState(seed);
      const float roll = ombrix::Random::value();
      const int d = ombrix::Random::Range(5, 11);
      if (roll >= 0.7f && d == drop) return seed;
    }
    // Marks the test as failed without stopping it; the caller goes on with seed 0.
    ADD_FAILURE() << "no seed";
    return 0;
  }
  // The counterpart of the failing search: a roll below 0.7 succeeds, 0.7 itself fails. The loop
  // has no upper limit and ends at the first seed that fits.
  static std::uint32_t SeedSucceeding() {
    for (std::uint32_t seed = 1;; ++seed) {
      ombrix::Random::InitState(seed);
      if (ombrix::Random::value() < 0.7f) return seed;
    }
  }
};

TEST_F(OrnamentTest, BelowTwentyEveryAttemptSucceedsWithoutARoll) {
  BootOrnaments(1, 19);
  ombrix::Random::InitState(99);
  const float firstRoll = ombrix::Random::value();
  // Seeding again puts firstRoll back at the head of the sequence. Had the upgrade from 19 to 20
  // drawn a number, the last line would read the second value instead.
  ombrix::Random::InitState(99);
  std::string tip;
  EXPECT_TRUE(ornaments->DoUpgrade(OrnamentType::Attack, tip));
  EXPECT_EQ(tip, "强化成功！");
  EXPECT_EQ(record().ornamentAtkLv, 20);
  EXPECT_EQ(record().dreamCoin, 0);
  EXPECT_EQ(FileRecord().ornamentAtkLv, 20);
  EXPECT_EQ(ombrix::Random::value(), firstRoll);  // the sequence was not touched
}

TEST_F(OrnamentTest, AFailureFromTwentyDropsFiveToTenLevels) {
  // The two ends of the range: from level 20 the record must land on 15 and on 10.
  for (int drop : {5, 10}) {
    SCOPED_TRACE(drop);
    Restart();
    BootOrnaments(3, 20);
    // Seeded after the boot, so numbers drawn while booting cannot shift the roll.
    ombrix::Random::InitState(SeedFailingWithDrop(drop));
    std::string tip;
    EXPECT_FALSE(ornaments->DoUpgrade(OrnamentType::Attack, tip));
    EXPECT_EQ(record().ornamentAtkLv, 20 - drop);
    // A failed attempt costs its coin too: 3 becomes 2.
    EXPECT_EQ(record().dreamCoin, 2);
    EXPECT_EQ(tip, FormatText("强化失败！等级下降{0}级", drop));
    EXPECT_EQ(FileRecord().dreamCoin, 2);
  }
}

TEST_F(OrnamentTest, SuccessRateFromTwentyIsSeventyPercent) {
  BootOrnaments(100000, 0);
  ombrix::Random::InitState(2024);
  int successes = 0;
  const int tries = 2000;
  for (int i = 0; i < tries; ++i) {
    // Put back to 50 before each try, so a run of successes cannot reach level 100 and a drop of
    // up to ten stays above the sure levels below 20.
    record().ornamentCritLv = 50;
    std::string tip;
    successes += ornaments->DoUpgrade(OrnamentType::Crit, tip);
  }
  // With 2000 tries the standard deviation is about 0.01, so 0.04 leaves nearly four of them: 1320
  // to 1480 successes pass. The fixed seed keeps the count the same from run to run.
  EXPECT_NEAR(successes / double(tries), 0.7, 0.04);
}

TEST_F(OrnamentTest, RefusalsSpendNothing) {
  // The third case meets both refusals at once, -3 coins and level 100. It expects the coin
  // message, so the coins are checked before the level.
  struct {
    std::int64_t coins;
    std::int32_t lv;
    const char* tip;
  } cases[] = {{0, 5, "梦币不足！"}, {1, 100, "已达到最高等级！"}, {-3, 100, "梦币不足！"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tip);
    Restart();
    BootOrnaments(c.coins, c.lv);
    // A refusal must overwrite whatever text the caller's string held before.
    std::string tip = "stale";
    EXPECT_FALSE(ornaments->CanUpgrade(OrnamentType::Attack));
    EXPECT_FALSE(ornaments->DoUpgrade(OrnamentType::Attack, tip));
    EXPECT_EQ(tip, c.tip);
    EXPECT_EQ(record().dreamCoin, c.coins);
    EXPECT_EQ(record().ornamentAtkLv, c.lv);
  }
}

TEST_F(OrnamentTest, LevelsOutsideTheEnumerationReadAsZero) {
  BootOrnaments(5, 30);
  // 7 names no ornament; the answer is 0 instead of some other ornament's level.
  EXPECT_EQ(ornaments->GetLevel(static_cast<OrnamentType>(7)), 0);
  EXPECT_EQ(ornaments->GetLevel(OrnamentType::Attack), 30);
}

// Adds a hand-built panel to the booted game, so that clicks run through the panel into the same
// manager and record.
class OrnamentPanelTest : public OrnamentTest {
 protected:
  void BootPanel(std::int64_t coins, std::int32_t atkLv) {
    BootOrnaments(coins, atkLv);
    auto* screen = GameObject::Create("DreamOrnament", nullptr, false);
    panel = screen->AddComponent<DreamOrnamentPanel>();
    // Both helpers hang a new child under the screen and return its component, ready to assign to
    // the panel's field.
    auto text = [&](const char* name) { return GameObject::Create(name, screen)->AddComponent<ombrix::Text>(); };
    auto button = [&](const char* name) { return GameObject::Create(name, screen)->AddComponent<ombrix::Button>(); };
    panel->txtDreamCoin = text("Coins");
    panel->txtAtkLv = text("AtkLv");
    panel->btnAtkUpgrade = button("AtkUp");
    panel->txtSelfDmgLv = text("SelfDmgLv");
    panel->btnSelfDmgUpgrade = button("SelfDmgUp");
    panel->txtCritLv = text("CritLv");
    panel->btnCritUpgrade = button("CritUp");
    panel->txtTip = text("Tip");
    // Opened last, because opening fills the texts and sets the buttons through the references
    // wired above.
    panel->Open_OnClick();
  }
  DreamOrnamentPanel* panel = nullptr;
};

TEST_F(OrnamentPanelTest, TextsAndButtonsFollowTheLevelsAndCoins) {
  BootPanel(2, 99);
  EXPECT_EQ(panel->txtDreamCoin->text(), "梦币：2");
  EXPECT_EQ(panel->txtAtkLv->text(), "等级：99");
  EXPECT_TRUE(panel->btnAtkUpgrade->interactable());
  // From 99 the upgrade rolls, and a failure would drop the level instead of reaching 100.
  ombrix::Random::InitState(SeedSucceeding());
  panel->OnClickUpgradeAtk();
  ASSERT_EQ(record().ornamentAtkLv, 100);
  // Written straight to the record, which the panel shows only after the next click. That click
  // spends one coin, leaving one for the checks below.
  record().dreamCoin = 2;
  panel->OnClickUpgradeCrit();
  EXPECT_EQ(panel->txtAtkLv->text(), "等级：100");
  // One coin is left, so it is the top level alone that disables this button, while crit at level
  // 1 stays enabled.
  EXPECT_FALSE(panel->btnAtkUpgrade->interactable());
  EXPECT_TRUE(panel->btnCritUpgrade->interactable());
  panel->OnClickUpgradeCrit();  // spends the last coin
  // This ornament was never upgraded; the lack of coins disables it.
  EXPECT_FALSE(panel->btnSelfDmgUpgrade->interactable());
  EXPECT_FALSE(panel->btnCritUpgrade->interactable());
  EXPECT_EQ(panel->txtDreamCoin->text(), "梦币：0");
}

TEST_F(OrnamentPanelTest, TheTipClearsTwoSecondsAfterTheLastClick) {
  BootPanel(10, 0);
  panel->OnClickUpgradeAtk();
  EXPECT_EQ(panel->txtTip->text(), "强化成功！");
  Seconds(1.5);
  // Without coins the second click gives another message, so the two tips can be told apart.
  record().dreamCoin = 0;
  panel->OnClickUpgradeAtk();
  EXPECT_EQ(panel->txtTip->text(), "梦币不足！");
  // Now 3.4 s after the first click and 1.9 s after the second. A timer still counting from the
  // first would have cleared the tip at 2 s.
  Seconds(1.9);
  EXPECT_EQ(panel->txtTip->text(), "梦币不足！");
  // 2.1 s after the second click, just past its two seconds.
  Seconds(0.2);
  EXPECT_EQ(panel->txtTip->text(), "");
  EXPECT_FALSE(panel->isTipTimerRunning());
  // Starts the timer once more, so that closing has a running one to stop and a tip to clear.
  panel->OnClickUpgradeAtk();
  panel->ClosePanel_OnClick();
  EXPECT_EQ(panel->txtTip->text(), "");
  EXPECT_FALSE(panel->isTipTimerRunning());
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

}  // namespace
}  // namespace dreamweave::testing
