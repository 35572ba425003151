// The battle screen's frames with the real renderer (SDL's software renderer on an offscreen RGB888
// surface, the Noto face), each benchmark pairing the path it measures with its baseline inside the
// same iterations, so that the ratio holds however busy the machine is:
//   - a fight frame (logic, layout, drawing) with damage tracking against the same frame drawn in full;
//   - damage numbers in flight against the same frames without them (the cost of one number);
//   - a fight frame over hundreds of extra still labels against the same frame without them;
//   - a frame in which nothing changed against one in which the HUD's health bar and label changed;
//   - building the drawing list alone: the idle battle screen of a new game and a played one, a fight,
//     with the caches warm and emptied;
//   - drawing the idle screen's frames from the subtrees that changed against building the whole list.
// Times are the thread's CPU time (one core). Run with --benchmark_repetitions to get min/median/max.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/bench_statistics.h"
#include "bench/game/fight_record.h"
#include "game/battle/enemy_controller.h"
#include "game/battle/player_attack.h"
#include "game/data/save_data_json.h"
#include "game/managers/game_manager.h"
#include "game/scenes/game_scene.h"
#include "game/ui/ui_manager.h"
#include "ombrix/anim/animator.h"
#include "ombrix/core/application.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/core/random.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/screen.h"
#include "ombrix/host/canvas_renderer.h"
#include "ombrix/host/offscreen_renderer.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/text.h"
#include "tests/support/offscreen_target.h"

