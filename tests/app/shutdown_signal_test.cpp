// Ctrl-C, SIGTERM, SIGHUP and SIGQUIT end a running game the normal way, headless and in a window (on Xvfb when it is
// installed): exit status 0, the last save written, the log closed with its final line, and nothing
// thrown on the way out (the JVM is up when the signal comes).
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "tests/app/child_process.h"
#include "tests/support/unique_temp_path.h"

namespace {
namespace fs = std::filesystem;
using dreamweave::testing::Child;
using dreamweave::testing::ReadAll;
using dreamweave::testing::Spawn;
using dreamweave::testing::WaitFor;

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
  std::vector<std::string> args = dreamweave::testing::Words(DREAMWEAVE_EMULATOR);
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
