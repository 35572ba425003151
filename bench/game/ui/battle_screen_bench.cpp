// The battle screen's frame with the real renderer (SDL software renderer on an offscreen RGB888
// surface, the Noto face, cached text): a frame drawn in full, a frame while damage numbers fly, and
// a frame in which nothing changed (which the host does not redraw).
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>

#include "game/scenes/game_scene.h"
#include "game/managers/game_manager.h"
#include "game/ui/ui_manager.h"
#include "ombrix/anim/animator.h"
#include "ombrix/core/application.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/screen.h"
#include "ombrix/host/canvas_renderer.h"
#include "ombrix/host/offscreen_renderer.h"
#include "ombrix/ui/canvas.h"

namespace {

using namespace ombrix;

// The game scene on a screen of the given size, drawn once so that every text is cached.
struct BattleBench {
  explicit BattleBench(int width, int height) {
    Log::ClearSinks();
    dataDir = std::filesystem::temp_directory_path() / "dreamweave-battle-bench";
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Application::SetPersistentDataPath(dataDir.string());
    Resources::SetRoot(DREAMWEAVE_SOURCE_RESOURCES);
    Screen::SetSize(width, height);
    std::string error;
    StartSdlText(&error);
    InstallFontMeasurer(&error);
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    canvas = std::make_unique<CanvasRenderer>(renderer, FontSet::Open(GameFontFiles::Find(), &error));
    dreamweave::RegisterGameScene();
    engine = std::make_unique<Engine>();
    engine->Start(dreamweave::kGameSceneName);
    ui = dreamweave::GameManager::Instance->UIManager;
    ui->UpdateEnemyHp(2000, 1500);
    ui->UpdatePlayerHp();
    ui->UpdateExp();
    engine->Step();
    canvas->DrawIfChanged(true);
  }
  ~BattleBench() {
    engine.reset();
    canvas.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    std::filesystem::remove_all(dataDir);
  }
  std::filesystem::path dataDir;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<CanvasRenderer> canvas;
  std::unique_ptr<Engine> engine;
  dreamweave::UIManager* ui = nullptr;
};

// Layout is current; the whole picture is drawn (clear, every shape, cached texts), as on the first
// frame or after a change behind everything.
void BM_BattleFrameRendered(benchmark::State& state) {
  BattleBench bench(int(state.range(0)), int(state.range(1)));
  bench.canvas->set_damageTracking(false);
  for (auto _ : state) {
    bench.canvas->DrawIfChanged(true);
    SDL_RenderFlush(bench.renderer);
  }
}
BENCHMARK(BM_BattleFrameRendered)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

// A frame of the loop while two damage numbers a second rise and fade: engine step, layout, redraw.
void BM_BattleFrameWithFlyingNumbers(benchmark::State& state) {
  BattleBench bench(int(state.range(0)), int(state.range(1)));
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 30 == 0) {
      bench.ui->ShowEnemyrHp(25);
      bench.ui->ShowPlayerHp(1);
    }
    bench.engine->Step();
    bench.canvas->DrawIfChanged();
    SDL_RenderFlush(bench.renderer);
  }
}
BENCHMARK(BM_BattleFrameWithFlyingNumbers)->Args({540, 960})->Unit(benchmark::kMicrosecond);

// A frame in which nothing changed: the engine step and the check that skips drawing. The characters'
// idle sway is stopped, since it changes the picture every frame.
void BM_BattleFrameUnchanged(benchmark::State& state) {
  BattleBench bench(int(state.range(0)), int(state.range(1)));
  for (auto* object : bench.engine->Objects())
    if (auto* animator = object->GetComponent<Animator>()) animator->set_enabled(false);
  bench.engine->Step();
  bench.canvas->DrawIfChanged();
  std::int64_t drawn = 0;
  for (auto _ : state) {
    bench.engine->Step();
    drawn += bench.canvas->DrawIfChanged() ? 1 : 0;
  }
  state.counters["redrawn"] = double(drawn);
}
BENCHMARK(BM_BattleFrameUnchanged)->Args({540, 960})->Unit(benchmark::kMicrosecond);

}  // namespace
