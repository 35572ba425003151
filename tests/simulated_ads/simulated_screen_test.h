// The simulated advertising library on the reference screen, for tests of what it draws: the layer
// initialised over it, 1 s adverts that stay until closed, the library's clock on the engine's and an
// event system for the pointer path. A test adds what it draws (the overlay, the store page, an app).
#pragma once
#include <memory>
#include <string>

#include "ombrix/core/game_object.h"
#include "ombrix/core/screen.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/ui_builders.h"
#include "velmora/velmora.h"
#include "velmora_android_test_support.h"

namespace velmora::testing {

class SimulatedScreenTest : public AndroidTest {
 protected:
  void SetUp() override {
    AndroidTest::SetUp();
    ombrix::Screen::SetSize(1080, 1920);
    VelmoraAdSdk::Init(VelmoraAdConfig::Builder().WithMediaId(5001).WithMediaKey(std::string(64, 'k')).Build());
    Settle();
    SimControl::SetCloseAtEnd(false);
    SimControl::SetAdDurationMillis(1000);
    stage_ = SimControl::FollowEngineClock(TestEngine());
    ombrix::GameObject::Create("EventSystem")->AddComponent<ombrix::EventSystem>();
  }
  void TearDown() override {
    TestEngine().RemoveStage(stage_);
    AndroidTest::TearDown();
    ombrix::StringTable::Reset();
  }
  void Frames(int n) { TestEngine().RunFrames(n); }
  // The named object's rectangle on the screen, in pixels.
  static ombrix::Rect OnScreen(const std::string& name) {
    ombrix::GameObject* object = ombrix::GameObject::Find(name);
    EXPECT_TRUE(object) << name;
    return object ? ombrix::ScreenRectOf(object).value_or(ombrix::Rect{}) : ombrix::Rect{};
  }

  std::unique_ptr<VelmoraAdNative> native_ = VelmoraAdNative::Create();

 private:
  int stage_ = 0;
};

}  // namespace velmora::testing
