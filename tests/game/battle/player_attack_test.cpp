// Player combat on the fixed 1/60 s step: when attacks start, what a hit deals, death and revive, the
// pray buff's countdown and label, and the health loaded at start-up.
#include "game/battle/player_attack.h"

#include <cmath>
#include <limits>

#include "battle_world.h"
#include "ombrix/core/input.h"
#include "ombrix/core/wall_clock.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"

namespace dreamweave::testing {
namespace {

// Today's local date as the record stores the day of its pray adverts.
std::int32_t TodayNumber() {
  const auto today = ombrix::WallClock::LocalNow();
  return today.year * 10000 + today.month * 100 + today.day;
}

// Frames from one attack to the next: the first frame whose cooldown, counted down by the frame step
// in single precision, is at or below 0.
int CooldownFrames(float cooldown) {
  const float dt = static_cast<float>(1.0 / 60.0);
  int frames = 0;
  float left = cooldown;
  do {
    left -= dt;
    ++frames;
  } while (left > 0);
  return frames;
}

// Frames from the trigger's frame to the impact's: the motion advances by the step from the trigger's
// own frame on.
int ImpactDelay() {
  const float dt = static_cast<float>(1.0 / 60.0);
  float t = 0;
  int n = 0;
  do {
    t += dt;
    ++n;
  } while (t < kImpactTime);
  return n - 1;
}

class PlayerAttackTest : public BattleWorld {
 protected:
  // A sturdy player against an enemy that does not die, so that only the attack rhythm shows.
  void BootSturdy(SaveData r = NewRecord(1'000'000'000)) {
    r.maxHp = 100000;
    r.healthValue = 100000;
    stages[0].hp = 1'000'000'000;
    savedRecord = r;
    Boot();
  }
  std::int64_t LastDamage(std::int64_t before) const { return before - save->saveData().enemyHp; }
};

TEST_F(PlayerAttackTest, AFreshComponentAttacksInItsFirstFrameOnAutomaticOrOnATap) {
  for (bool automatic : {true, false}) {
    SCOPED_TRACE(automatic);
    Restart();
    hitFrames.clear();
    autoAttack = automatic;
    BootSturdy();
    const std::int64_t first = ombrix::Time::frameCount() + 1;
    if (!automatic) ombrix::Input::QueuePointerDown({500, 900});
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Attack");
    Frames(ImpactDelay() + 1);
    ASSERT_EQ(hitFrames.size(), 1u);
    EXPECT_EQ(hitFrames[0], first + ImpactDelay());
  }
}

TEST_F(PlayerAttackTest, AutomaticAttacksStartEveryCooldownOfFrameTime) {
  autoAttack = true;
  BootSturdy();
  Frames(5 * 60);
  ASSERT_GE(hitFrames.size(), 9u);
  for (std::size_t i = 1; i < hitFrames.size(); ++i) EXPECT_EQ(hitFrames[i] - hitFrames[i - 1], CooldownFrames(0.5f)) << i;
}

// A press on a control is the control's, even when the control hides itself (and with it everything
// under the pointer) before the combat's update runs in the same frame; a press beside it attacks.
TEST_F(PlayerAttackTest, APressTakenByTheInterfaceIsNotABattleTap) {
  BootSturdy();
  auto* canvas = ombrix::CreateUiObject("Canvas", nullptr);
  canvas->AddComponent<ombrix::Canvas>();
  canvas->AddComponent<ombrix::GraphicRaycaster>();
  ombrix::GameObject::Create("EventSystem")->AddComponent<ombrix::EventSystem>();
  auto* close = ombrix::CreateUiObject("CloseButton", canvas);
  auto* rect = close->GetComponent<ombrix::RectTransform>();
  rect->set_anchorMin({0, 0});
  rect->set_anchorMax({0, 0});
  rect->set_pivot({0, 0});
  rect->set_anchoredPosition({400, 1700});
  rect->set_sizeDelta({200, 200});
  close->AddComponent<ombrix::Image>();
  auto* button = close->AddComponent<ombrix::Button>();
  button->onClick.AddListener([close] { close->SetActive(false); });
  Frames(1);

  ombrix::Input::QueuePointerDown({500, 1800});
  ombrix::Input::QueuePointerUp({500, 1800});
  Frames(30);
  EXPECT_FALSE(close->activeSelf());
  EXPECT_TRUE(hitFrames.empty());

  ombrix::Input::QueuePointerDown({500, 1800});  // where the button was: the open battle now
  Frames(30);
  EXPECT_EQ(hitFrames.size(), 1u);
}

TEST_F(PlayerAttackTest, CriticalHitsFollowTheCritLevel) {
  struct {
    std::int32_t critLv, atkLv, dieCount;
    std::int64_t normal;
    bool alwaysCrit;
  } cases[] = {
      {0, 0, 0, 25, false},    // never
      {100, 0, 0, 25, true},   // always (a roll of exactly 1 is the one miss, too rare to see here)
      {0, 10, 0, 30, false},   // attack ornament +20 %
      {0, 3, 75, 105, false},  // base 100 at level 3: the single-precision product is just below 106
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.critLv * 1000 + c.atkLv);
    Restart();
    ombrix::Random::InitState(12345);
    SaveData r = NewRecord(1'000'000'000);
    r.ornamentCritLv = c.critLv;
    r.ornamentAtkLv = c.atkLv;
    r.dieCount = c.dieCount;
    BootSturdy(r);
    EXPECT_EQ(player->GetCurrentAtk(), c.normal);
    for (int i = 0; i < 40; ++i) {
      const std::int64_t before = record().enemyHp;
      player->OnHitEvent();
      EXPECT_EQ(LastDamage(before), c.alwaysCrit ? 2 * c.normal : c.normal);
    }
  }
}

TEST_F(PlayerAttackTest, AttackIsTheSinglePrecisionProductTruncatedTowardZero) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  // The rows with a comment lie within a rounding of a whole number: fusing the ornament's factor
  // level * 0.02 + 1 into one multiply-add (-ffp-contract=fast) moves each by one.
  struct {
    std::int64_t attack;
    std::int32_t dieCount, atkLv;
    std::int64_t expected;
  } cases[] = {
      {25, 0, 0, 25},     {25, 0, 10, 30},  {25, 0, -50, 0},
      {25, 0, 30, 39},    // 39.999996; fused 40
      {25, 50, 22, 108},  // 108.000008; fused 107.999992
      {25, 125, 29, 236}, // 236.999985; fused 237
      {kMax, std::numeric_limits<std::int32_t>::max(), 0, kMax},
  };
  BootSturdy();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.attack << "/" << c.dieCount << "/" << c.atkLv);
    record().attackValue = c.attack;
    record().dieCount = c.dieCount;
    record().ornamentAtkLv = c.atkLv;
    EXPECT_EQ(player->GetCurrentAtk(), c.expected);
  }
}

