// What the player is told on screen, in the game scene as it ships: each result's message on the toast
// (or the ornament tip) and what triggers it, the controls that cannot act shown disabled yet still
// answering a press with the reason, the numbers a decision needs, the first-minute hint, and the page
// of a start-up stopped by a missing or broken table.
#include <gmock/gmock.h>

#include <functional>
#include <set>

#include "game/data/atomic_file.h"
#include "game/managers/save_manager.h"
#include "game/ui/first_minute_hint.h"
#include "game/ui/panels/dream_ornament_panel.h"
#include "game/ui/panels/toast_label.h"
#include "game/ui/ui_kit.h"
#include "game/ui/ui_manager.h"
#include "ombrix/core/application.h"
#include "ombrix/core/input.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/selectable.h"
#include "scenes/game_scene_world.h"

namespace dreamweave::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class FeedbackTest : public GameSceneWorld {
 public:
  // A tap on the open battle, held long enough for the attack to land.
  void TapBattle() {
    ombrix::Input::QueuePointerDown({540, 1100});
    Frames(1);
    ombrix::Input::QueuePointerUp({540, 1100});
    Frames(20);
  }
  std::vector<std::string> Toasts() {
    return ToastLabel::Current() ? ToastLabel::Current()->messages() : std::vector<std::string>{};
  }
  ombrix::Text* LabelOf(const std::string& name) {
    auto* object = ombrix::GameObject::Find(name);
    return object ? object->GetComponent<ombrix::Text>() : nullptr;
  }
  std::string TextOf(const std::string& name) { return LabelOf(name) ? LabelOf(name)->text() : "<none>"; }
  ombrix::Button* ButtonOf(const std::string& name) {
    auto* object = ombrix::GameObject::Find(name);
    return object ? object->GetComponent<ombrix::Button>() : nullptr;
  }
  void Seconds(double s) { engine->RunSeconds(s); }
};

// A game under way: level 1 at stage 1 with the enemy one hit from death, its day checked, seen just now.
SaveData OneHitFromAKill(std::int64_t now) {
  SaveData r = PlayedRecord(now);
  r.enemyHp = 25;
  return r;
}

