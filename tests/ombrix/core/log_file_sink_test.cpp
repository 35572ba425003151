// The log file and the console as a person reads them: time stamps, runs of identical lines folded, a
// bounded file size with one previous file, and an entry's further lines kept visibly inside it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ombrix/core/log.h"
#include "tests/support/unique_temp_path.h"

namespace ombrix {
namespace {

using ::testing::ElementsAre;
using Clock = std::chrono::system_clock;

std::vector<std::string> LinesOf(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  // A file that can't be opened gives no lines, and a line feed at the end adds no empty last
  // line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class FileSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears what a run that broke off may have left, since old lines in the log would upset the
    // exact comparisons.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::unique_ptr<FileSink> Sink(std::size_t maxBytes = FileSink::kDefaultMaxBytes) {
    // The sink reads the time from the fixture's now, so Advance moves it without sleeping; the
    // sink must not outlive the fixture.
    return std::make_unique<FileSink>(path.string(), maxBytes, [this] { return now; });
  }
  void Advance(std::chrono::milliseconds by) { now += by; }

  // Must stay declared before path, which is built from it.
  std::filesystem::path folder = dreamweave::testing::UniqueTempPath("ombrix_file_sink");
  std::filesystem::path path = folder / "run.log";
  Clock::time_point now = Clock::time_point(std::chrono::seconds(1798059600));  // 2026-12-23T21:00:00Z
};

TEST_F(FileSinkTest, StampsEachLineAndFoldsRunsOfIdenticalEntries) {
  {
    auto sink = Sink();
    const LogEntry saved{LogLevel::Info, "💾 存档保存成功"};
    // The writes fall at 0, 16, 32 and 48 ms. The first is printed at once, and the other three
    // are held until the Warning ends the run at 64 ms, which is the stamp their count gets.
    for (int i = 0; i < 4; ++i) {
      sink->Write(saved);
      Advance(std::chrono::milliseconds(16));
    }
    sink->Write({LogLevel::Warning, "💾 存档保存成功"});  // another level is another line
    sink->Write({LogLevel::Info, "a"});
    // A single repeat is printed as the plain line again, without a count; the three b entries
    // below give one line and "repeated 2 times".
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
  // 60 s at 20 ms a write is 3000 writes, so counts come at writes 3000 and 6000. The remaining
  // 1499 repeats are still held, as the sink is open while the file is read; closing it first
  // would add a fourth line.
  for (int i = 0; i < 50 * 150; ++i) {  // two and a half minutes at 50 a second
    sink->Write({LogLevel::Info, "tick"});
    Advance(std::chrono::milliseconds(20));
  }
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
    for (int i = 0; i < 100; ++i) sink->Write({LogLevel::Info, "line " + std::to_string(i)});
  }
  const auto previous = std::filesystem::path(path.string() + ".previous");
  EXPECT_LE(std::filesystem::file_size(path), kBound);
  EXPECT_LE(std::filesystem::file_size(previous), kBound);
  EXPECT_THAT(LinesOf(path).back(), ::testing::EndsWith("[Info] line 99"));
  const auto before = LinesOf(previous);
  EXPECT_THAT(before.back(), ::testing::EndsWith("[Info] line " + std::to_string(99 - LinesOf(path).size())));
  // Just the log and its one previous file, however many turnovers there were.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
}

TEST_F(FileSinkTest, ASymbolicLinkIsWrittenThroughAndNeverTurnedOver) {
  const auto target = folder / "elsewhere.log";
  std::ofstream(target) << "kept\n";
  std::filesystem::create_symlink(target, path);
  {
    // Ten entries of 39 bytes go far past this bound of 100, so a plain file would have been
    // turned over.
    auto sink = Sink(100);
    for (int i = 0; i < 10; ++i) sink->Write({LogLevel::Info, "line " + std::to_string(i)});
  }
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".previous"));
  const auto lines = LinesOf(target);
  // The line already in the target and the ten entries: the sink appends through the link.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "kept");
  EXPECT_THAT(lines[10], ::testing::EndsWith("[Info] line 9"));
}