TEST_F(PlayerAttackTest, HalfCritRateCritsSometimesAndDoublesExactly) {
  SaveData r = NewRecord(1'000'000'000);
  r.ornamentCritLv = 50;
  ombrix::Random::InitState(7);
  BootSturdy(r);
  int crits = 0;
  for (int i = 0; i < 200; ++i) {
    const std::int64_t before = record().enemyHp;
    player->OnHitEvent();
    const std::int64_t damage = LastDamage(before);
    ASSERT_TRUE(damage == 25 || damage == 50) << damage;
    crits += damage == 50;
  }
  EXPECT_GT(crits, 60);
  EXPECT_LT(crits, 140);
}

TEST_F(PlayerAttackTest, TheLastHealthDiesAndRevivesAtTheNewMaximumAfterTheCountdown) {
  struct {
    float buff;
    float countdown;
  } cases[] = {{0, 3.0f}, {100, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buff);
    Restart();
    hitFrames.clear();
    SaveData r = NewRecord(1'000'000);
    stages[0].hp = 1'000'000;
    r.healthValue = 1;
    r.prayBuffRemainTime = c.buff;
    r.prayAdLastDate = TodayNumber();  // the day already checked: the start-up keeps the buff
    savedRecord = r;
    autoAttack = true;
    Boot();
    Frames(ImpactDelay() + 1);
    ASSERT_EQ(hitFrames.size(), 1u);
    EXPECT_TRUE(player->isDie);
    EXPECT_EQ(record().healthValue, 0);
    EXPECT_EQ(record().dieCount, 1);
    EXPECT_EQ(FileRecord().dieCount, 1);
    EXPECT_FALSE(body->activeSelf());
    // Revive in the first frame whose countdown reaches 0.
    Frames(CooldownFrames(c.countdown) - 1);
    EXPECT_TRUE(player->isDie);
    Frames(1);
    EXPECT_FALSE(player->isDie);
    EXPECT_EQ(record().healthValue, 11);
    EXPECT_EQ(player->healthValue, 11);
    EXPECT_TRUE(body->activeSelf());
    EXPECT_EQ(hitFrames.size(), 1u);  // nothing attacked while dead
  }
}

TEST_F(PlayerAttackTest, WhileDeadTapsAndAutomaticAttackDoNothingAndTheLabelIsNotRefreshed) {
  SaveData r = NewRecord(1'000'000);
  stages[0].hp = 1'000'000;
  r.healthValue = 1;
  savedRecord = r;
  autoAttack = true;
  Boot();
  auto* label = ombrix::GameObject::Create("AutoTime")->AddComponent<ombrix::Text>();
  player->autoTime = label;
  Frames(ImpactDelay() + 1);
  ASSERT_TRUE(player->isDie);
  label->set_text("untouched");
  for (int i = 0; i < 80; ++i) {  // 160 frames, short of the 3 s countdown
    ombrix::Input::QueuePointerDown({500, 900});
    Frames(1);
    ombrix::Input::QueuePointerUp({500, 900});
    Frames(1);
  }
  EXPECT_EQ(hitFrames.size(), 1u);
  EXPECT_EQ(label->text(), "untouched");
}

TEST_F(PlayerAttackTest, TheBuffRunningOutInAFrameStopsAutomaticAttackAtOnce) {
  SaveData r = NewRecord(1'000'000'000);
  r.prayBuffRemainTime = 0.01f;  // less than one frame
  r.prayAdLastDate = TodayNumber();  // the day already checked: the start-up keeps the buff
  autoAttack = true;             // also when the scene turned it on
  BootSturdy(r);
  auto* label = ombrix::GameObject::Create("AutoTime")->AddComponent<ombrix::Text>();
  player->autoTime = label;
  Frames(1);
  EXPECT_EQ(record().prayBuffRemainTime, 0.0f);
  EXPECT_EQ(FileRecord().prayBuffRemainTime, 0.0f);
  EXPECT_FALSE(player->autoAttack);
  EXPECT_EQ(label->text(), "自动攻击时间：0秒");
  EXPECT_EQ(player->_currentReviveTime, player->reviveTotalTime);
}

TEST_F(PlayerAttackTest, TheLabelRoundsTheBuffUpAndTheBuffAttacksOnItsOwn) {
  SaveData r = NewRecord(1'000'000'000);
  r.prayBuffRemainTime = 12.3f + static_cast<float>(1.0 / 60.0);  // 12.3 s left after the first frame
  r.prayAdLastDate = TodayNumber();  // the day already checked: the start-up keeps the buff
  BootSturdy(r);
  auto* label = ombrix::GameObject::Create("AutoTime")->AddComponent<ombrix::Text>();
  player->autoTime = label;
  Frames(1);
  EXPECT_EQ(label->text(), "自动攻击时间：13秒");
  EXPECT_TRUE(player->autoAttack);
  EXPECT_EQ(player->_currentReviveTime, 1.0f);
}

// The label follows the countdown second by second, and a text written over it is replaced on the next
// living frame, as when it was formatted every frame.
TEST_F(PlayerAttackTest, TheLabelCountsTheBuffDownAndIsRestoredWhenOverwritten) {
  SaveData r = NewRecord(1'000'000'000);
  r.prayBuffRemainTime = 2.0f + static_cast<float>(10.0 / 60.0);
  r.prayAdLastDate = TodayNumber();
  BootSturdy(r);
  auto* label = ombrix::GameObject::Create("AutoTime")->AddComponent<ombrix::Text>();
  player->autoTime = label;
  Frames(1);
  EXPECT_EQ(label->text(), "自动攻击时间：3秒");
  Frames(15);  // 2 s less a frame's rounding left
  EXPECT_EQ(label->text(), "自动攻击时间：2秒");
  label->set_text("overwritten");
  Frames(1);
  EXPECT_EQ(label->text(), "自动攻击时间：2秒");
}

TEST_F(PlayerAttackTest, InitClampsTheLoadedHealthAndWritesTheFile) {
  struct {
    std::int64_t saved;
    std::int32_t selfDmg;
    std::int64_t expected;
  } cases[] = {{10, 50, 5}, {-4, 0, 0}, {7, 0, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    Restart();
    SaveData r = NewRecord();
    r.healthValue = c.saved;
    r.ornamentSelfDmgLv = c.selfDmg;
    savedRecord = r;
    Boot();
    EXPECT_EQ(player->healthValue, c.expected);
    EXPECT_EQ(FileRecord().healthValue, c.expected);
    EXPECT_TRUE(player->isInit);
  }
}

TEST_F(PlayerAttackTest, TheHitEffectGoesToTheSpawnPointWithItsSoundAndLeavesAfterOneSecond) {
  BootSturdy();
  auto* hand = ombrix::GameObject::Create("Hand", body);
  hand->transform().localPosition = {30, 40, 0};
  player->vfxSpawnPoint = hand;
  player->attackVfxPrefab = [](ombrix::GameObject* parent) { return ombrix::GameObject::Create("HitVfx", parent); };
  player->OnHitEvent();
  auto* effect = ombrix::GameObject::Find("HitVfx");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->parent(), body);
  EXPECT_EQ(effect->transform().localPosition, (ombrix::Vector3{30, 40, 0}));
  EXPECT_TRUE(sound->audioBoom->isPlaying());
  Seconds(0.9);
  EXPECT_NE(ombrix::GameObject::Find("HitVfx"), nullptr);
  Seconds(0.2);
  EXPECT_EQ(ombrix::GameObject::Find("HitVfx"), nullptr);
}

}  // namespace
}  // namespace dreamweave::testing
