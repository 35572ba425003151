// The game started Java-first, as a phone starts it: a JVM (the arm64 one under the emulator in a cross
// build) with -Xcheck:jni loads the app's jars into a class loader of their own, off the class path, and
// DreamweaveNative loads libdreamweave.so; a script's "debug java-classes" looks every app class up from a
// native thread. A harness plays the activity's life cycle from its own thread, each call once the log
// shows the step before it; the launcher ends the run on SIGTERM. Each run checks the exit status, the
// save, the log's order of events and that the JVM reported no JNI misuse.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/app/child_process.h"
#include "tests/support/unique_temp_path.h"

namespace dreamweave::testing {
namespace {
namespace fs = std::filesystem;

// The JVM's command line up to its class path; a cross build's goes through the emulator.
std::vector<std::string> JavaCommand() {
  std::vector<std::string> args = Words(DREAMWEAVE_EMULATOR);
  args.insert(args.end(), {DREAMWEAVE_JAVA, "-Xcheck:jni"});
  return args;
}

int CountLines(const std::string& text, const std::string& word) {
  int count = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) count += line.find(word) != std::string::npos;
  return count;
}

// A number field of the save ("prayAdTodayCount": 1), or -1 when missing.
double SaveNumber(const std::string& save, const std::string& field) {
  std::smatch match;
  const std::regex pattern("\"" + field + "\"\\s*:\\s*(-?[0-9.eE+-]+)");
  return std::regex_search(save, match, pattern) ? std::stod(match[1]) : -1;
}

// Where each text first appears in `text` after the previous one's, in order; fails at the first missing.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& expected) {
  std::size_t at = 0;
  for (const auto& item : expected) {
    const std::size_t found = text.find(item, at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: '" << item << "' in\n" << text;
    at = found + item.size();
  }
}

class JavaFirstTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }

  // Runs `args` to its end (a generous guard against a hung child: the emulated JVM is slow) and
  // answers its exit status.
  int RunToEnd(const std::vector<std::string>& args) {
    Child child = Spawn(args, "", output);
    EXPECT_GT(child.pid, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (waitpid(child.pid, &child.status, WNOHANG) != child.pid) {
      if (std::chrono::steady_clock::now() > until) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &child.status, 0);
        ADD_FAILURE() << "the run did not end\n" << ReadAll(output);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Status(child.status);
  }

  int Status(int raw) {
    EXPECT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw) << "\n" << ReadAll(output);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  void ExpectNoJniWarnings() {
    const std::string text = ReadAll(output);
    EXPECT_EQ(CountLines(text, "WARNING"), 0) << text;
    EXPECT_EQ(text.find("FATAL ERROR"), std::string::npos) << text;
    EXPECT_EQ(text.find("Exception"), std::string::npos) << text;
  }

  fs::path dir = UniqueTempPath("dreamweave_java_first");
  fs::path data = dir / "data", log = data / "dreamweave.log", output = dir / "output.txt";
};

