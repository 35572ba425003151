// What recording a session costs a frame: a battle frame of the game with a drag in progress (a move
// queued every frame, the frame time varying as a window's does), with the recorder writing it to a
// file and without, in one run; and the recorder's own work for such a frame alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench/bench_statistics.h"
#include "game/scenes/game_scene.h"
#include "ombrix/core/application.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/input.h"
#include "ombrix/core/log.h"
#include "ombrix/core/random.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/screen.h"
#include "ombrix/host/session_recorder.h"

namespace ombrix {
namespace {
namespace fs = std::filesystem;

constexpr double kFrameBudgetMicros = 1e6 / 60;

using dreamweave::bench::ThreadMicros;

fs::path Scratch(const char* name) { return fs::temp_directory_path() / (name + std::to_string(::getpid())); }

// A window's frame times: around 1/60 s, never twice the same.
double WindowStep(std::int64_t frame) { return 1.0 / 60 + double(frame % 97) * 1.3e-6; }

void Drag(std::int64_t frame, SessionRecorder* recorder) {
  if (recorder) recorder->Listen(true);
  Input::QueuePointerMove({float(100 + frame % 300), 700.5f});
  if (recorder) recorder->Listen(false);
}

// state.range(0): 1 records the session, 0 does not.
void BM_BattleFrame(benchmark::State& state) {
  Log::ClearSinks();
  const fs::path data = Scratch("dreamweave-recorder-bench-");
  fs::remove_all(data);
  fs::create_directories(data);
  Application::SetPersistentDataPath(data.string());
  Resources::SetRoot(DREAMWEAVE_SOURCE_RESOURCES);
  Screen::SetSize(540, 960);
  Random::InitState(1);
  dreamweave::RegisterGameScene();
  std::int64_t frame = 0;
  auto clock = std::make_unique<SessionFrameClock>(std::make_unique<FixedStepClock>());
  SessionFrameClock& frames = *clock;
  std::unique_ptr<SessionRecorder> recorder;
  if (state.range(0))
    recorder = SessionRecorder::Open((data / "rec.txt").string(), {"Game", 1, 540, 960, "", {}, {}}, nullptr);
  if (recorder) frames.SetObserver([&](double dt) { recorder->Frame(dt); });
  {
    Engine engine(std::move(clock));
    engine.Start(dreamweave::kGameSceneName);
    Input::QueuePointerDown({100, 700.5f});
    double micros = 0;
    for (auto _ : state) {
      frames.SetStep(WindowStep(frame));
      Drag(frame++, recorder.get());
      const double start = ThreadMicros();
      engine.Step();
      micros += ThreadMicros() - start;
    }
    state.counters["us_per_frame"] = micros / double(state.iterations());
    state.counters["pct_of_60fps"] = 100 * micros / double(state.iterations()) / kFrameBudgetMicros;
  }
  recorder.reset();
  fs::remove_all(data);
  Log::ResetSinks();
}
BENCHMARK(BM_BattleFrame)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The recorder alone for one window frame: a move while pressed and the frame's step, written and flushed.
void BM_RecorderFrame(benchmark::State& state) {
  const fs::path file = Scratch("dreamweave-recorder-frame-");
  auto recorder = SessionRecorder::Open(file.string(), {"Game", 1, 540, 960, "", {}, {}}, nullptr);
  recorder->Listen(true);
  Input::QueuePointerDown({1, 1});
  recorder->Listen(false);
  std::int64_t frame = 0;
  double micros = 0;
  for (auto _ : state) {
    const double start = ThreadMicros();
    Drag(frame, recorder.get());
    recorder->Frame(WindowStep(frame++));
    micros += ThreadMicros() - start;
    Input::BeginFrame();  // empties the queue, as each frame does
  }
  state.counters["us_per_frame"] = micros / double(state.iterations());
  state.counters["pct_of_60fps"] = 100 * micros / double(state.iterations()) / kFrameBudgetMicros;
  recorder.reset();
  fs::remove(file);
}
BENCHMARK(BM_RecorderFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ombrix
