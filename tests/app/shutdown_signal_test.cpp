// Ctrl-C and SIGTERM end a running game the normal way: exit status 0, the last save written, the log
// closed with its final line, and nothing thrown on the way out (the JVM is up when the signal comes).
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
#include <thread>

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

// Starts the game headless with stdout and stderr in `output`.
Child StartGame(const fs::path& dataDir, const fs::path& output) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  std::string dir = dataDir.string();
  const char* argv[] = {DREAMWEAVE_EXECUTABLE, "--headless", "--scene", "Game", "--data-dir", dir.c_str(), nullptr};
  Child child;
  EXPECT_EQ(posix_spawn(&child.pid, DREAMWEAVE_EXECUTABLE, &files, nullptr, const_cast<char**>(argv), environ), 0);
  posix_spawn_file_actions_destroy(&files);
  return child;
}

// Waits until the log shows the advert loaded through the JVM, so the signal finds the JVM running.
bool WaitForLogLine(const fs::path& log, const std::string& line, pid_t pid) {
  for (int i = 0; i < 600; ++i) {  // a guard against a hung child, not a speed check
    if (ReadAll(log).find(line) != std::string::npos) return true;
    if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(ShutdownSignalTest, SigintAndSigtermEndTheGameTheNormalWay) {
  struct Case {
    int signal;
    const char* name;
  } cases[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = dreamweave::testing::UniqueTempPath(std::string("dreamweave_signal_") + c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path log = dir / "dreamweave.log", output = dir / "output.txt";
    Child child = StartGame(dir, output);
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(WaitForLogLine(log, "加载成功", child.pid)) << ReadAll(output);
    kill(child.pid, c.signal);
    ASSERT_EQ(waitpid(child.pid, &child.status, 0), child.pid);

    EXPECT_TRUE(WIFEXITED(child.status)) << "ended by signal " << WTERMSIG(child.status) << "\n" << ReadAll(output);
    EXPECT_EQ(WEXITSTATUS(child.status), 0) << ReadAll(output);
    const std::string text = ReadAll(log);
    EXPECT_NE(text.find(std::string("Host: ") + c.name + " received, ending the run"), std::string::npos) << text;
    EXPECT_NE(text.find("Host: ran "), std::string::npos) << text;
    EXPECT_EQ(ReadAll(output).find("terminate called"), std::string::npos) << ReadAll(output);
    EXPECT_TRUE(fs::exists(dir / "SaveData.json"));
    fs::remove_all(dir);
  }
}

}  // namespace
