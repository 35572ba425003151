// Ctrl-C, SIGTERM, SIGHUP and SIGQUIT end a running game the normal way, headless and in a window (on Xvfb when it is
// installed): exit status 0, the last save written, the log closed with its final line, and nothing
// thrown on the way out (the JVM is up when the signal comes).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/unique_temp_path.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

struct Child {
  pid_t pid = -1;
  int status = 0;
};

// Starts `argv` with stdout and stderr in `output` and DISPLAY set to `display` (unset when empty).
Child Spawn(const std::vector<std::string>& args, const std::string& display, const fs::path& output) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("DISPLAY=", 0) != 0 && std::string_view(*e).rfind("WAYLAND_DISPLAY=", 0) != 0) env.push_back(*e);
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  Child child;
  EXPECT_EQ(posix_spawnp(&child.pid, argv[0], &files, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&files);
  return child;
}

// Waits until `done` holds; false when the child ended first or it never does.
template <class Done>
bool WaitFor(Done done, pid_t pid) {
  for (int i = 0; i < 600; ++i) {  // a guard against a hung child, not a speed check
    if (done()) return true;
    if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// A virtual X display for the window run, stopped with the object; empty when Xvfb cannot start.
struct VirtualDisplay {
  explicit VirtualDisplay(const fs::path& dir) {
    const std::string number = std::to_string(300 + ::getpid() % 600);
    const fs::path socket = "/tmp/.X11-unix/X" + number;
    if (fs::exists(socket)) return;
    server = Spawn({"Xvfb", ":" + number, "-nolisten", "tcp", "-screen", "0", "640x1000x24"}, "", dir / "xvfb.txt");
    if (server.pid > 0 && WaitFor([&] { return fs::exists(socket); }, server.pid)) name = ":" + number;
  }
  ~VirtualDisplay() {
    if (server.pid <= 0) return;
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
  }
  Child server;
  std::string name;
};

// The program's command line; a cross build's goes through the emulator that runs the tests.
std::vector<std::string> ProgramCommand() {
  std::vector<std::string> args;
  std::istringstream emulator(DREAMWEAVE_EMULATOR);
  for (std::string word; emulator >> word;) args.push_back(word);
  args.push_back(DREAMWEAVE_EXECUTABLE);
  return args;
}

// Runs the game (headless, or in a window on `display`), signals it once the advert layer has loaded
// through the JVM, and checks the normal end.
void SignalTheRunningGame(int signal, const std::string& signalName, const fs::path& dir, const std::string& display) {
  fs::create_directories(dir);
  const fs::path log = dir / "dreamweave.log", output = dir / "output.txt";
  std::vector<std::string> args = ProgramCommand();
  args.insert(args.end(), {"--scene", "Game", "--data-dir", dir.string()});
  if (display.empty()) args.push_back("--headless");
  Child child = Spawn(args, display, output);
  ASSERT_GT(child.pid, 0);
  ASSERT_TRUE(WaitFor([&] { return ReadAll(log).find("加载成功") != std::string::npos; }, child.pid)) << ReadAll(output);
  kill(child.pid, signal);
  ASSERT_EQ(waitpid(child.pid, &child.status, 0), child.pid);

  EXPECT_TRUE(WIFEXITED(child.status)) << "ended by signal " << WTERMSIG(child.status) << "\n" << ReadAll(output);
  EXPECT_EQ(WEXITSTATUS(child.status), 0) << ReadAll(output);
  const std::string text = ReadAll(log);
  EXPECT_NE(text.find(display.empty() ? "Host: headless" : "Host: desktop"), std::string::npos) << text;
  EXPECT_NE(text.find("Host: " + signalName + " received, ending the run"), std::string::npos) << text;
  EXPECT_NE(text.find("Host: ran "), std::string::npos) << text;
  EXPECT_EQ(ReadAll(output).find("terminate called"), std::string::npos) << ReadAll(output);
  EXPECT_TRUE(fs::exists(dir / "SaveData.json"));
}

class ShutdownSignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir = dreamweave::testing::UniqueTempPath("dreamweave_signal");
};

constexpr struct {
  int signal;
  const char* name;
} kSignals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}};

TEST_F(ShutdownSignalTest, EachShutdownSignalEndsAHeadlessGameTheNormalWay) {
  for (const auto& s : kSignals) {
    SCOPED_TRACE(s.name);
    SignalTheRunningGame(s.signal, s.name, dir / s.name, "");
  }
}

TEST_F(ShutdownSignalTest, EachShutdownSignalEndsTheWindowedGameTheNormalWay) {
  VirtualDisplay display(dir);
  if (display.name.empty()) GTEST_SKIP() << "no Xvfb to open a window on";
  for (const auto& s : kSignals) {
    SCOPED_TRACE(s.name);
    SignalTheRunningGame(s.signal, s.name, dir / s.name, display.name);
  }
}

}  // namespace
