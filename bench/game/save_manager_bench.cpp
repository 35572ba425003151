// The save during the pray buff, which saves every frame: an hour of it compressed into a few seconds
// of real frames at 60 fps, on the path the game takes (a frame's saves are one text handed to the
// writer thread at the frame's end, a countdown tick may wait a few seconds for the file, the log file
// folds the repeated success line) against the path it took before (the file replaced and one
// log line appended and flushed on the main thread at every call, the copy synced once a second by a
// thread of its own), both in this run. Reports Save()'s cost on the main thread (median, p99, max and
// the p99's share of a 60 fps frame) and the bytes each path writes per hour: handed to the kernel
// (wchar) and dirtied for the storage device (write_bytes less cancelled_write_bytes, /proc/self/io).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "game/data/atomic_file.h"
#include "game/data/save_data_json.h"
#include "game/managers/config_manager.h"
#include "game/managers/save_manager.h"
#include "ombrix/core/application.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/log.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using dreamweave::SaveData;
constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr double kFrameMicros = 1e6 / 60.0;
constexpr double kRunSeconds = 20.0;

struct IoBytes {
  double handed = 0, dirtied = 0;
};

IoBytes ReadIo() {
  std::ifstream in("/proc/self/io");
  std::map<std::string, double> fields;
  std::string key;
  double value = 0;
  while (in >> key >> value) fields[key] = value;
  return {fields["wchar:"], fields["write_bytes:"] - fields["cancelled_write_bytes:"]};
}

struct Run {
  std::vector<double> micros;  // the saves of one frame each
  IoBytes perHour;
};

SaveData PlayedRecord() {
  SaveData r;
  r.attackValue = 25;
  r.healthValue = 10;
  r.lv = 57;
  r.exp = 123456789;
  r.enemyLevel = 58;
  r.enemyHp = r.enemyMaxHp = 52000;
  r.saveVersion = 1;
  r.dreamCoin = 9876543210;
  r.lastOfflineTimeStamp = 1766400000;
  r.prayBuffRemainTime = 36000;
  return r;
}

// Frames at 60 fps of a fight under the buff, saved as the game saves it: the countdown every frame
// (tick); an automatic attack every 0.5 s whose hit saves the player's health and then the hit's end, in
// one frame (save); the tenth hit of a life kills the player (a save in the same frame), who revives a
// second later (a save) and attacks again. The bytes are those of kRunSeconds in the middle of the
// fight: a second of it first, so that the first write and copy of a run are not taken for an hour's,
// and the end's writes after.
template <class TickFn, class SaveFn, class FrameFn>
Run PrayBuff(SaveData& record, TickFn&& tick, SaveFn&& save, FrameFn&& inFrame, const std::function<void()>& finish) {
  constexpr int kAttackFrames = 30, kReviveFrames = 60, kHitsPerLife = 10;
  constexpr int kWarmUpFrames = 60, kMeasuredFrames = int(kRunSeconds * 60);
  Run run;
  IoBytes before;
  auto next = Clock::now();
  int cooldown = kAttackFrames, deadFor = 0;
  for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
    if (frame == kWarmUpFrames) before = ReadIo();
    const auto start = Clock::now();
    inFrame([&] {
      record.prayBuffRemainTime -= 1.0f / 60.0f;
      tick();
      if (deadFor > 0 && --deadFor == 0) {
        record.healthValue = kHitsPerLife;
        save();
      } else if (deadFor == 0 && --cooldown == 0) {
        cooldown = kAttackFrames;
        record.enemyHp -= record.attackValue;
        --record.healthValue;
        save();
        if (record.healthValue == 0) {
          ++record.dieCount;
          deadFor = kReviveFrames;
          save();
        }
        save();
      }
    });
    if (frame >= kWarmUpFrames)
      run.micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    next += kFrame;
    std::this_thread::sleep_until(next);
  }
  const IoBytes after = ReadIo();
  finish();
  const double scale = 3600.0 / kRunSeconds;
  run.perHour = {(after.handed - before.handed) * scale, (after.dirtied - before.dirtied) * scale};
  return run;
}

