// The log file as a person reads it: time stamps, runs of identical lines folded, a bounded size with
// one previous file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ombrix/core/log.h"
#include "tests/support/unique_temp_path.h"

namespace ombrix {
namespace {

using ::testing::ElementsAre;
using Clock = std::chrono::system_clock;

// Writes entries through a FileSink into a temporary folder and then reads the file back line by
// line. The sink takes its time from a function that returns the fixture's `now`, so stamps change
// only through Advance and can be compared exactly. Tests that need the closing output put the
// sink in an inner block, because its destruction writes the count of an unfinished run.
std::vector<std::string> LinesOf(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class FileSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::unique_ptr<FileSink> Sink(std::size_t maxBytes = FileSink::kDefaultMaxBytes) {
    // The clock function captures the fixture, so a sink must not outlive the test that made it.
    return std::make_unique<FileSink>(path.string(), maxBytes, [this] { return now; });
  }
  void Advance(std::chrono::milliseconds by) { now += by; }

  std::filesystem::path folder = dreamweave::testing::UniqueTempPath("ombrix_file_sink");
  // Built from `folder`, so it has to stay declared after it.
  std::filesystem::path path = folder / "run.log";
  Clock::time_point now = Clock::time_point(std::chrono::seconds(1798059600));  // 2026-12-23T21:00:00Z
};

TEST_F(FileSinkTest, StampsEachLineAndFoldsRunsOfIdenticalEntries) {
  {
    auto sink = Sink();
    const LogEntry saved{LogLevel::Info, "💾 存档保存成功"};
    // The writes happen at 0, 16, 32 and 48 ms, and the last Advance leaves the clock at 64 ms.
    // The first entry is written with its own time; the three repeats become one line stamped
    // .064, when the warning ends the run.
    for (int i = 0; i < 4; ++i) {
      sink->Write(saved);
      Advance(std::chrono::milliseconds(16));
    }
    sink->Write({LogLevel::Warning, "💾 存档保存成功"});  // another level is another line
    // A single repeat is written as an ordinary second line, while two repeats, as with b below,
    // are folded into a count.
    sink->Write({LogLevel::Info, "a"});
    sink->Write({LogLevel::Info, "a"});
    sink->Write({LogLevel::Info, "b"});
    sink->Write({LogLevel::Info, "b"});
    sink->Write({LogLevel::Info, "b"});
  }  // closing writes the last run's count
  EXPECT_THAT(LinesOf(path), ElementsAre("2026-12-23T21:00:00.000Z [Info] 💾 存档保存成功",
                                         "2026-12-23T21:00:00.064Z [Info] 💾 存档保存成功 (repeated 3 times)",
                                         "2026-12-23T21:00:00.064Z [Warning] 💾 存档保存成功",
                                         "2026-12-23T21:00:00.064Z [Info] a", "2026-12-23T21:00:00.064Z [Info] a",
                                         "2026-12-23T21:00:00.064Z [Info] b",
                                         "2026-12-23T21:00:00.064Z [Info] b (repeated 2 times)"));
}

TEST_F(FileSinkTest, ALongRunIsCountedAtLeastOnceAMinute) {
  auto sink = Sink();
  for (int i = 0; i < 50 * 150; ++i) {  // two and a half minutes at 50 a second
    sink->Write({LogLevel::Info, "tick"});
    Advance(std::chrono::milliseconds(20));
  }
  // The sink is still open here. Of the 7500 entries the first is written at once, then 3000
  // repeats at 20 ms fill each full minute. The last 1499 are still waiting to be counted, which
  // leaves three lines.
  auto lines = LinesOf(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_THAT(lines[1], ::testing::EndsWith("[Info] tick (repeated 3000 times)"));
  EXPECT_THAT(lines[2], ::testing::EndsWith("[Info] tick (repeated 3000 times)"));
}

TEST_F(FileSinkTest, PastItsBoundTheFileBecomesTheOnePreviousFile) {
  constexpr std::size_t kBound = 1000;
  {
    std::ofstream(path) << "an earlier run\n";
    auto sink = Sink(kBound);
    // The 100 lines come to nearly 4000 bytes, so the bound is passed several times and older
    // content is dropped, not just moved once.
    for (int i = 0; i < 100; ++i) sink->Write({LogLevel::Info, "line " + std::to_string(i)});
  }
  const auto previous = std::filesystem::path(path.string() + ".previous");
  EXPECT_LE(std::filesystem::file_size(path), kBound);
  EXPECT_LE(std::filesystem::file_size(previous), kBound);
  EXPECT_THAT(LinesOf(path).back(), ::testing::EndsWith("[Info] line 99"));
  const auto before = LinesOf(previous);
  // If the current file holds n lines, they are the last n, and the previous file must end with
  // number 99 - n. No line is lost at the switch.
  EXPECT_THAT(before.back(), ::testing::EndsWith("[Info] line " + std::to_string(99 - LinesOf(path).size())));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
}

}  // namespace
}  // namespace ombrix
