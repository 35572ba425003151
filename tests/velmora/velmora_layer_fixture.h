// A running engine with the fake bridge installed and the layer reset, for the layer's tests; plus a
// memory log sink to assert exact lines.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/core/scene_manager.h"
#include "velmora/testing/velmora_fake_platform_bridge.h"
#include "velmora/testing/velmora_test_support.h"

namespace velmora {

class VelmoraLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ombrix::Log::AddSink(sink);
    ombrix::SceneManager::Register("VelmoraTestScene", [] {});
    StartFreshEngine();
  }
  void TearDown() override {
    testing::ResetVelmoraForTesting();
    engine.reset();
    ombrix::Log::RemoveSink(sink);
  }
  // The layer back at its process start, under a new engine (started unless the fixture says not).
  void StartFreshEngine() {
    testing::ResetVelmoraForTesting();
    engine.reset();
    engine = std::make_unique<ombrix::Engine>();
    if (StartsEngine()) engine->Start("VelmoraTestScene");
  }
  // Fixtures that test the state before start-up override this.
  virtual bool StartsEngine() const { return true; }

  std::vector<std::string> Lines(ombrix::LogLevel level) const { return sink->Messages(level); }

  // Installed at construction, before any member of a derived fixture can touch the layer.
  std::shared_ptr<testing::VelmoraFakePlatformBridge> fake = testing::VelmoraFakePlatformBridge::Install();
  std::shared_ptr<ombrix::MemorySink> sink = std::make_shared<ombrix::MemorySink>();
  std::unique_ptr<ombrix::Engine> engine;
  const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace velmora
