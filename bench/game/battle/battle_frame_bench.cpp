// One frame of the game scene in the middle of a fight with the pray buff running: the buff counts down
// and the save file is rewritten every frame, attacks start every cooldown, hits land, numbers float and
// the layout and offscreen-free frame loop run as on the headless host. Reports the mean frame and its
// share of a 60 fps frame (16.7 ms), with the median and 99th percentile of single frames.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/game/fight_record.h"
#include "game/data/save_data_json.h"
#include "game/scenes/game_scene.h"
#include "ombrix/core/application.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/core/random.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/screen.h"

namespace {

namespace fs = std::filesystem;

void BM_GameFrameDuringBuffedFight(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("dreamweave-battle-bench-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "SaveData.json") << dreamweave::SerializeSaveData({dreamweave::bench::FightRecord()});
  ombrix::Application::SetPersistentDataPath(folder.string());
  ombrix::Resources::SetRoot(DREAMWEAVE_SOURCE_RESOURCES);
  ombrix::Screen::SetSize(1080, 1920);
  ombrix::Random::InitState(1);
  ombrix::Log::ClearSinks();
  dreamweave::RegisterGameScene();
  std::vector<double> micros;
  {
    ombrix::Engine engine;
    engine.Start(dreamweave::kGameSceneName);
    engine.RunFrames(120);  // into the fight: numbers in the air, attacks on their rhythm
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      engine.Step();
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
  }
  fs::remove_all(folder);
  ombrix::Log::ResetSinks();
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * sorted.size()))]; };
  double sum = 0;
  for (double m : micros) sum += m;
  const double mean = sum / static_cast<double>(micros.size());
  state.counters["mean_us"] = mean;
  state.counters["median_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["mean_frame_share_pct"] = mean / (1e6 / 60.0) * 100.0;
}
BENCHMARK(BM_GameFrameDuringBuffedFight)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