// The whole phone life of a rewarded advert: the script accepts the consent, opens the pray panel and
// starts its advert, which the app's going to the background pauses; back in front it plays to its
// reward (the library's Java worker thread to native code to the game), the back key closes it, and
// onDestroy ends the run with the save. The session is recorded: the activity's input is in it.
TEST_F(JavaFirstTest, ARewardedAdvertThroughBackgroundForegroundBackKeyAndOnDestroy) {
  const fs::path script = dir / "pray.txt", recording = dir / "recording.txt";
  {
    std::ofstream out(script);
    // Native threads reach the app's classes only through the app's loader, never the class path.
    out << "debug java-classes\n"
        << "wait 0.5\nclick PrivacyAcceptButton\nwait 3\nclick PrayButton\nwait 0.3\nclick QiyuanPrayButton\n"
           "wait 2\nscreenshot "
        << (dir / "advert.png").string() << "\n";
  }
  std::vector<std::string> args = JavaCommand();
  args.insert(args.end(), {"-cp", DREAMWEAVE_HARNESS_CLASS_PATH, "com.velmora.dreamweave.test.JavaFirstHarness",
                           DREAMWEAVE_JAR_DIR, DREAMWEAVE_LIBRARY, log.string(),
                           // The script is done: to the background while the advert plays.
                           "await:Screenshot: ", "onPause", "await:Application: in the background",
                           // Long enough for the advert to end natively were it not paused.
                           "sleep:1000", "onResume", "await:Application: back in the foreground",
                           "await:契约广告观看完成", "onBackPressed", "await:激励广告1 关闭", "onDestroy", "--",
                           // The run goes on after the script as fast as it can, to a cap it never reaches; an
                           // hour-long advert (about half a second of those frames natively) is still playing
                           // when the harness, however loaded the machine, hears that the script is done.
                           "--headless", "--script", script.string(), "--data-dir", data.string(), "--dt", "0.01",
                           "--seconds", "100000", "--ads", "length=3600", "--seed", "5", "--record",
                           recording.string()});
  ASSERT_EQ(RunToEnd(args), 0) << ReadAll(output);

  ExpectNoJniWarnings();
  EXPECT_NE(ReadAll(output).find("harness: the app's classes are off the class path"), std::string::npos);
  EXPECT_EQ(ReadAll(output).find("harness: FAILED"), std::string::npos) << ReadAll(output);
  const std::string text = ReadAll(log);
  ExpectInOrder(text, {"Host: headless", "Host: every app class found from a native thread", "激励广告1 展示", "Application: in the background",
                       "Application: back in the foreground", "激励广告1 奖励回调，验证:True", "契约广告观看完成",
                       "Application: the back key", "激励广告1 关闭",
                       "Application: the app is being destroyed, ending the run", "Host: ran "});
  const std::string save = ReadAll(data / "SaveData.json");
  EXPECT_EQ(SaveNumber(save, "prayAdTodayCount"), 1) << save;
  const double buff = SaveNumber(save, "prayBuffRemainTime");
  EXPECT_GT(buff, 0) << save;
  EXPECT_LE(buff, 3600) << save;
  // Recorded as the window's minimising and Escape are.
  ExpectInOrder(ReadAll(recording), {"click QiyuanPrayButton", "background\n", "foreground\n", "keydown Escape\n"});
}

// The launcher people run: SIGTERM (as Ctrl-C) reaches the JVM, whose shutdown calls onDestroy and waits
// for the program's own end, with its last save and the executable's exit status for a signal: 0.
TEST_F(JavaFirstTest, TheLauncherEndsTheRunOnSigtermThroughOnDestroyWithTheSave) {
  std::vector<std::string> args = JavaCommand();
  args.insert(args.end(), {"-jar", DREAMWEAVE_LAUNCHER_JAR, "--library", DREAMWEAVE_LIBRARY, "--headless", "--scene",
                           "Game", "--data-dir", data.string()});
  Child child = Spawn(args, "", output);
  ASSERT_GT(child.pid, 0);
  // The advertising layer has loaded an advert through the app's bridge class and the simulated library.
  ASSERT_TRUE(WaitFor([&] { return ReadAll(log).find("加载成功") != std::string::npos; }, child.pid,
                      std::chrono::seconds(300)))
      << ReadAll(output);
  kill(child.pid, SIGTERM);
  ASSERT_EQ(waitpid(child.pid, &child.status, 0), child.pid);
  EXPECT_EQ(Status(child.status), 0) << ReadAll(output);

  ExpectNoJniWarnings();
  ExpectInOrder(ReadAll(log), {"Host: headless", "Application: the app is being destroyed, ending the run", "Host: ran "});
  const std::string save = ReadAll(data / "SaveData.json");
  EXPECT_EQ(SaveNumber(save, "prayAdTodayCount"), 0) << save;
  EXPECT_EQ(SaveNumber(save, "lv"), 1) << save;
}

}  // namespace
}  // namespace dreamweave::testing
