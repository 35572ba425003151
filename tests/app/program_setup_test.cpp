// The program's set-up, run as a child process: a second copy on a data folder in use, files that are
// not the log's or the recording's to take, set-up failures told before the JVM starts, and a signal
// while the JVM starts. Relies on the desktop JVM's JAVA_TOOL_OPTIONS.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/app/child_process.h"
#include "tests/support/unique_temp_path.h"

namespace {
namespace fs = std::filesystem;
using dreamweave::testing::Child;
using dreamweave::testing::ReadAll;
using dreamweave::testing::Spawn;
using dreamweave::testing::WaitFor;

// The JVM says this on stderr as it starts, which shows whether a run got as far as starting Java.
constexpr const char* kJvmStarted = "Picked up JAVA_TOOL_OPTIONS";

std::vector<std::string> ProgramCommand(std::vector<std::string> options) {
  std::vector<std::string> args = dreamweave::testing::Words(DREAMWEAVE_EMULATOR);
  args.push_back(DREAMWEAVE_EXECUTABLE);
  args.insert(args.end(), options.begin(), options.end());
  return args;
}

// Waits for the child's end; a child still running after `patience` (hung) is killed and counts as false.
// Generous: a run under an emulator takes many seconds to start its JVM.
bool WaitForExit(Child& child, std::chrono::seconds patience = std::chrono::seconds(120)) {
  const auto until = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(child.pid, &child.status, WNOHANG) == child.pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(child.pid, SIGKILL);
  waitpid(child.pid, &child.status, 0);
  return false;
}

// Ends a child that a failed assertion left running.
struct Reaper {
  Child& child;
  ~Reaper() {
    if (child.pid > 0 && waitpid(child.pid, nullptr, WNOHANG) == 0) {
      kill(child.pid, SIGKILL);
      waitpid(child.pid, nullptr, 0);
    }
  }
};

class ProgramSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(data);
    setenv("JAVA_TOOL_OPTIONS", "-Dprogram.setup.test=1", 1);
  }
  void TearDown() override {
    unsetenv("JAVA_TOOL_OPTIONS");
    fs::remove_all(dir);
  }
  // Runs the program to its end; its stdout and stderr in `output`.
  Child Run(const std::vector<std::string>& options) {
    Child child = Spawn(ProgramCommand(options), "", output);
    EXPECT_TRUE(WaitForExit(child)) << "still running: " << ReadAll(output);
    return child;
  }
  fs::path dir = dreamweave::testing::UniqueTempPath("dreamweave_setup");
  fs::path data = dir / "data";
  fs::path output = dir / "output.txt";
};