namespace {

using namespace ombrix;
namespace fs = std::filesystem;

constexpr double kFrameAt60Us = 1e6 / 60.0;

using dreamweave::bench::ThreadMicros;

using Target = dreamweave::testing::OffscreenTarget;

// The game scene from the fight record (or a new game's, with no save) on a screen of the given size,
// run into the fight and drawn once so that its texts are cached.
struct BattleBench {
  BattleBench(int width, int height, bool played = true) {
    Log::ClearSinks();
    dataDir = fs::temp_directory_path() / ("dreamweave-battle-screen-bench-" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    if (played)
      std::ofstream(dataDir / "SaveData.json") << dreamweave::SerializeSaveData({dreamweave::bench::FightRecord()});
    Application::SetPersistentDataPath(dataDir.string());
    Resources::SetRoot(DREAMWEAVE_SOURCE_RESOURCES);
    Screen::SetSize(width, height);
    Random::InitState(1);
    std::string error;
    StartSdlText(&error);
    InstallFontMeasurer(&error);
    tracked = std::make_unique<Target>(width, height, true);
    dreamweave::RegisterGameScene();
    engine = std::make_unique<Engine>();
    engine->Start(dreamweave::kGameSceneName);
    ui = dreamweave::GameManager::Instance->UIManager;
    for (int i = 0; i < 120; ++i) Frame();
  }
  ~BattleBench() {
    engine.reset();
    tracked.reset();
    fs::remove_all(dataDir);
    Log::ResetSinks();
  }
  // One frame of the loop, drawn with damage tracking; answers its CPU microseconds.
  double Frame() {
    const double start = ThreadMicros();
    engine->Step();
    drew = tracked->canvas->DrawIfChanged();
    SDL_RenderFlush(tracked->renderer);
    return ThreadMicros() - start;
  }
  // Stops the fight's attacks; the characters sway on.
  void StopFight() {
    for (auto* object : engine->Objects()) {
      if (auto* attack = object->GetComponent<dreamweave::PlayerAttack>()) attack->set_enabled(false);
      if (auto* enemy = object->GetComponent<dreamweave::EnemyController>()) enemy->set_enabled(false);
    }
  }
  // Stops what moves by itself: the fight's attacks and the characters' sway.
  void HoldStill() {
    StopFight();
    for (auto* object : engine->Objects())
      if (auto* animator = object->GetComponent<Animator>()) animator->set_enabled(false);
    for (int i = 0; i < 150; ++i) Frame();  // numbers in the air finish
  }
  void SpawnNumbers(int count) {
    for (int i = 0; i < count; ++i) ui->ShowEnemyrHp(float(25 + i));
  }

  fs::path dataDir;
  std::unique_ptr<Target> tracked;
  std::unique_ptr<Engine> engine;
  dreamweave::UIManager* ui = nullptr;
  bool drew = false;  // whether the last frame drew
};

using dreamweave::bench::WithSpread;

// A fight frame at the window's size: the buff counting down, attacks on their rhythm, two more
// damage numbers a second, the sway. The same list is drawn tracked and in full.
void BM_FightFrame(benchmark::State& state) {
  BattleBench bench(int(state.range(0)), int(state.range(1)));
  Target full(int(state.range(0)), int(state.range(1)), false);
  double logic = 0, trackedDraw = 0, fullDraw = 0, damaged = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (frames++ % 30 == 0) bench.SpawnNumbers(1);
    double t0 = ThreadMicros();
    bench.engine->Step();
    DrawList list = BuildDrawList();
    double t1 = ThreadMicros();
    DrawList copy = list;
    double t2 = ThreadMicros();
    bench.tracked->Draw(std::move(copy));
    double t3 = ThreadMicros();
    full.Draw(std::move(list));
    double t4 = ThreadMicros();
    logic += t1 - t0;
    trackedDraw += t3 - t2;
    fullDraw += t4 - t3;
    damaged += double(bench.tracked->canvas->damagedPixels());
  }
  const double n = double(frames);
  const double tracked = (logic + trackedDraw) / n, fullFrame = (logic + fullDraw) / n;
  state.counters["logic_us"] = logic / n;
  state.counters["tracked_frame_us"] = tracked;
  state.counters["full_frame_us"] = fullFrame;
  state.counters["tracked_pct_of_60fps"] = tracked / kFrameAt60Us * 100;
  state.counters["full_pct_of_60fps"] = fullFrame / kFrameAt60Us * 100;
  state.counters["redrawn_pct_of_screen"] = damaged / n / double(state.range(0) * state.range(1)) * 100;
}
BENCHMARK(BM_FightFrame)->Args({540, 960})->Iterations(600)->Unit(benchmark::kMicrosecond)->Apply(WithSpread);

// Numbers in flight over a still fight (the sway goes on): the frames of one number's life with count
// numbers rising and fading, against the same frames with none.
void BM_DamageNumbers(benchmark::State& state) {
  BattleBench bench(540, 960);
  bench.StopFight();
  for (int i = 0; i < 150; ++i) bench.Frame();
  const int count = int(state.range(0));
  constexpr int kLife = 72;  // 1.2 s at 60 frames a second
  double with = 0, without = 0;
  for (auto _ : state) {
    bench.SpawnNumbers(count);
    for (int i = 0; i < kLife; ++i) with += bench.Frame();
    for (int i = 0; i < 2 * kLife; ++i) bench.Frame();  // the last ones go
    for (int i = 0; i < kLife; ++i) without += bench.Frame();
  }
  const double frames = double(state.iterations()) * kLife;
  state.counters["frame_without_us"] = without / frames;
  state.counters["frame_with_us"] = with / frames;
  state.counters["per_number_us"] = (with - without) / frames / count;
  state.counters["lines_rasterised"] = double(bench.tracked->canvas->textCache()->rasterisedCount());
  state.counters["lines_cached"] = double(bench.tracked->canvas->textCache()->size());
}
BENCHMARK(BM_DamageNumbers)->Arg(10)->Arg(100)->Iterations(5)->Unit(benchmark::kMillisecond)->Apply(WithSpread);

// The fight frame with extra outlined labels standing still over the battle, against the same frames
// with those labels hidden: still labels cost nothing, whatever their number.
void BM_FightFrameOverStillLabels(benchmark::State& state) {
  BattleBench bench(540, 960);
  GameObject* layer = CreateUiObject("StillLabels", Canvas::AllCanvases().front()->gameObject());
  layer->GetComponent<RectTransform>()->Stretch(0, 0, 0, 0);
  for (int i = 0; i < state.range(0); ++i) {
    auto* label = CreateUiObject("StillLabel" + std::to_string(i), layer);
    auto* rt = label->GetComponent<RectTransform>();
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0, 0});
    rt->set_pivot({0, 0});
    rt->set_anchoredPosition({float(40 + (i % 8) * 125), float(300 + (i / 8) * 60 % 1400)});
    rt->set_sizeDelta({120, 50});
    auto* text = label->AddComponent<Text>();
    text->set_text(std::to_string(1000 + i));
    text->set_fontSize(36);
    label->AddComponent<Outline>();
  }
  double with = 0, without = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (frames++ % 15 == 0) bench.SpawnNumbers(1);  // the fight's numbers, in both halves alike
    layer->SetActive(false);
    for (int i = 0; i < 2; ++i) bench.Frame();  // the labels' going is not part of the fight
    without += bench.Frame();
    layer->SetActive(true);
    for (int i = 0; i < 2; ++i) bench.Frame();
    with += bench.Frame();
  }
  state.counters["frame_without_us"] = without / double(frames);
  state.counters["frame_with_us"] = with / double(frames);
  state.counters["with_pct_of_without"] = with / without * 100;
}
BENCHMARK(BM_FightFrameOverStillLabels)->Arg(200)->Iterations(300)->Unit(benchmark::kMicrosecond)->Apply(WithSpread);

