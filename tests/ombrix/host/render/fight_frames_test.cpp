// The game's battle screen drawn frame by frame with damage tracking against a full redraw of the same
// frame: a fight with damage numbers rising and fading, the pray buff counting down and a panel
// opening over the dimmed battle and closing again must give the same pixels at every frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "game/data/save_data_json.h"
#include "game/scenes/game_scene.h"
#include "ombrix/core/application.h"
#include "ombrix/core/automation_targets.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/core/random.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/screen.h"
#include "ombrix/core/wall_clock.h"
#include "ombrix/host/canvas_renderer.h"
#include "ombrix/host/offscreen_renderer.h"
#include "ombrix/ui/canvas.h"
#include "tests/support/unique_temp_path.h"

namespace ombrix {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;

struct Target {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  std::unique_ptr<CanvasRenderer> canvas;
  explicit Target(bool tracked) {
    std::string error;
    canvas = std::make_unique<CanvasRenderer>(renderer, FontSet::Open(GameFontFiles::Find(), &error));
    canvas->set_damageTracking(tracked);
  }
  ~Target() {
    canvas.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

// The first differing row, or -1.
int FirstDifferentRow(const Target& a, const Target& b) {
  for (int y = 0; y < kHeight; ++y)
    if (std::memcmp(static_cast<char*>(a.surface->pixels) + y * a.surface->pitch,
                    static_cast<char*>(b.surface->pixels) + y * b.surface->pitch, std::size_t(kWidth) * 4) != 0)
      return y;
  return -1;
}

// A run well into the game with an hour of pray buff left, checked today so that it is kept.
dreamweave::SaveData BuffedFight() {
  dreamweave::SaveData r;
  r.attackValue = 25;
  r.healthValue = 99;
  r.lv = 30;
  r.enemyLevel = 33;
  r.enemyHp = r.enemyMaxHp = 1'000'000;
  r.prayBuffRemainTime = 3600;
  const auto today = WallClock::LocalNow();
  r.prayAdLastDate = today.year * 10000 + today.month * 100 + today.day;
  r.saveVersion = 1;
  return r;
}

TEST(FightFramesTest, DamageTrackedFramesEqualFullRedrawsThroughAFightWithAPanel) {
  std::string error;
  ASSERT_TRUE(StartSdlText(&error)) << error;
  InstallFontMeasurer(&error);
  const fs::path data = dreamweave::testing::UniqueTempPath("ombrix-fight-frames");
  fs::remove_all(data);
  fs::create_directories(data);
  std::ofstream(data / "SaveData.json") << dreamweave::SerializeSaveData({BuffedFight()});
  Application::SetPersistentDataPath(data.string());
  Resources::SetRoot(DREAMWEAVE_SOURCE_RESOURCES);
  Screen::SetSize(kWidth, kHeight);
  Random::InitState(7);
  Log::ClearSinks();
  dreamweave::RegisterGameScene();
  {
    Target tracked(true), full(false);
    Engine engine;
    engine.Start(dreamweave::kGameSceneName);
    std::int64_t partial = 0, numbersSeen = 0, overBackdrop = 0;
    for (int frame = 0; frame < 200; ++frame) {
      if (frame == 70) {
        EXPECT_EQ(AutomationTargets::Click("SettingButton"), std::nullopt);
      }
      if (frame == 120) {
        EXPECT_EQ(AutomationTargets::Click("SettingCloseButton"), std::nullopt);
      }
      engine.Step();
      DrawList list = BuildDrawList();
      for (const auto& cmd : list.commands) numbersSeen += cmd.outline ? 1 : 0;  // damage numbers are outlined
      tracked.canvas->Draw(list);
      full.canvas->Draw(std::move(list));
      SDL_RenderFlush(tracked.renderer);
      SDL_RenderFlush(full.renderer);
      ASSERT_EQ(FirstDifferentRow(tracked, full), -1) << "frame " << frame;
      if (tracked.canvas->damagedPixels() < kWidth * kHeight / 2) ++partial;
      if (tracked.canvas->backdropCommands() > 0) ++overBackdrop;
    }
    EXPECT_GT(numbersSeen, 100);
    EXPECT_GT(partial, 150);
    EXPECT_GT(overBackdrop, 150);  // most frames of a fight redraw a small part of the screen
  }
  Log::ResetSinks();
  fs::remove_all(data);
}

}  // namespace
}  // namespace ombrix