TEST_F(ProgramSetupTest, ASecondCopyOnTheSameDataFolderStopsAndTouchesNothing) {
  const fs::path log = data / "dreamweave.log";
  Child first = Spawn(ProgramCommand({"--headless", "--scene", "Game", "--data-dir", data.string()}), "", dir / "first.txt");
  Reaper reaper{first};
  ASSERT_GT(first.pid, 0);
  ASSERT_TRUE(WaitFor([&] { return ReadAll(log).find("加载成功") != std::string::npos; }, first.pid))
      << ReadAll(dir / "first.txt");
  struct stat before {};
  ASSERT_EQ(stat(log.c_str(), &before), 0);

  Child second = Run({"--headless", "--scene", "Game", "--frames", "5", "--data-dir", data.string()});
  EXPECT_TRUE(WIFEXITED(second.status));
  EXPECT_EQ(WEXITSTATUS(second.status), 5) << ReadAll(output);
  EXPECT_NE(ReadAll(output).find("dreamweave: the data folder '" + data.string() +
                                 "' is in use by another copy of dreamweave"),
            std::string::npos)
      << ReadAll(output);
  EXPECT_EQ(ReadAll(output).find(kJvmStarted), std::string::npos) << ReadAll(output);
  struct stat after {};
  ASSERT_EQ(stat(log.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // the first copy's live log was not renamed
  EXPECT_FALSE(fs::exists(data / "dreamweave.log.previous"));

  kill(first.pid, SIGTERM);
  ASSERT_TRUE(WaitForExit(first)) << ReadAll(dir / "first.txt");
  EXPECT_EQ(WEXITSTATUS(first.status), 0);
  EXPECT_NE(ReadAll(log).find("Host: ran "), std::string::npos);
  // The folder is free again once its copy has ended.
  Child third = Run({"--headless", "--scene", "Game", "--frames", "5", "--data-dir", data.string()});
  EXPECT_EQ(WEXITSTATUS(third.status), 0) << ReadAll(output);
}

TEST_F(ProgramSetupTest, SetUpFailuresAreToldBeforeJavaStartsAndLeaveEveryFileAsItWas) {
  std::ofstream(dir / "a file") << "not a folder\n";
  std::ofstream(dir / "run.txt") << "wait 0.1\n";
  std::ofstream(data / "SaveData.json") << "{\"the\": \"player's save\"}\n";
  fs::create_directories(dir / "logs");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  fs::create_symlink(dir / "pipe", dir / "pipe link");
  const std::string script = (dir / "run.txt").string(), save = (data / "SaveData.json").string();
  const struct {
    const char* name;
    std::vector<std::string> options;
    std::string message;
  } cases[] = {
      {"data folder under a file", {"--data-dir", (dir / "a file" / "data").string()}, "cannot create the data folder"},
      {"log in a folder's place", {"--log", (dir / "logs").string()}, "is a folder, not a file"},
      {"log over the save", {"--log", save}, "the log file '" + save + "' is the save file '" + save + "'"},
      {"log over the lock", {"--log", (data / "dreamweave.lock").string()}, "is the data folder's lock file"},
      {"recording over the script",
       {"--script", script, "--record", script},
       "the recording '" + script + "' is the script this run reads"},
      {"recording over the log", {"--record", (data / "dreamweave.log").string()}, "is the recording of this run"},
      {"recording into a pipe through a link", {"--record", (dir / "pipe link").string()}, "leads to a pipe or socket"},
      {"log into a pipe through a link", {"--log", (dir / "pipe link").string()}, "leads to a pipe or socket"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> options{"--headless", "--scene", "Game", "--frames", "5"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    if (c.options.front() != "--data-dir") options.insert(options.end(), {"--data-dir", data.string()});
    Child child = Run(options);
    const std::string text = ReadAll(output);
    EXPECT_TRUE(WIFEXITED(child.status)) << text;
    EXPECT_EQ(WEXITSTATUS(child.status), 5) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    EXPECT_EQ(text.find(kJvmStarted), std::string::npos) << text;
    EXPECT_EQ(ReadAll(script), "wait 0.1\n");
    EXPECT_EQ(ReadAll(save), "{\"the\": \"player's save\"}\n");
  }
  EXPECT_FALSE(fs::exists(data / "SaveData.json.previous"));
  EXPECT_FALSE(fs::exists(dir / "run.txt.previous"));
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
}

TEST_F(ProgramSetupTest, TheLanguageIsTheCommandLinesElseTheSettingsOneAndARecordingNamesIt) {
  Child unknown = Run({"--headless", "--frames", "1", "--data-dir", data.string(), "--language", "fr"});
  EXPECT_TRUE(WIFEXITED(unknown.status) && WEXITSTATUS(unknown.status) == 2) << ReadAll(output);
  EXPECT_NE(ReadAll(output).find("--language fr: no such language (zh|en)"), std::string::npos) << ReadAll(output);
  EXPECT_EQ(ReadAll(output).find(kJvmStarted), std::string::npos);

  std::ofstream(data / "Settings.json") << R"({"effectsVolume":1,"muted":false,"language":"en"})";
  const struct {
    std::vector<std::string> option;
    const char* recorded;
  } cases[] = {{{}, "option --language en\n"}, {{"--language", "zh"}, "option --language zh\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recorded);
    const fs::path recording = dir / "recording.txt";
    std::vector<std::string> options{"--headless", "--frames", "2", "--data-dir", data.string(), "--record", recording.string()};
    options.insert(options.end(), c.option.begin(), c.option.end());
    Child child = Run(options);
    EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << ReadAll(output);
    EXPECT_NE(ReadAll(recording).find(c.recorded), std::string::npos) << ReadAll(recording);
  }
}

TEST_F(ProgramSetupTest, ASignalAtAnyPointOfTheStartUpEndsTheProgram) {
  // The JVM holds its start-up until the pause file goes, as a slow one would (seconds on a phone or
  // under an emulator): a signal must end the program there, not wait for the first frame.
  const fs::path paused = dir / "jvm-paused";
  setenv("JAVA_TOOL_OPTIONS",
         ("-XX:+UnlockDiagnosticVMOptions -XX:+PauseAtStartup -XX:PauseAtStartupFile=" + paused.string()).c_str(), 1);
  const struct {
    int signal;
    const char* name;
  } signals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}};
  for (const auto& s : signals) {
    SCOPED_TRACE(s.name);
    Child child = Spawn(ProgramCommand({"--headless", "--scene", "Game", "--data-dir", (dir / s.name).string()}), "",
                        output);
    Reaper reaper{child};
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(paused); }, child.pid)) << ReadAll(output);
    kill(child.pid, s.signal);
    const bool ended = WaitForExit(child, std::chrono::seconds(20));
    fs::remove(paused);
    ASSERT_TRUE(ended) << "the signal did not end the start-up: " << ReadAll(output);
    EXPECT_TRUE(WIFEXITED(child.status)) << "ended by signal " << WTERMSIG(child.status);
    EXPECT_EQ(WEXITSTATUS(child.status), 128 + s.signal);
    EXPECT_NE(ReadAll(output).find(std::string(s.name) + " during the start-up"), std::string::npos) << ReadAll(output);
  }
}

}  // namespace
