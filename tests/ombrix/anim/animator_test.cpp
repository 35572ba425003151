// The animation controller: trigger consumption, one event per play at its time, the return to the
// default state and the motion's pose, on the fixed-step engine loop.
#include "ombrix/anim/animator.h"

#include <gtest/gtest.h>

#include "ombrix/core/engine.h"

namespace ombrix {
namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : engine(std::make_unique<FixedStepClock>(0.1)) {
    object = GameObject::Create("Hero");
    animator = object->AddComponent<Animator>();
    animator->AddState({"Idle", 1.0f, true, {}, {}});
    AnimationClip attack{"Attack", 0.35f, false, {{0, {0, 0, 0}}, {0.2f, {10, 0, 0}}, {0.35f, {0, 0, 0}}}, {{0.2f, "OnHitEvent"}}};
    animator->AddState(attack);
    animator->AddTriggerTransition("Attack", "Attack");
    animator->BindEvent("OnHitEvent", [this] { hits.push_back(Time::frameCount()); });
  }
  Engine engine;
  GameObject* object;
  Animator* animator;
  std::vector<std::int64_t> hits;
};

TEST_F(AnimatorTest, TriggerPlaysTheMotionOnceAndFiresItsEventAtTheImpactFrame) {
  animator->SetTrigger("Attack");
  engine.Step();  // frame 1: enters Attack at 0, advances to 0.1
  EXPECT_EQ(animator->currentState(), "Attack");
  EXPECT_FALSE(animator->IsTriggerSet("Attack"));
  engine.RunFrames(5);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], 2);  // the frame whose time passes 0.2 s
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_FLOAT_EQ(object->transform().localPosition.x, 0);  // back at rest
}

TEST_F(AnimatorTest, MotionMovesTheObjectFromItsRestAndGivesItBack) {
  object->transform().localPosition = {100, 50, 0};
  animator->SetTrigger("Attack");
  engine.Step();
  EXPECT_NEAR(object->transform().localPosition.x, 105, 1e-4);
  engine.Step();
  EXPECT_NEAR(object->transform().localPosition.x, 110, 1e-4);
  engine.RunFrames(3);
  EXPECT_FLOAT_EQ(object->transform().localPosition.x, 100);
  EXPECT_FLOAT_EQ(object->transform().localPosition.y, 50);
}

TEST_F(AnimatorTest, ATriggerDuringThePlayWaitsSoEveryTriggerGivesOneHit) {
  animator->SetTrigger("Attack");
  engine.Step();
  animator->SetTrigger("Attack");  // set while the attack still runs
  engine.RunFrames(10);
  EXPECT_EQ(hits.size(), 2u);
}

TEST_F(AnimatorTest, DisabledAnimatorStandsStillAndUnboundEventsOnlyWarn) {
  animator->set_enabled(false);
  animator->SetTrigger("Attack");
  engine.RunFrames(5);
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_TRUE(hits.empty());
  animator->set_enabled(true);
  animator->BindEvent("OnHitEvent", nullptr);
  engine.RunFrames(5);
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(animator->currentState(), "Idle");
}

}  // namespace
}  // namespace ombrix
