// The demo scene started in a fresh engine on the fixed-step clock, with the fake native advertising
// side, a local wall clock pinned to 11:04:05 and a memory log to read the demo's lines from.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "demo/velmora_demo_bootstrap.h"
#include "demo/velmora_demo_controller.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/log.h"
#include "ombrix/core/screen.h"
#include "ombrix/core/wall_clock.h"
#include "ombrix/ui/input_field.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/scroll_rect.h"
#include "ombrix/ui/selectable.h"
#include "velmora/testing/velmora_test_support.h"

namespace dreamweave::demo {

class DemoTest : public ::testing::Test {
 protected:
  static constexpr const char* kTime = "[11:04:05] ";

  void SetUp() override {
    ombrix::Screen::SetSize(1080, 1920);
    ombrix::Log::AddSink(sink);
    // 03:04:05 UTC seen from UTC+8.
    ombrix::WallClock::Set(std::make_shared<ombrix::ManualWallClock>(
        ombrix::UtcTime{} + std::chrono::seconds(20454 * 86400LL + 3 * 3600 + 4 * 60 + 5), std::chrono::hours(8)));
    VelmoraDemoBootstrap::Register();
    ASSERT_TRUE(engine.Start(VelmoraDemoBootstrap::DemoSceneName));
    auto* object = ombrix::GameObject::Find("VelmoraDemo");
    ASSERT_NE(object, nullptr);
    demo = object->GetComponent<VelmoraDemoController>();
    ASSERT_NE(demo, nullptr);
  }
  void TearDown() override {
    ombrix::WallClock::Reset();
    ombrix::Log::RemoveSink(sink);
    ombrix::Screen::SetSize(1080, 1920);
  }

  // The demo's lines in the engine's log, without the "[Velmora Demo] [time] " prefix.
  std::vector<std::string> DemoLines() const {
    std::vector<std::string> lines;
    const std::string prefix = std::string("[Velmora Demo] ") + kTime;
    for (const auto& line : sink->Messages(ombrix::LogLevel::Info))
      if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
    return lines;
  }
  std::string LastLine() const {
    auto lines = DemoLines();
    return lines.empty() ? std::string() : lines.back();
  }
  bool Logged(const std::string& message) const {
    for (const auto& line : DemoLines())
      if (line == message) return true;
    return false;
  }
  void Initialise() {
    demo->InitializeSdk();
    engine.Step();
    ASSERT_TRUE(velmora::VelmoraAdSdk::IsInitialized());
  }

  ombrix::Engine engine{std::make_unique<ombrix::FixedStepClock>(1.0 / 60)};
  velmora::testing::VelmoraTestScope velmora;
  std::shared_ptr<ombrix::MemorySink> sink = std::make_shared<ombrix::MemorySink>();
  VelmoraDemoController* demo = nullptr;
};

}  // namespace dreamweave::demo
