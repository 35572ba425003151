// Crash consistency of the save: a child process is killed in the middle of each save path (at every
// system call of the file writes, and at random instants while it saves as fast as it can, with the
// writer thread), and each restart must load exactly the state before or the state after, never a torn
// or an unknown one. DREAMWEAVE_CRASH_ROUNDS sets the number of random kills (6 by default).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <thread>

#include "game/data/atomic_file.h"
#include "game/data/save_data_json.h"
#include "game/ui/panels/dream_weave_panel.h"
#include "game_test_support.h"

namespace dreamweave::testing {
namespace {

std::atomic<int> stepsLeft{0};

void KillAtCountedStep() {
  if (stepsLeft.fetch_sub(1) == 1) ::kill(::getpid(), SIGKILL);
}

SaveData Record(std::int32_t lv, std::int64_t coins) {
  SaveData r;
  r.attackValue = 25;
  r.healthValue = 10;
  r.lv = lv;
  r.enemyLevel = 1;
  r.enemyHp = r.enemyMaxHp = 100;
  r.saveVersion = 1;
  r.dreamCoin = coins;
  return r;
}

std::string FileOf(const SaveData& record) { return SerializeSaveData({record}); }

// One save path: the files before, what the child does, and the two records a restart may find.
struct SaveRoute {
  const char* name;
  std::string file, copy;  // "" for none
  std::function<void(SaveManager&)> act;
  SaveData before, after;
};

class SaveCrashTest : public GameTest {
 protected:
  void PutFiles(const SaveRoute& path) {
    for (const auto& name : FileNames(data.path())) fs::remove_all(data.path() / name);
    if (!path.file.empty()) WriteText(SavePath(), path.file);
    if (!path.copy.empty()) WriteText(BackupPath(), path.copy);
  }
  // Runs act in a child that starts the game's save owner, acts, and quits; the child is killed at its
  // killAtStep-th file step (never when 0). True when it was killed.
  bool RunChild(int killAtStep, const std::function<void(SaveManager&)>& act) {
    Restart();  // no writer thread of this process may be under way when it forks
    pid_t child = ::fork();
    if (child == 0) {
      ombrix::Log::ClearSinks();
      stepsLeft = killAtStep;
      if (killAtStep > 0) SetFileStepHook(&KillAtCountedStep);
      MakeConfig();
      act(*MakeSaveManager());
      engine.reset();  // the quit: the newest state and its copy are written
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  SaveData Reload() {
    Restart();
    MakeConfig();
    return MakeSaveManager()->saveData();
  }
};

TEST_F(SaveCrashTest, KilledAtEveryFileStepOfEachSavePathTheRestartFindsBeforeOrAfter) {
  SaveData woven = Record(1, 7 + DreamWeavePanel::CoinsForLevel(60));
  woven.dreamWeaveCount = 1;
  SaveData whole = Record(12, 5);
  whole.exp = 77;
  std::string damagedFile = FileOf(whole);
  damagedFile.replace(damagedFile.find("\"exp\""), 5, "\"ezp\"");  // a flipped byte in a key name
  SaveData damaged = whole;
  damaged.exp = 0;  // the constructor value
  SaveData damagedAfter = damaged;
  damagedAfter.dreamCoin = 6;
  auto addCoin = [](SaveManager& save) {
    ++save.saveData().dreamCoin;
    save.Save();
  };
  const SaveRoute paths[] = {
      {"save", FileOf(Record(12, 1)), FileOf(Record(12, 1)), addCoin, Record(12, 1), Record(12, 2)},
      {"first save", "", "", addCoin, Record(1, 0), Record(1, 1)},
      {"dream weave", FileOf(Record(60, 7)), "",
       [](SaveManager&) {
         auto* panel = ombrix::GameObject::Create("DreamWeave")->AddComponent<DreamWeavePanel>();
         panel->OnConfirmDreamWeave();
       },
       Record(60, 7), woven},
      {"recovery from the copy", "{\"data\":{\"lv\":", FileOf(Record(30, 3)), addCoin, Record(30, 3), Record(30, 4)},
      {"damaged key", damagedFile, "", addCoin, damaged, damagedAfter},
  };
  for (const auto& path : paths) {
    SCOPED_TRACE(path.name);
    int step = 1;
    for (;; ++step) {
      SCOPED_TRACE(step);
      PutFiles(path);
      const bool killed = RunChild(step, path.act);
      const SaveData loaded = Reload();
      if (!killed) {
        EXPECT_EQ(loaded, path.after);
        break;
      }
      ASSERT_TRUE(loaded == path.before || loaded == path.after) << "coins " << loaded.dreamCoin << ", lv " << loaded.lv;
      ASSERT_LT(step, 200) << "the child never finished";
    }
    EXPECT_GT(step, 3);  // the path really went through the counted steps
  }
}

// A child saves an increasing coin count every millisecond and reports each state it handed over with
// the time; it is killed at a random instant. The restart finds one of those states, and one handed over
// no earlier than the write interval (plus room for a loaded machine) before the kill.
TEST_F(SaveCrashTest, KilledAtRandomInstantsTheRestartFindsARecentStateNeverATornOne) {
  using Clock = std::chrono::steady_clock;
  struct Handed {
    std::int64_t coins;
    Clock::rep at;
  };
  const char* rounds = std::getenv("DREAMWEAVE_CRASH_ROUNDS");
  const int roundCount = rounds ? std::atoi(rounds) : 6;
  // The write interval, and room for a child descheduled on a loaded machine (a parallel suite, or the
  // sanitizers slow the writer thread several times over).
  const auto allowance = std::chrono::milliseconds(100 + 400);
  std::mt19937 random(12345);
  std::int64_t inFile = 0;  // no file yet: the new record's coins
  for (int round = 0; round < roundCount; ++round) {
    SCOPED_TRACE(round);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const std::int64_t first = (round + 1) * 1000000LL;
    Restart();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      ombrix::Log::ClearSinks();
      MakeConfig();
      auto* save = MakeSaveManager();
      for (std::int64_t coins = first;; ++coins) {
        save->saveData().dreamCoin = coins;
        save->Save();
        const Handed handed{coins, Clock::now().time_since_epoch().count()};
        if (::write(pipeEnds[1], &handed, sizeof handed) != sizeof handed) ::_exit(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    ::close(pipeEnds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(100, 800000)(random)));
    ::kill(child, SIGKILL);
    const auto killedAt = Clock::now();
    ::waitpid(child, nullptr, 0);
    std::vector<Handed> handed;
    for (Handed h{}; ::read(pipeEnds[0], &h, sizeof h) == sizeof h;) handed.push_back(h);
    ::close(pipeEnds[0]);

    TakeLog();
    const std::int64_t loaded = Reload().dreamCoin;
    EXPECT_TRUE(sink->Messages(ombrix::LogLevel::Error).empty());
    // Handed over long enough before the kill: the file must hold this state or a newer one.
    std::int64_t due = inFile;
    for (const auto& h : handed)
      if (killedAt - Clock::time_point(Clock::duration(h.at)) > allowance) due = h.coins;
    const bool known = loaded == inFile || (loaded >= first && (handed.empty() || loaded <= handed.back().coins + 1));
    EXPECT_TRUE(known) << "loaded " << loaded;
    EXPECT_GE(loaded, due) << "the file fell more than the write interval behind";
    inFile = loaded;
  }
}

}  // namespace
}  // namespace dreamweave::testing