fs::path FreshFolder(const char* name) {
  const fs::path folder = fs::temp_directory_path() / (std::string("dreamweave-save-bench-") + name + "-" +
                                                       std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// The earlier path: every call serialises, replaces the file and appends its log line on the calling
// thread; a thread of its own syncs the file and writes a durable copy once a second.
Run EarlierPath() {
  const fs::path folder = FreshFolder("earlier");
  const fs::path file = folder / "SaveData.json", copy = folder / "SaveData.json.bak";
  std::FILE* log = std::fopen((folder / "dreamweave.log").c_str(), "a");
  SaveData record = PlayedRecord();
  std::atomic<bool> stop{false};
  std::mutex latestMutex;
  std::string latest;
  std::thread syncer([&] {
    while (!stop) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      std::string text;
      {
        std::lock_guard lock(latestMutex);
        text = latest;
      }
      std::string error;
      if (!text.empty() && dreamweave::SyncFile(file, &error)) dreamweave::WriteFileAtomically(copy, text, true, &error);
    }
  });
  const std::string line = "[Info] 💾 存档保存成功，文件路径：" + file.string() + "\n";
  auto save = [&] {
    std::string text = dreamweave::SerializeSaveData({record});
    std::string error;
    dreamweave::WriteFileAtomically(file, text, false, &error);
    std::fputs(line.c_str(), log);
    std::fflush(log);
    std::lock_guard lock(latestMutex);
    latest = std::move(text);
  };
  Run run = PrayBuff(
      record, save, save, [](auto&& frame) { frame(); },
      [&] {
        stop = true;
        syncer.join();
      });
  std::fclose(log);
  fs::remove_all(folder);
  return run;
}

// The game's path: SaveManager with its writer thread (a write at most every writeInterval seconds),
// logging to the folding file sink.
Run CurrentPath(float writeInterval) {
  const fs::path folder = FreshFolder("current");
  ombrix::Application::SetPersistentDataPath(folder.string());
  auto sink = std::make_shared<ombrix::FileSink>((folder / "dreamweave.log").string());
  ombrix::Log::ClearSinks();
  ombrix::Log::AddSink(sink);
  Run run;
  {
    auto engine = std::make_unique<ombrix::Engine>();
    ombrix::GameObject::Create("ConfigManager")->AddComponent<dreamweave::ConfigManager>()->Init();
    auto* save = ombrix::GameObject::Create("SaveManager")->AddComponent<dreamweave::SaveManager>();
    save->Init();
    save->saveData() = PlayedRecord();
    save->writeInterval = writeInterval;
    // The game hands a frame's saves to the writer as one text at the frame's end, as a batch does.
    run = PrayBuff(
        save->saveData(), [&] { save->SaveCountdown(); }, [&] { save->Save(); },
        [&](auto&& frame) {
          auto batch = save->BatchSaves();
          frame();
        },
        [&] { engine.reset(); });
  }
  ombrix::Log::ResetSinks();
  sink.reset();
  fs::remove_all(folder);
  return run;
}

double At(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(q * values.size()))];
}

void Report(benchmark::State& state, const char* prefix, const Run& run) {
  const std::string p = prefix;
  state.counters[p + "median_us"] = At(run.micros, 0.5);
  state.counters[p + "p99_us"] = At(run.micros, 0.99);
  state.counters[p + "max_us"] = At(run.micros, 1.0);
  state.counters[p + "p99_frame_pct"] = At(run.micros, 0.99) / kFrameMicros * 100.0;
  state.counters[p + "handed_MB_per_h"] = run.perHour.handed / 1e6;
  state.counters[p + "dirtied_MB_per_h"] = run.perHour.dirtied / 1e6;
}

// One repetition runs both paths back to back; the ratios compare them within the repetition. Arg: the
// writer's interval in milliseconds (100 as shipped: the most play a killed process may lose).
void BM_PrayBuffSaves(benchmark::State& state) {
  for (auto _ : state) {
    const Run earlier = EarlierPath();
    const Run current = CurrentPath(static_cast<float>(state.range(0)) / 1000.0f);
    Report(state, "earlier_", earlier);
    Report(state, "current_", current);
    state.counters["ratio_p99"] = At(current.micros, 0.99) / At(earlier.micros, 0.99);
    state.counters["ratio_handed"] = current.perHour.handed / earlier.perHour.handed;
    state.counters["ratio_dirtied"] =
        earlier.perHour.dirtied > 0 ? current.perHour.dirtied / earlier.perHour.dirtied : 0.0;
  }
}
BENCHMARK(BM_PrayBuffSaves)
    ->Arg(100)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond);

}  // namespace
