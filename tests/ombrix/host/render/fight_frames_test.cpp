// The game's battle screen drawn frame by frame with damage tracking against a full redraw of the same
// frame through SDL's own copies: a fight with damage numbers rising and fading, the pray buff counting
// down and a panel opening over the dimmed battle and closing again must give the same pixels at every
// frame, at the layout's reference size and on a phone's screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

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
#include "tests/support/offscreen_target.h"
#include "tests/support/sdl_blit_rounding.h"
#include "tests/support/unique_temp_path.h"

namespace ombrix {
namespace {

namespace fs = std::filesystem;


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

struct ScreenSize {
  int width, height;
  friend void PrintTo(const ScreenSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }
};

class FightFramesTest : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(FightFramesTest, DamageTrackedFramesEqualFullRedrawsThroughAFightWithAPanel) {
  const auto [width, height] = GetParam();
  std::string error;
  ASSERT_TRUE(StartSdlText(&error)) << error;
  InstallFontMeasurer(&error);
  const fs::path data = dreamweave::testing::UniqueTempPath("ombrix-fight-frames");
  fs::remove_all(data);
  fs::create_directories(data);
  std::ofstream(data / "SaveData.json") << dreamweave::SerializeSaveData({BuffedFight()});
  Application::SetPersistentDataPath(data.string());
  Resources::SetRoot(DREAMWEAVE_SOURCE_RESOURCES);
  Screen::SetSize(width, height);
  Random::InitState(7);
  Log::ClearSinks();
  dreamweave::RegisterGameScene();
  {
    // The full redraws go through SDL's own blitter where it rounds as the renderer's blend does.
    dreamweave::testing::OffscreenTarget tracked(width, height, true),
        full(width, height, false, dreamweave::testing::SdlBlitRoundsAsOurBlend());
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
      // As the window draws: only what changed, often from the changed subtrees alone.
      tracked.canvas->DrawIfChanged();
      SDL_RenderFlush(tracked.renderer);
      DrawList list = BuildDrawList();
      for (const auto& cmd : list.commands) numbersSeen += cmd.outline ? 1 : 0;  // damage numbers are outlined
      full.Draw(std::move(list));
      ASSERT_EQ(tracked.FirstDifferentRow(full), -1) << "frame " << frame;
      if (tracked.canvas->damagedPixels() < width * height / 2) ++partial;
      if (tracked.canvas->backdropCommands() > 0) ++overBackdrop;
    }
    EXPECT_GT(numbersSeen, 100);
    EXPECT_GT(partial, 150);
    EXPECT_GT(overBackdrop, 100);  // all but the first frames and those after the panel opened and closed  // most frames of a fight redraw a small part of the screen
  }
  Log::ResetSinks();
  fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FightFramesTest, ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace ombrix