TEST_F(FeedbackTest, EachResultTellsThePlayerOnTheToast) {
  const std::int64_t now = Now();
  struct Case {
    const char* what;
    std::function<void(SaveData&)> prepare;
    std::function<void(FeedbackTest&)> act;
    std::vector<std::string> toasts;
  } cases[] = {
      {"a kill that levels up", [](SaveData& r) { r.exp = 11; }, [](FeedbackTest& t) { t.TapBattle(); },
       {"升级了！当前等级：2"}},
      {"a kill worth two levels", [](SaveData& r) { r.exp = 45; }, [](FeedbackTest& t) { t.TapBattle(); },
       {"升级了！当前等级：3（连升2级）"}},
      {"a kill without a level up", [](SaveData&) {}, [](FeedbackTest& t) { t.TapBattle(); }, {}},
      {"a dream weave", [](SaveData& r) { r.lv = 50; r.dreamCoin = 5; },
       [](FeedbackTest& t) {
         t.Click("DreamWeaveButton");
         t.Click("DreamWeaveStartButton");
         t.Click("DreamWeaveConfirmButton");
       },
       {"织梦完成！获得梦币 10（共 15）\n等级、阶段与死亡次数已重置"}},
      {"an offline claim", [now](SaveData& r) { r.lastOfflineTimeStamp = now - 7200; r.enemyLevel = 5; },
       [](FeedbackTest& t) { t.Click("OfflineClaimButton"); },
       {"离线收益：离开2小时，获得经验 112", "升级了！当前等级：4（连升3级）"}},
      {"a doubled offline claim", [now](SaveData& r) { r.lastOfflineTimeStamp = now - 3 * 3600 - 300; r.enemyLevel = 5; },
       [](FeedbackTest& t) {
         t.Click("OfflineDoubleButton");
         t.Reward(2, true);
       },
       {"双倍离线收益：离开3小时5分钟，获得经验 344", "升级了！当前等级：6（连升5级）"}},
      {"the dream weave pressed below level 50", [](SaveData& r) { r.lv = 12; },
       [](FeedbackTest& t) {
         t.Click("DreamWeaveButton");
         t.Click("DreamWeaveStartButton");
       },
       {"等级达到50级才可织梦（当前等级：12）"}},
      {"the pray button pressed at 0 left", [](SaveData& r) { r.prayAdTodayCount = 10; },
       [](FeedbackTest& t) {
         t.Click("PrayButton");
         t.Click("QiyuanPrayButton");
       },
       {"今日契约次数已用完，明天再来吧"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveData r = OneHitFromAKill(now);
    c.prepare(r);
    BootGame(r);
    c.act(*this);
    EXPECT_EQ(Toasts(), c.toasts);
    RestartApp();
  }
}

TEST_F(FeedbackTest, TheToastStacksAFewMessagesAndClearsEachAfterItsTime) {
  BootGame(PlayedRecord(Now()));
  ToastLabel* toast = ToastLabel::Current();
  ASSERT_TRUE(toast);
  toast->Show("一");
  Seconds(1);
  toast->Show("二");
  toast->Show("二");  // the same again only restarts its time
  toast->Show("三");
  toast->Show("🎉四");
  toast->Show("🎉");  // nothing left to show
  EXPECT_THAT(toast->messages(), ElementsAre("二", "三", "四"));
  EXPECT_EQ(TextOf("ToastText"), "二\n三\n四");
  Seconds(2.1);
  EXPECT_THAT(toast->messages(), IsEmpty());
  EXPECT_FALSE(Shown("ToastFace"));
}

TEST_F(FeedbackTest, ANoticeStaysWhileProgressCannotBeSavedAndTheToastSaysWhenItIsAgain) {
  BootGame(PlayedRecord(Now()));
  Frames(1);
  EXPECT_FALSE(Shown("SaveProblemFace"));
  const fs::path obstacle = TemporaryPathFor(SavePath());
  SaveManager::Inst()->Flush();     // no write under way
  fs::create_directory(obstacle);  // every write of the file fails
  SaveManager::Inst()->Save();
  SaveManager::Inst()->Flush();
  Frames(1);
  ASSERT_TRUE(Shown("SaveProblemFace"));
  EXPECT_EQ(TextOf("SaveProblemText"), "写入存档失败，进度暂时无法保存\n游戏会自动重试");
  Seconds(3);  // it stays
  EXPECT_TRUE(Shown("SaveProblemFace"));
  fs::remove(obstacle);
  SaveManager::Inst()->Save();
  SaveManager::Inst()->Flush();
  Frames(1);
  EXPECT_FALSE(Shown("SaveProblemFace"));
  EXPECT_THAT(Toasts(), ElementsAre("存档已恢复正常，进度已保存"));
}

// The notice is written in the language of the moment: a change of language while saves fail relabels
// it, and the toast of the recovery is in the new language.
TEST_F(FeedbackTest, TheSaveProblemNoticeFollowsALanguageChangeWhileItIsShown) {
  BootGame(PlayedRecord(Now()));
  const fs::path obstacle = TemporaryPathFor(SavePath());
  SaveManager::Inst()->Flush();
  fs::create_directory(obstacle);
  SaveManager::Inst()->Save();
  SaveManager::Inst()->Flush();
  Frames(1);
  ASSERT_EQ(TextOf("SaveProblemText"), "写入存档失败，进度暂时无法保存\n游戏会自动重试");
  ASSERT_TRUE(ombrix::StringTable::SetLanguage("en"));
  Frames(1);
  EXPECT_EQ(TextOf("SaveProblemText"), "Couldn't write the save; progress isn't saved for now\nThe game will keep retrying");
  EXPECT_THAT(Toasts(), IsEmpty());  // still failing: nothing to announce
  fs::remove(obstacle);
  SaveManager::Inst()->Save();
  SaveManager::Inst()->Flush();
  Frames(1);
  EXPECT_FALSE(Shown("SaveProblemFace"));
  EXPECT_THAT(Toasts(), ElementsAre("Saving works again; progress saved"));
  ombrix::StringTable::Reset();
}

TEST_F(FeedbackTest, ControlsThatCannotActAreGreyAndAPressOnlyTellsWhy) {
  SaveData r = PlayedRecord(Now());
  r.lv = 49;
  r.prayAdTodayCount = 10;
  r.dreamCoin = 0;
  BootGame(r);

  Click("PrayButton");
  ombrix::Button* pray = ButtonOf("QiyuanPrayButton");
  ASSERT_TRUE(pray);
  EXPECT_FALSE(pray->interactable());
  EXPECT_EQ(pray->currentState(), ombrix::Selectable::State::Disabled);
  TakeLog();
  Click("QiyuanPrayButton");
  EXPECT_TRUE(Shown("QiyuanPanel"));  // nothing shown, the panel stays
  EXPECT_TRUE(velmora.fake->ShowCalls().empty());
  EXPECT_TRUE(Logged(TakeLog(), "今日契约次数用完"));
  Click("QiyuanCloseButton");

  Click("DreamWeaveButton");
  EXPECT_FALSE(ButtonOf("DreamWeaveStartButton")->interactable());
  Click("DreamWeaveStartButton");
  EXPECT_FALSE(Shown("DreamWeaveConfirmPopup"));
  EXPECT_EQ(record().lv, 49);
  EXPECT_EQ(record().dreamWeaveCount, 0);
  record().lv = 50;  // reached while the screen was open: the grey button looks again and acts
  Click("DreamWeaveStartButton");
  EXPECT_TRUE(Shown("DreamWeaveConfirmPopup"));
  EXPECT_TRUE(ButtonOf("DreamWeaveStartButton")->interactable());
  record().lv = 49;
  Click("DreamWeaveCancelButton");
  Click("DreamWeaveCloseButton");

  Click("DreamOrnamentButton");
  for (const char* name : {"AtkUpgradeButton", "SelfDmgUpgradeButton", "CritUpgradeButton"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ButtonOf(name)->interactable());
    Click(name);
    EXPECT_EQ(TextOf("DreamOrnamentTip"), "梦币不足！");
  }
  EXPECT_EQ(FileRecord().ornamentAtkLv, 0);
  EXPECT_EQ(FileRecord().dreamCoin, 0);

  // A disabled button inside an inactive panel stays silent: nothing refuses a press it cannot get.
  Click("DreamOrnamentCloseButton");
  pray->onRefusedClick.AddListener([] { ADD_FAILURE() << "an inactive button answered"; });
  EXPECT_FALSE(pray->Press());
}

TEST_F(FeedbackTest, AFailedOrnamentUpgradeSaysHowManyLevelsWereLostInRed) {
  SaveData r = PlayedRecord(Now());
  r.ornamentCritLv = 30;
  r.dreamCoin = 200;
  BootGame(r);
  Click("DreamOrnamentButton");
  EXPECT_EQ(TextOf("CritRisk"), "成功率70%，失败降5~10级");
  for (int i = 0; i < 100 && record().ornamentCritLv >= 30; ++i) {
    const std::int32_t before = record().ornamentCritLv;
    Click("CritUpgradeButton");
    if (record().ornamentCritLv < before) {
      EXPECT_EQ(TextOf("DreamOrnamentTip"), FormatText("强化失败！等级下降{0}级", before - record().ornamentCritLv));
      EXPECT_EQ(LabelOf("DreamOrnamentTip")->color(), ui_kit::kRed);
    }
  }
  ASSERT_LT(record().ornamentCritLv, 30) << "no failure in 100 attempts";
}

TEST_F(FeedbackTest, TheNumbersADecisionNeedsAreOnScreen) {
  const std::int64_t now = Now();
  SaveData r = PlayedRecord(now - 30 * 3600);  // away longer than the 8 hours that earn
  r.lv = 10;
  r.exp = 182;  // of 379 to leave level 10
  r.ornamentAtkLv = 19;
  r.ornamentSelfDmgLv = 20;
  r.ornamentCritLv = 100;
  r.dreamCoin = 3;
  BootGame(r);
  EXPECT_EQ(TextOf("ExpBarText"), "经验 182 / 379");
  EXPECT_EQ(TextOf("OfflineAwayText"), "你离开了1天6小时");
  EXPECT_EQ(TextOf("OfflineInfo"), "离线收益最多计算8小时");
  EXPECT_EQ(TextOf("RuleHint"), "每次攻击消耗1点生命，阵亡后攻击和生命上限各+1");
  Click("OfflineCloseButton");
  Click("DreamOrnamentButton");
  EXPECT_EQ(TextOf("DreamOrnamentCost"), "每次强化消耗1梦币");
  EXPECT_EQ(TextOf("AtkRisk"), "必定成功（20级起有风险）");
  EXPECT_EQ(TextOf("SelfDmgRisk"), "成功率70%，失败降5~10级");
  EXPECT_EQ(TextOf("CritRisk"), "已达到最高等级");
}

TEST_F(FeedbackTest, TheExperienceBarReadsShortNumbersAndTheTopLevel) {
  SaveData r = PlayedRecord(Now());
  r.lv = 40;
  r.exp = 582;
  BootGame(r);
  EXPECT_EQ(TextOf("ExpBarText"), "经验 582 / 3.04K");
  record().lv = 100;
  record().exp = 1500;
  UIManager::instance->UpdateExp();
  EXPECT_EQ(TextOf("ExpBarText"), "经验 1.50K（已满级）");
}

TEST_F(FeedbackTest, AFirstRunShowsTheHintUntilTheFirstAttackLands) {
  BootGame(std::nullopt);
  EXPECT_TRUE(Shown("FirstMinuteHint"));
  EXPECT_EQ(TextOf("FirstMinuteHintText"), "点击屏幕攻击");
  Seconds(30);
  EXPECT_TRUE(Shown("FirstMinuteHint"));
  TapBattle();
  EXPECT_FALSE(Shown("FirstMinuteHint"));
  RestartApp();

  BootGame(std::nullopt);  // the same save, played: no hint again
  Frames(2);
  EXPECT_FALSE(Shown("FirstMinuteHint"));
}

// The hint pulses between 60 % and full opacity through a score of steps, so that most frames of the
// pulse change nothing on screen.
TEST_F(FeedbackTest, TheHintPulsesInStepsThatMostFramesDoNotReach) {
  BootGame(std::nullopt);
  auto* group = ombrix::GameObject::Find("FirstMinuteHint")->GetComponent<ombrix::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  std::set<float> levels;
  int changes = 0;
  float last = group->alpha();
  for (int frame = 0; frame < 120; ++frame) {  // two seconds: more than one swing
    Frames(1);
    levels.insert(group->alpha());
    changes += group->alpha() != last ? 1 : 0;
    last = group->alpha();
  }
  EXPECT_NEAR(*levels.begin(), 0.6f, 1e-5f);
  EXPECT_NEAR(*levels.rbegin(), 1.0f, 1e-5f);
  EXPECT_GE(levels.size(), 20u);
  EXPECT_LT(changes, 120 * 2 / 3);
}

TEST_F(FeedbackTest, AMissingOrBrokenTableStopsTheStartOnAnErrorPage) {
  struct {
    const char* what;
    const char* stageTable;  // null: no file
    const char* expected;
  } cases[] = {
      {"missing", nullptr, "ConfigJson/StageHP.json（缺失）"},
      {"broken", "{\"stageList\":[", "ConfigJson/StageHP.json（已损坏）\n不是有效的JSON"},
      {"empty", "{\"stageList\": []}", "ConfigJson/StageHP.json（已损坏）\nstageList 缺少 stage 为 1 的行"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteResources();
    const fs::path table = resources->path() / "ConfigJson" / "StageHP.json";
    if (c.stageTable) WriteText(table, c.stageTable);
    else fs::remove(table);
    ombrix::Screen::SetSize(1080, 1920);
    RegisterGameScene();
    ASSERT_TRUE(engine->Start(kGameSceneName));
    Frames(1);
    EXPECT_TRUE(Shown("StartupErrorCard"));
    EXPECT_EQ(TextOf("StartupErrorTables"), c.expected);
    // The page covers the battle and the feature row: a tap there reaches nothing of the game.
    EXPECT_EQ(ombrix::EventSystem::RaycastAll({540, 120}).front()->gameObject()->name(), "StartupErrorPage");
    EXPECT_FALSE(fs::exists(SavePath()));
    Click("StartupQuitButton");
    EXPECT_TRUE(ombrix::Application::isQuitRequested());
    RestartApp();
  }
}

// In English the page names the tables and says what is wrong with them in English words.
TEST_F(FeedbackTest, TheErrorPageNamesTheTablesInEnglish) {
  struct {
    const char* what;
    const char* stageTable;  // null: no file
    const char* expected;
  } cases[] = {
      {"missing", nullptr, "ConfigJson/StageHP.json (missing)"},
      {"broken", "{\"stageList\":[", "ConfigJson/StageHP.json (damaged)\nnot valid JSON"},
      {"empty", "{\"stageList\": []}", "ConfigJson/StageHP.json (damaged)\nstageList has no row with stage 1"},
      {"bad row", "{\"stageList\": [7]}", "ConfigJson/StageHP.json (damaged)\nstageList[0] should be an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteResources();
    ASSERT_TRUE(ombrix::StringTable::SetLanguage("en"));
    const fs::path table = resources->path() / "ConfigJson" / "StageHP.json";
    if (c.stageTable) WriteText(table, c.stageTable);
    else fs::remove(table);
    RegisterGameScene();
    ASSERT_TRUE(engine->Start(kGameSceneName));
    Frames(1);
    ASSERT_TRUE(Shown("StartupErrorCard"));
    EXPECT_EQ(TextOf("StartupErrorTables"), c.expected);
    EXPECT_EQ(TextOf("StartupErrorTitle"), "The game can't start");
    EXPECT_EQ(TextOf("StartupQuitButtonLabel"), "Quit Game");
    for (const char* label : {"StartupErrorTitle", "StartupErrorBody", "StartupErrorTables", "StartupErrorAdvice"})
      EXPECT_FALSE(LabelOf(label)->Overflows()) << label;
    // The log keeps its Chinese lines.
    EXPECT_THAT(sink->Messages(ombrix::LogLevel::Error), Contains(StartsWith("ConfigManager：")));
    RestartApp();
    ombrix::StringTable::Reset();
  }
}

}  // namespace
}  // namespace dreamweave::testing
