// The whole program as a player starts it, measured from outside in child processes:
//   - the idle battle screen in a window (needs a display: run under xvfb-run) against a trivial SDL
//     program presenting a still window at 60 fps (still_window), CPU per second of each;
//   - the cold start with the JVM to the first presented frame;
//   - the peak memory of a 60 s headless run of the game scene.
// CPU per second is taken as the difference between a long and a short run of the same program, so that
// start-up and shut-down cancel out.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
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

// Runs command to its end; environment: name=value pairs set in the child only.
ChildRun Run(const std::vector<std::string>& command, const std::vector<std::pair<std::string, std::string>>& environment = {}) {
  ChildRun run;
  std::vector<char*> argv;
  for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = run.started = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card on a build machine
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.peakMiB = double(usage.ru_maxrss) / 1024;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// A fresh data folder per run, so that every run starts the same game.
std::string FreshDataDir() {
  const fs::path dir = fs::temp_directory_path() / ("dreamweave-program-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

std::vector<std::string> Game(const std::vector<std::string>& extra) {
  std::vector<std::string> command{DREAMWEAVE_PROGRAM, "--scene", "Game", "--data-dir", FreshDataDir(), "--seed", "1"};
  command.insert(command.end(), extra.begin(), extra.end());
  return command;
}

// CPU seconds per second of a program kept running, from a short and a long run.
template <class Command>
double CpuPerSecond(Command command, benchmark::State& state) {
  constexpr double kShort = 2, kLong = 8;
  const ChildRun brief = Run(command(kShort)), longer = Run(command(kLong));
  if (!brief.ok || !longer.ok) state.SkipWithError("a child run failed");
  return (longer.cpuSeconds - brief.cpuSeconds) / (kLong - kShort);
}

void BM_IdleBattleWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display: run under xvfb-run");
    return;
  }
  double still = 0, game = 0;
  for (auto _ : state) {
    still += CpuPerSecond([](double s) { return std::vector<std::string>{STILL_WINDOW_PROGRAM, std::to_string(s)}; }, state);
    game += CpuPerSecond([](double s) { return Game({"--seconds", std::to_string(s)}); }, state);
  }
  const double n = double(state.iterations());
  state.counters["still_window_cpu_pct"] = still / n * 100;
  state.counters["idle_battle_cpu_pct"] = game / n * 100;
  state.counters["battle_over_still"] = game / still;
}
BENCHMARK(BM_IdleBattleWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime()->Apply(WithSpread);

// From starting the program to its first frame reaching the window (noted by a preloaded probe on the
// first present): the JVM, the window, fonts, the scene and the first drawing. Start to exit is beside it.
void BM_ColdStartToFirstFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display: run under xvfb-run");
    return;
  }
  const std::string note = (fs::temp_directory_path() / ("dreamweave-first-present-" + std::to_string(::getpid()))).string();
  double toFirst = 0, toExit = 0;
  for (auto _ : state) {
    fs::remove(note);
    const ChildRun run = Run(Game({"--frames", "2"}), {{"LD_PRELOAD", FIRST_PRESENT_PROBE}, {"DREAMWEAVE_FIRST_PRESENT_FILE", note}});
    long long presentedNs = 0;
    if (FILE* in = std::fopen(note.c_str(), "r")) {
      if (std::fscanf(in, "%lld", &presentedNs) != 1) presentedNs = 0;
      std::fclose(in);
    }
    if (!run.ok || presentedNs == 0) state.SkipWithError("the run failed or presented nothing");
    const auto presented = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(presentedNs));
    toFirst += std::chrono::duration<double>(presented - run.started).count();
    toExit += run.wallSeconds;
  }
  fs::remove(note);
  state.counters["to_first_frame_s"] = toFirst / double(state.iterations());
  state.counters["start_to_exit_s"] = toExit / double(state.iterations());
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