// Frames in which nothing changed (fight and sway held still) against a frame in which the enemy's
// health bar and its label changed. The still frames are timed as one run of frames after each change,
// since reading the clock costs about as much as such a frame.
void BM_StillFrame(benchmark::State& state) {
  BattleBench bench(540, 960);
  bench.HoldStill();
  constexpr int kStillRun = 30;
  double still = 0, hud = 0;
  std::int64_t changes = 0, stillRedrawn = 0;
  float hp = 1500;
  for (auto _ : state) {
    bench.ui->UpdateEnemyHp(2000, hp -= 1);
    hud += bench.Frame();
    const double start = ThreadMicros();
    for (int i = 0; i < kStillRun; ++i) {
      bench.engine->Step();
      stillRedrawn += bench.tracked->canvas->DrawIfChanged() ? 1 : 0;
    }
    still += ThreadMicros() - start;
    ++changes;
  }
  const double stillFrame = still / double(changes * kStillRun), hudFrame = hud / double(changes);
  state.counters["still_frame_us"] = stillFrame;
  state.counters["hud_frame_us"] = hudFrame;
  state.counters["still_pct_of_hud"] = stillFrame / hudFrame * 100;
  state.counters["still_frames_redrawn"] = double(stillRedrawn);
}
BENCHMARK(BM_StillFrame)->Iterations(300)->Unit(benchmark::kMicrosecond)->Apply(WithSpread);

// Reads a buffer larger than the last-level cache, so that what the next frame touches comes from
// memory: in the window the game sleeps between frames while the X server and others use the caches.
void EmptyCaches() {
  static std::vector<unsigned char> buffer(64 << 20, 1);
  unsigned sum = 0;
  for (std::size_t i = 0; i < buffer.size(); i += 64) sum += buffer[i];
  benchmark::DoNotOptimize(sum);
}

// Building the drawing list of the battle screen as the window does on every frame the sway moves:
// the list is rebuilt in the slots of the previous one, between the frame's step and its drawing.
// Only the build is timed. First argument: 0 a new game idle (its hint pulses), 1 a played game idle
// (the sway only), 2 the played game fighting (numbers come and go, so the hierarchy changes). Second:
// 0 the caches as the last frame left them, 1 emptied before each frame.
void BM_BuildDrawList(benchmark::State& state) {
  BattleBench bench(540, 960, state.range(0) != 0);
  if (state.range(0) == 1) bench.StopFight();
  for (int i = 0; i < 150; ++i) bench.Frame();
  const bool coldCaches = state.range(1) != 0;
  DrawList list;
  BuildDrawList(list);
  double build = 0;
  for (auto _ : state) {
    if (coldCaches) EmptyCaches();
    bench.engine->Step();
    const double start = ThreadMicros();
    BuildDrawList(list);
    build += ThreadMicros() - start;
    benchmark::DoNotOptimize(list.commands.data());
    bench.tracked->canvas->DrawIfChanged();
    SDL_RenderFlush(bench.tracked->renderer);
  }
  state.counters["build_us"] = build / double(state.iterations());
  state.counters["commands"] = double(list.commands.size());
}
BENCHMARK(BM_BuildDrawList)
    ->ArgsProduct({{0, 1, 2}, {0}})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(WithSpread);
BENCHMARK(BM_BuildDrawList)->ArgsProduct({{0, 1, 2}, {1}})->Iterations(400)->Unit(benchmark::kMicrosecond)->Apply(WithSpread);

// Drawing the idle battle screen's frames as the window does, from the subtrees that changed alone,
// against the same renderer building and comparing the whole list, in alternating runs of frames over
// the same sway. Only the drawing is timed. First argument: 0 a new game (its hint pulses), 1 a played
// game (the sway only). Second: 0 the caches as the last frame left them, 1 emptied before each frame.
void BM_IdleFrameDrawing(benchmark::State& state) {
  BattleBench bench(540, 960, state.range(0) != 0);
  bench.StopFight();
  const bool coldCaches = state.range(1) != 0;
  constexpr int kRun = 20;
  double time[2] = {0, 0};
  std::int64_t frames[2] = {0, 0}, drawn[2] = {0, 0};
  std::int64_t frame = 0;
  for (auto _ : state) {
    const int wholeList = int(frame++ / kRun % 2);
    bench.tracked->canvas->set_subtreeDrawing(wholeList == 0);
    bench.engine->Step();
    if (coldCaches) EmptyCaches();
    const double start = ThreadMicros();
    drawn[wholeList] += bench.tracked->canvas->DrawIfChanged() ? 1 : 0;
    SDL_RenderFlush(bench.tracked->renderer);
    time[wholeList] += ThreadMicros() - start;
    ++frames[wholeList];
  }
  const double subtrees = time[0] / double(frames[0]), whole = time[1] / double(frames[1]);
  state.counters["subtrees_us"] = subtrees;
  state.counters["whole_list_us"] = whole;
  state.counters["subtrees_pct_of_whole"] = subtrees / whole * 100;
  state.counters["drawn_pct"] = double(drawn[0] + drawn[1]) / double(frames[0] + frames[1]) * 100;
}
BENCHMARK(BM_IdleFrameDrawing)
    ->ArgsProduct({{0, 1}, {0}})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(WithSpread);
BENCHMARK(BM_IdleFrameDrawing)
    ->ArgsProduct({{0, 1}, {1}})
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(WithSpread);

}  // namespace
