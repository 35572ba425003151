// The whole program as a player starts it, measured from outside in child processes:
//   - the idle battle screen in a window (needs a display: run under xvfb-run) against a trivial SDL
//     program presenting a still window at 60 fps (still_window), CPU per second of each;
//   - the cold start with the JVM to the first presented frame;
//   - the peak memory of a 60 s headless run of the game scene.
// CPU per second is the steady state of a running child: its process CPU clock (user + system time of
// all its threads, the figure /proc/PID/stat gives in ticks, here to the nanosecond) is read at two
// instants well after start-up, so the JVM, fonts and the first drawing are left out and the
// quantity, a few per cent of a core, is resolved to about 0.1 %. The game and the still window run
// one after the other in each repetition, so both see the same machine load.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_statistics.h"

namespace {

namespace fs = std::filesystem;
using dreamweave::bench::WithSpread;

struct ChildRun {
  std::chrono::steady_clock::time_point started;
  double cpuSeconds = 0, wallSeconds = 0;
  double peakMiB = 0;
  bool ok = false;
};

// Starts command; environment: name=value pairs set in the child only. Returns the child's id, or -1.
pid_t Spawn(const std::vector<std::string>& command, const std::vector<std::pair<std::string, std::string>>& environment) {
  std::vector<char*> argv;
  for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card on a build machine
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Waits for the child started at run.started to end and fills in the rest of run.
void Finish(pid_t pid, ChildRun& run) {
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return;
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - run.started).count();
  auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.peakMiB = double(usage.ru_maxrss) / 1024;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs command to its end.
ChildRun Run(const std::vector<std::string>& command, const std::vector<std::pair<std::string, std::string>>& environment = {}) {
  ChildRun run;
  run.started = std::chrono::steady_clock::now();
  Finish(Spawn(command, environment), run);
  return run;
}

// The CPU time so far of all of a running child's threads, in seconds; negative when it cannot be read.
double ChildCpuSeconds(pid_t pid) {
  clockid_t clock{};
  timespec t{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return -1;
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A game played for a while (stage 5, two deaths, no buff): the screen an idle player leaves, without
// the hint a brand-new game pulses until its first hit.
constexpr const char* kPlayedSave =
    R"({"data":{"dieCount":2,"attackValue":25,"healthValue":12,"lv":4,"exp":62,"maxHp":10,"maxExp":100,)"
    R"("enemyLevel":5,"enemyHp":176,"enemyMaxHp":202,"prayBuffRemainTime":0.0,"prayAdTodayCount":1,)"
    R"("prayAdLastDate":0,"lastOfflineTimeStamp":0,"dreamWeaveCount":0,"dreamCoin":0,"ornamentAtkLv":0,)"
    R"("ornamentSelfDmgLv":0,"ornamentCritLv":0,"hasUsedGiftCode":false,"expAddPercent":0,"musicVolume":1.0,)"
    R"("saveVersion":1,"unlockItemList":[],"skillLevelList":[]}})";

// A fresh data folder per run, so that every run starts the same game: a new one, or the played one.
std::string FreshDataDir(bool played) {
  const fs::path dir = fs::temp_directory_path() / ("dreamweave-program-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (played) std::ofstream(dir / "SaveData.json") << kPlayedSave;
  return dir.string();
}

std::vector<std::string> Game(const std::vector<std::string>& extra, bool played = false) {
  std::vector<std::string> command{DREAMWEAVE_PROGRAM, "--scene", "Game", "--data-dir", FreshDataDir(played), "--seed", "1"};
  command.insert(command.end(), extra.begin(), extra.end());
  return command;
}

// The steady CPU seconds per second of the program that command(seconds) runs for that long: sampled
// from kSettle to kSettle + kMeasure seconds after its start, then the child runs out its time.
constexpr double kSettle = 4, kMeasure = 10;

template <class Command>
double SteadyCpuPerSecond(Command command, benchmark::State& state) {
  using namespace std::chrono;
  ChildRun run;
  run.started = steady_clock::now();
  const pid_t pid = Spawn(command(kSettle + kMeasure + 2), {});
  std::this_thread::sleep_until(run.started + duration<double>(kSettle));
  const double cpuFrom = ChildCpuSeconds(pid);
  const auto from = steady_clock::now();
  std::this_thread::sleep_until(from + duration<double>(kMeasure));
  const double cpuTo = ChildCpuSeconds(pid);
  const double seconds = duration<double>(steady_clock::now() - from).count();
  Finish(pid, run);
  if (!run.ok || cpuFrom < 0 || cpuTo < 0) state.SkipWithError("a child run failed");
  return (cpuTo - cpuFrom) / seconds;
}

void BM_IdleBattleWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display: run under xvfb-run");
    return;
  }
  double still = 0, game = 0;
  for (auto _ : state) {
    still += SteadyCpuPerSecond([](double s) { return std::vector<std::string>{STILL_WINDOW_PROGRAM, std::to_string(s)}; }, state);
    const bool played = state.range(0) == 1;
    game += SteadyCpuPerSecond([&](double s) { return Game({"--seconds", std::to_string(s)}, played); }, state);
  }
  const double n = double(state.iterations());
  state.counters["still_window_cpu_pct"] = still / n * 100;
  state.counters["idle_battle_cpu_pct"] = game / n * 100;
  state.counters["battle_over_still"] = game / still;
}
// Arg 0: a new game (its hint pulses until the first hit); 1: a game played for a while, sway only.
BENCHMARK(BM_IdleBattleWindow)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime()->Apply(WithSpread);

// From starting a program to its first frame reaching the window, in seconds (noted by a preloaded probe
// on the first present), and the run's whole wall time; none when the run failed or presented nothing.
std::optional<std::pair<double, double>> FirstPresent(const std::vector<std::string>& command) {
  const std::string note = (fs::temp_directory_path() / ("dreamweave-first-present-" + std::to_string(::getpid()))).string();
  fs::remove(note);
  const ChildRun run = Run(command, {{"LD_PRELOAD", FIRST_PRESENT_PROBE}, {"DREAMWEAVE_FIRST_PRESENT_FILE", note}});
  long long presentedNs = 0;
  if (FILE* in = std::fopen(note.c_str(), "r")) {
    if (std::fscanf(in, "%lld", &presentedNs) != 1) presentedNs = 0;
    std::fclose(in);
  }
  fs::remove(note);
  if (!run.ok || presentedNs == 0) return std::nullopt;
  const auto presented = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(presentedNs));
  return std::pair{std::chrono::duration<double>(presented - run.started).count(), run.wallSeconds};
}

// The cold start of the game (the JVM, the window, fonts, the scene and the first drawing) to its first
// presented frame, beside a still SDL window's first present in the same repetition; start to exit too.
void BM_ColdStartToFirstFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display: run under xvfb-run");
    return;
  }
  double still = 0, toFirst = 0, toExit = 0;
  for (auto _ : state) {
    const auto window = FirstPresent({STILL_WINDOW_PROGRAM, "0.05"});
    const auto game = FirstPresent(Game({"--frames", "2"}));
    if (!window || !game) {
      state.SkipWithError("a run failed or presented nothing");
      return;
    }
    still += window->first;
    toFirst += game->first;
    toExit += game->second;
  }
  const double n = double(state.iterations());
  state.counters["still_first_frame_s"] = still / n;
  state.counters["to_first_frame_s"] = toFirst / n;
  state.counters["first_frame_over_still"] = toFirst / still;
  state.counters["start_to_exit_s"] = toExit / n;
}
BENCHMARK(BM_ColdStartToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(WithSpread);

void BM_PeakMemoryOfAMinuteHeadless(benchmark::State& state) {
  double peak = 0;
  for (auto _ : state) {
    const ChildRun run = Run(Game({"--headless", "--seconds", "60"}));
    if (!run.ok) state.SkipWithError("the run failed");
    peak = std::max(peak, run.peakMiB);
  }
  state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_PeakMemoryOfAMinuteHeadless)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime()->Apply(WithSpread);

}  // namespace
