// The dream weave: coins by use level, the confirm button from level 50, the reset with what it keeps,
// and the combat component's health copy following the reset.
#include "game/ui/panels/dream_weave_panel.h"

#include <chrono>
#include <thread>

#include "battle/battle_world.h"
#include "game/format/text_format.h"
#include "ombrix/ui/selectable.h"

namespace dreamweave::testing {
namespace {

using ombrix::GameObject;

TEST(DreamWeaveCoinsTest, CoinsByUseLevel) {
  // The rows lie on 10 + 3.8 × (level - 50), rounded to the nearest whole coin: 51 gives 13.8 and
  // pays 14, 53 gives 21.4 and pays 21, 100 gives 200.
  struct {
    std::int32_t used, coins;
  } table[] = {{50, 10}, {51, 14}, {52, 18}, {53, 21}, {55, 29}, {60, 48}, {63, 59},
               {75, 105}, {80, 124}, {90, 162}, {99, 196}, {100, 200}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.used);
    EXPECT_EQ(DreamWeavePanel::CoinsForLevel(row.used), row.coins);
  }
  // A crafted file's level: the difference must not overflow 32 bits (it would wrap to a large gain).
  EXPECT_EQ(DreamWeavePanel::CoinsForLevel(INT32_MIN), INT32_MIN);
}

// Fixture with a run well under way and a panel wired by hand. Tests press the panel's handlers
// directly and then look at the record, the file, the log and the combat component.
class DreamWeaveTest : public BattleWorld {
 protected:
  void BootWeave(std::int32_t lv, std::int64_t exp = 0) {
    SaveData r = NewRecord();
    r.lv = lv;
    r.exp = exp;
    // The fields a weave resets start away from their reset values, and those it keeps are not at
    // zero, so either kind of mistake shows. Health starts at 19 against a maxHp of 10, for
    // example, and must come back as 10.
    r.dieCount = 9;
    r.maxHp = 10;
    r.healthValue = 19;
    r.enemyLevel = 40;
    r.enemyHp = r.enemyMaxHp = 800;
    r.dreamCoin = 7;
    r.ornamentAtkLv = 12;
    r.hasUsedGiftCode = true;
    r.expAddPercent = 20;
    savedRecord = r;
    Boot();
    auto* screen = GameObject::Create("DreamWeave");
    panel = screen->AddComponent<DreamWeavePanel>();
    // The screen serves as its own second panel, so closing it after a weave deactivates the
    // object that holds the component.
    panel->secondPanel = screen;
    panel->dreamWeaveConfirmPopup = GameObject::Create("Popup", screen, false);
    panel->btn = panel->dreamWeaveConfirmPopup->AddComponent<ombrix::Button>();
  }
  DreamWeavePanel* panel = nullptr;
};

TEST_F(DreamWeaveTest, TheConfirmButtonIsEnabledFromLevelFifty) {
  // The two sides of the limit. The popup opens at both levels; only its button differs.
  for (std::int32_t lv : {49, 50}) {
    SCOPED_TRACE(lv);
    Restart();
    BootWeave(lv);
    panel->OnClickDreamWeaveBtn();
    EXPECT_TRUE(panel->dreamWeaveConfirmPopup->activeSelf());
    EXPECT_EQ(panel->btn->interactable(), lv >= 50);
    panel->OnCancelDreamWeave();
    EXPECT_FALSE(panel->dreamWeaveConfirmPopup->activeSelf());
  }
}

TEST_F(DreamWeaveTest, AWeaveResetsTheRunPaysCoinsAndKeepsTheRest) {
  // The level used stops at 100: a record at 130 pays the same 200 coins as one at 100. The middle
  // case also carries leftover experience, which must not survive.
  struct {
    std::int32_t lv;
    std::int64_t exp;
    std::int32_t used, coins;
  } cases[] = {{50, 0, 50, 10}, {100, 99999, 100, 200}, {130, 5, 100, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lv);
    Restart();
    BootWeave(c.lv, c.exp);
    TakeLog();
    panel->OnClickDreamWeaveBtn();
    panel->OnConfirmDreamWeave();
    const SaveData f = FileRecord();
    // The same checks run on the record in memory and on the file's copy. The cast gives both list
    // entries one pointer type, without which the loop's braced list would not compile.
    for (const SaveData* r : {static_cast<const SaveData*>(&record()), &f}) {
      EXPECT_EQ(r->lv, 1);
      EXPECT_EQ(r->exp, 0);
      EXPECT_EQ(r->dieCount, 0);
      EXPECT_EQ(r->enemyLevel, 1);
      EXPECT_EQ(r->enemyHp, 20);
      EXPECT_EQ(r->enemyMaxHp, 20);
      EXPECT_EQ(r->healthValue, 10);
      EXPECT_EQ(r->attackValue, 25);
      EXPECT_EQ(r->dreamWeaveCount, 1);
      // Coins are added to the 7 already held, so the first case ends with 17.
      EXPECT_EQ(r->dreamCoin, 7 + c.coins);
      EXPECT_EQ(r->ornamentAtkLv, 12);
      EXPECT_EQ(r->expAddPercent, 20);
    }
    EXPECT_FALSE(panel->secondPanel->activeSelf());
    EXPECT_EQ(sink->Messages(ombrix::LogLevel::Info).size() >= 3, true);
    EXPECT_TRUE(sink->Contains(FormatText("执行织梦！使用等级:{0}，织梦总次数:1", c.used)));
    EXPECT_TRUE(sink->Contains(FormatText("织梦获得梦币：{0}", c.coins)));
    EXPECT_TRUE(sink->Contains(FormatText("织梦完成，消耗等级 {0}", c.used)));
  }
}

// Reads the save file when a line is logged, after giving the writer thread time to write what it was
// handed before that line.
class FileWhenLogged : public ombrix::ILogSink {
 public:
  FileWhenLogged(std::string line, fs::path file) : line_(std::move(line)), file_(std::move(file)) {}
  void Write(const ombrix::LogEntry& entry) override {
    // Matches only lines that begin with line_, and takes the first one: once text holds
    // something, later matches are ignored.
    if (entry.message.rfind(line_, 0) != 0 || !text.empty()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    text = ReadText(file_);
  }
  // Stays empty until the line is logged; the test reads it after the sink is removed.
  std::string text;

 private:
  std::string line_;
  fs::path file_;
};

TEST_F(DreamWeaveTest, TheFileNeverHoldsTheResetWithoutItsCoins) {
  BootWeave(60);
  // Taken before the weave, to compare whole records and not just the level or the coins.
  const SaveData before = FileRecord();
  auto probe = std::make_shared<FileWhenLogged>("执行织梦！", SavePath());  // logged after the reset's save
  ombrix::Log::AddSink(probe);
  panel->OnConfirmDreamWeave();
  ombrix::Log::RemoveSink(probe);
  std::string error;
  auto during = ParseSaveData(probe->text, &error);
  // Stops here if the text did not parse, since the next line dereferences the result.
  ASSERT_TRUE(during) << error;
  // While the weave is in progress the file must still hold the complete old record. A crash at
  // that moment then loses the weave as a whole, not just its 48 coins.
  EXPECT_EQ(during->data, before);
  EXPECT_EQ(FileRecord().lv, 1);
  EXPECT_EQ(FileRecord().dreamCoin, 7 + 48);
}

TEST_F(DreamWeaveTest, TheCombatCopyOfTheHealthFollowsTheReset) {
  BootWeave(60);
  // Confirms the starting point: the combat component holds its own 19, which the reset has to
  // replace.
  EXPECT_EQ(player->healthValue, 19);
  record().ornamentSelfDmgLv = 50;  // the new maximum is 5: the display clamps the record, the copy follows
  panel->OnConfirmDreamWeave();
  EXPECT_EQ(player->healthValue, 5);
  EXPECT_EQ(record().healthValue, 5);
  // One hit after the reset costs one point, 5 to 4, and the player survives it.
  player->Hurt();
  EXPECT_FALSE(player->isDie);
  EXPECT_EQ(record().healthValue, 4);
}

}  // namespace
}  // namespace dreamweave::testing