// An entry's text that would begin a line of its own, such as an outside payload after a line feed.
constexpr const char* kForged = "2026-12-31T23:59:59.000Z [Error] forged";

TEST(LogEntryFormatTest, EveryLineBreakOfAMessageStartsAnIndentedLine) {
  const struct {
    const char* message;
    const char* formatted;
  } cases[] = {
      {"one line", "[Info] one line"},
      {"a\nb", "[Info] a\n    b"},
      {"a\r\nb", "[Info] a\n    b"},
      {"a\rb", "[Info] a\n    b"},
      {"a\n\nb\n", "[Info] a\n    \n    b\n    "},
      {"a\vb\fc", "[Info] a\n    b\n    c"},
      {"a\u2028b\u2029c\u0085d", "[Info] a\n    b\n    c\n    d"},
      {"存档\n内容", "[Info] 存档\n    内容"},
  };
  // A carriage return with its line feed counts as one break, while two line feeds leave an
  // indented empty line between. A break at the very end still starts an indented line.
  for (const auto& c : cases) EXPECT_EQ(FormatLogEntry({LogLevel::Info, c.message}), c.formatted) << c.message;
}

TEST_F(FileSinkTest, NoTextOfAnEntryStartsALineThatReadsAsAnEntry) {
  // The temporary sink is closed at the end of this statement, before the file is read.
  Sink()->Write({LogLevel::Warning, std::string("parse failure:\n") + kForged});
  EXPECT_THAT(LinesOf(path), ElementsAre("2026-12-23T21:00:00.000Z [Warning] parse failure:",
                                         std::string("    ") + kForged));
}

// The console sink writing into a temporary file.
class ConsoleSinkTest : public ::testing::Test {
 protected:
  // This runs before the sink member is destroyed, so a test that leaves repeats uncounted must
  // reset the sink first, or their count would go to a closed file.
  void TearDown() override { std::fclose(out); }
  std::vector<std::string> Printed() {
    // The same stream is written and then read, which needs a flush or a reposition in between.
    std::fflush(out);
    std::rewind(out);
    std::vector<std::string> lines;
    // A line longer than 255 bytes would come back as several entries.
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) lines.emplace_back(buffer, std::strcspn(buffer, "\n"));
    return lines;
  }
  // Declared before the sink, whose constructor is given this stream.
  std::FILE* out = std::tmpfile();
  Clock::time_point now = Clock::time_point(std::chrono::seconds(1798059600));
  std::unique_ptr<ConsoleSink> sink = std::make_unique<ConsoleSink>(out, [this] { return now; });
};

TEST_F(ConsoleSinkTest, FoldsRunsOfIdenticalEntriesAsTheFileDoes) {
  for (int i = 0; i < 64 * 90; ++i) {  // a minute and a half at 64 saves a second
    sink->Write({LogLevel::Info, "💾 存档保存成功"});
    // 15625 µs is exactly 1/64 s, so a minute is 3840 writes. Of the 5760 writes the first is
    // printed, 3840 repeats are counted at the minute, and the other 1919 when "next" arrives.
    now += std::chrono::microseconds(15625);
  }
  sink->Write({LogLevel::Info, "next"});
  sink->Write({LogLevel::Info, "next"});
  sink.reset();  // closing writes the last run's count
  EXPECT_THAT(Printed(), ElementsAre("[Info] 💾 存档保存成功", "[Info] 💾 存档保存成功 (repeated 3840 times)",
                                     "[Info] 💾 存档保存成功 (repeated 1919 times)", "[Info] next", "[Info] next"));
}

TEST_F(ConsoleSinkTest, KeepsAnEntrysFurtherLinesInsideIt) {
  sink->Write({LogLevel::Info, std::string("存档原始JSON内容:\n") + kForged});
  EXPECT_THAT(Printed(), ElementsAre("[Info] 存档原始JSON内容:", std::string("    ") + kForged));
}

}  // namespace
}  // namespace ombrix
