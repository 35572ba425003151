// Timed routines on the fixed-step clock: timing, stop by handle, restart, and deactivation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"

namespace ombrix {
namespace {
using ::testing::ElementsAre;

// Runs coroutines on a component and records the frame numbers at which they resume. With a fixed
// step of 1/60 s, game seconds turn into exact frame counts, so 0.5 s is 30 frames. Routines
// advance only while the engine runs frames, apart from the part before the first wait, which runs
// inside StartRoutine.
class Ticker : public Component {
 public:
  std::vector<std::int64_t> ticks;  // frame numbers at which the routine woke
  Routine Every(double seconds, int times) {
    for (int i = 0; i < times; ++i) {
      co_await WaitForSeconds{seconds};
      ticks.push_back(Time::frameCount());
    }
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  Engine engine{std::make_unique<FixedStepClock>(1.0 / 60)};
  // Declared after `engine`, so the engine exists by the time the object is created.
  Ticker* ticker = GameObject::Create("ticker")->AddComponent<Ticker>();
};

TEST_F(RoutineTest, WaitsGameSecondsOnTheFixedStep) {
  ticker->StartRoutine(ticker->Every(0.5, 3));
  engine.RunFrames(120);
  EXPECT_THAT(ticker->ticks, ElementsAre(30, 60, 90));
}

TEST_F(RoutineTest, StartsOnABehaviourWithoutUpdateAfterFramesThatHadNothingForIt) {
  engine.RunFrames(10);
  ticker->StartRoutine(ticker->Every(0.5, 2));
  engine.RunFrames(60);
  // The wait counts from the frame in which the routine was started: 10 + 30 = 40, then 70.
  EXPECT_THAT(ticker->ticks, ElementsAre(40, 70));
}

TEST_F(RoutineTest, StopByHandleAndRestart) {
  auto first = ticker->StartRoutine(ticker->Every(0.5, 10));
  engine.RunFrames(40);
  ticker->StopRoutine(first);
  auto second = ticker->StartRoutine(ticker->Every(0.5, 10));  // restarts the countdown from now
  EXPECT_NE(first.id, second.id);
  engine.RunFrames(40);
  // The first routine ticks at 30 and is stopped at 40, before its next tick at 60. The second
  // starts at 40 and ticks at 70.
  EXPECT_THAT(ticker->ticks, ElementsAre(30, 70));
}

TEST_F(RoutineTest, DeactivationStopsAndInactiveObjectsCannotStart) {
  ticker->StartRoutine(ticker->Every(0.5, 10));
  engine.RunFrames(35);
  ticker->gameObject()->SetActive(false);
  engine.RunFrames(60);
  ticker->gameObject()->SetActive(true);
  engine.RunFrames(60);
  // Activating the object again does not resume the routine; the 60 frames that follow add no
  // tick.
  EXPECT_THAT(ticker->ticks, ElementsAre(30));
  ticker->gameObject()->SetActive(false);
  EXPECT_FALSE(ticker->StartRoutine(ticker->Every(0.1, 1)));
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceAndNextFrameWaitsOneFrame) {
  std::vector<std::int64_t> marks;
  // The coroutine reaches `marks` through this closure object, so `body` has to stay alive until
  // the routine has finished.
  auto body = [&]() -> Routine {
    marks.push_back(Time::frameCount());
    co_await NextFrame{};
    marks.push_back(Time::frameCount());
    // A wait of zero seconds still gives up the current frame, hence the third mark in frame 3.
    co_await WaitForSeconds{0};
    marks.push_back(Time::frameCount());
  };
  engine.Step();
  ticker->StartRoutine(body());
  EXPECT_THAT(marks, ElementsAre(1));
  engine.RunFrames(3);
  EXPECT_THAT(marks, ElementsAre(1, 2, 3));
}

TEST(FixedStepClockTest, TwoSecondsAreOneHundredTwentyFrames) {
  Engine engine{std::make_unique<FixedStepClock>(1.0 / 60)};
  EXPECT_EQ(engine.RunSeconds(2.0), 120);
  EXPECT_EQ(Time::frameCount(), 120);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60);
  EXPECT_NEAR(Time::timeAsDouble(), 2.0, 1e-9);
}

}  // namespace
}  // namespace ombrix
