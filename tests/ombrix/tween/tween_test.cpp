// Tweens on the fixed-step clock: easing, sequence timelines (append, interval, join, insert),
// completion, killing, and targets that disappear.
#include "ombrix/tween/tween.h"

#include <gtest/gtest.h>

#include "ombrix/core/engine.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/rect_transform.h"

namespace ombrix {
namespace {

// Steps an engine of its own by a fixed 1/60 s per frame, so a time in seconds is a known number
// of frames (0.6 s is 36) and values can be checked at exact points of a curve.
class TweenTest : public ::testing::Test {
 protected:
  Engine engine{std::make_unique<FixedStepClock>(1.0 / 60)};
};

TEST(EaseTest, CurvesMeetTheirEndsAndShapes) {
  struct Case {
    Ease ease;
    // OutQuad at 2 tells limiting from plain arithmetic: t * (2 - t) would fall back to 0 there,
    // while a time past the end must hold the final 1.
    float at, expected;
  } cases[] = {{Ease::Linear, 0.25f, 0.25f}, {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
               {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::OutQuad, 1.f, 1.f},
               {Ease::OutQuad, 0.f, 0.f},   {Ease::OutQuad, 2.f, 1.f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(EaseValue(c.ease, c.at), c.expected) << int(c.ease) << " " << c.at;
}

TEST_F(TweenTest, RiseStandAndFadeSequenceRunsOnItsTimelineAndCompletesOnce) {
  auto* number = GameObject::Create("Number");
  auto* group = number->AddComponent<CanvasGroup>();
  int completions = 0;
  auto sequence = Tweens::NewSequence();
  sequence->Append(Tweens::LocalMove(number, {12, 40, 0}, 1.2f, Vector3{}));
  sequence->AppendInterval(0.6f);
  // Join starts the fade where the last item, the interval, starts: at 1.2 s, not after it. Both
  // end at 1.8 s, which is why the duration is not 2.4.
  sequence->Join(Tweens::Fade(group, 0, 0.6f));
  sequence->OnComplete([&] { ++completions; });
  EXPECT_FLOAT_EQ(sequence->Duration(), 1.8f);

  engine.RunSeconds(0.6);  // half the rise: OutQuad is at 0.75
  EXPECT_NEAR(number->transform().localPosition.y, 30, 1e-3);
  EXPECT_NEAR(number->transform().localPosition.x, 9, 1e-3);
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  engine.RunSeconds(0.9);  // 1.5 s: risen, half way through the fade
  EXPECT_EQ(number->transform().localPosition, (Vector3{12, 40, 0}));
  EXPECT_NEAR(group->alpha(), 0.25f, 1e-3);  // the default ease, OutQuad, is three quarters there
  // Seventeen frames, ending one short of 1.8 s, so that the single step below is the one that
  // completes the sequence.
  engine.RunSeconds(0.3 - 1.0 / 60);
  EXPECT_EQ(completions, 0);
  EXPECT_GT(group->alpha(), 0);
  engine.Step();  // 1.8 s
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  // Running on past the end shows that the callback does not fire again and that nothing stays
  // active.
  engine.RunSeconds(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, InsertPlacesAtAbsoluteTimeAndJoinAtTheLastItemsStart) {
  float a = 0, b = 0, c = 0;
  auto sequence = Tweens::NewSequence();
  sequence->Append(Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1, 1.0f));
  sequence->Append(Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1, 1.0f));
  sequence->Join(Tweens::To([&] { return c; }, [&](float v) { c = v; }, 1, 0.5f));
  float d = 0;
  // SetEase returns the tween by reference, so shared_from_this gets back the shared pointer that
  // Insert takes. The tween runs from 0.25 to 0.5 s, inside the two appended seconds, and leaves
  // the duration at 2.
  sequence->Insert(0.25f, Tweens::To([&] { return d; }, [&](float v) { d = v; }, 1, 0.25f)->SetEase(Ease::Linear).shared_from_this());
  EXPECT_FLOAT_EQ(sequence->Duration(), 2);
  engine.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(d, 1);
  EXPECT_FLOAT_EQ(b, 0);
  EXPECT_FLOAT_EQ(c, 0);
  engine.RunSeconds(1.0);  // 1.5 s: b halfway, c (joined at 1 s, 0.5 s long) done
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(c, 1);
  EXPECT_NEAR(b, 0.75f, 1e-3);
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
  float x = 0, y = 0;
  bool xDone = false, yDone = false;
  auto tx = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 10, 1.0f);
  tx->SetEase(Ease::Linear).OnComplete([&] { xDone = true; });
  auto ty = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 10, 1.0f);
  ty->OnComplete([&] { yDone = true; });
  engine.RunSeconds(0.5);
  tx->Kill();
  // At 0.5 s the default OutQuad has y at 7.5, so the 10 expected below can only come from the
  // jump to the end.
  ty->Kill(true);
  engine.RunSeconds(1);
  EXPECT_NEAR(x, 5, 1e-3);
  EXPECT_FALSE(xDone);
  EXPECT_FLOAT_EQ(y, 10);
  EXPECT_TRUE(yDone);
  EXPECT_FALSE(tx->IsActive());
}

TEST_F(TweenTest, TweenOfADestroyedObjectStopsSilentlyAndMovesRectTransformsByLocalPosition) {
  auto* parent = CreateUiObject("Parent", nullptr);
  auto* gone = CreateUiObject("Gone", parent);
  bool done = false;
  Tweens::LocalMove(gone, {100, 0, 0}, 1.0f)->OnComplete([&] { done = true; });
  auto* stays = CreateUiObject("Stays", parent);
  // The returned pointer is dropped here, yet the tween keeps running.
  Tweens::LocalMove(stays, {0, 50, 0}, 0.5f, Vector3{})->SetEase(Ease::Linear);
  engine.RunSeconds(0.25);
  EXPECT_NEAR(stays->GetComponent<RectTransform>()->localPosition().y, 25, 1e-3);
  Destroy(gone);
  // Takes the clock to 1.25 s, past the first move's end, where its callback would have fired had
  // it outlived its object.
  engine.RunSeconds(1);
  EXPECT_FALSE(done);
  EXPECT_NEAR(stays->GetComponent<RectTransform>()->anchoredPosition().y, 50, 1e-3);
}

}  // namespace
}  // namespace ombrix
