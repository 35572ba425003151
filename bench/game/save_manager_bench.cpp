// SaveManager::Save() on a played record in a data folder of its own: serialisation, the atomic replace
// and, about once a second, the synced copy. Reports the median and the 99th percentile of single calls
// and the share of a 60 fps frame (16.7 ms) they take.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "game/managers/config_manager.h"
#include "game/managers/save_manager.h"
#include "ombrix/core/application.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/log.h"

namespace {

namespace fs = std::filesystem;

void BM_SaveEveryFrame(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("dreamweave-save-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  ombrix::Application::SetPersistentDataPath(folder.string());
  ombrix::Log::ClearSinks();
  std::vector<double> micros;
  {
    ombrix::Engine engine;
    ombrix::GameObject::Create("ConfigManager")->AddComponent<dreamweave::ConfigManager>()->Init();
    auto* save = ombrix::GameObject::Create("SaveManager")->AddComponent<dreamweave::SaveManager>();
    save->Init();
    save->backupSyncInterval = static_cast<float>(state.range(0));
    auto& record = save->saveData();
    record.lv = 57;
    record.exp = 123456789;
    record.dreamCoin = 9876543210;
    record.lastOfflineTimeStamp = 1766400000;
    record.prayBuffRemainTime = 3599.5f;
    for (auto _ : state) {
      record.prayBuffRemainTime -= 1.0f / 60.0f;
      const auto start = std::chrono::steady_clock::now();
      save->Save();
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
  }
  fs::remove_all(folder);
  ombrix::Log::ResetSinks();
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))]; };
  state.counters["median_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
  state.counters["calls_over_4ms"] =
      static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 4000.0));
  state.counters["p99_frame_share_pct"] = at(0.99) / (1e6 / 60.0) * 100.0;
}
// Arg: seconds between synced copies (1 as shipped; 3600 leaves out the syncs after the first).
BENCHMARK(BM_SaveEveryFrame)->Arg(1)->Arg(3600)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
