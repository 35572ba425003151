// A whole headless run in-process: options, exit statuses, and the log file matching the memory sink.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/scenes.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"
#include "ombrix/host/host_session.h"
#include "tests/support/unique_temp_path.h"

namespace ombrix {
namespace {
namespace fs = std::filesystem;

TEST(HostOptionsTest, BadOptionsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--seconds"}, "--seconds needs a positive number of seconds"},
      {{"--dt", "0"}, "--dt needs a positive number of seconds"},
      {{"--frames", "ten"}, "--frames needs a whole number"},
      {{"--seconds", "1", "--frames", "2"}, "--seconds and --frames cannot be used together"},
      {{"--scene"}, "--scene needs a value"},
      {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295"},
      {{"--tz", "Mars/Olympus"},
       "--tz needs an IANA time zone name such as Asia/Shanghai, Europe/Berlin or UTC (none named 'Mars/Olympus' in "
       "/usr/share/zoneinfo)"},
      {{"--tz", "../../etc/passwd"},
       "--tz needs an IANA time zone name such as Asia/Shanghai, Europe/Berlin or UTC (none named "
       "'../../etc/passwd' in /usr/share/zoneinfo)"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseHostOptions(c.args, &error));
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  auto ok = ParseHostOptions({"--headless", "--scene", "HostCheck", "--frames", "5", "--dt", "0.02", "--seed", "7"}, &error);
  ASSERT_TRUE(ok) << error;
  EXPECT_TRUE(ok->headless);
  EXPECT_EQ(ok->frames, 5);
  EXPECT_EQ(ok->dt, 0.02);
}

class HostSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dreamweave::RegisterScenes();
    fs::remove_all(dir);
    fs::create_directories(dir);
    Log::AddSink(sink);
  }
  void TearDown() override {
    Log::RemoveSink(sink);
    fs::remove_all(dir);
  }
  int Run(std::vector<std::string> args) {
    args.push_back("--data-dir");
    args.push_back(dir.string());
    std::string error;
    auto options = ParseHostOptions(args, &error);
    EXPECT_TRUE(options) << error;
    return RunSession(*options, nullptr, dir.string());
  }
  fs::path dir = dreamweave::testing::UniqueTempPath("dreamweave_host_session");
  std::shared_ptr<MemorySink> sink = std::make_shared<MemorySink>();
};

TEST_F(HostSessionTest, TwoSecondsAreOneHundredTwentyFramesAndTheLogFileMatchesTheMemorySink) {
  ASSERT_EQ(Run({"--headless", "--scene", "HostCheck", "--seconds", "2"}), kExitOk);
  EXPECT_EQ(Time::frameCount(), 120);
  std::ifstream file(dir / "dreamweave.log");
  std::vector<std::string> fileLines;
  // Each file line is the memory sink's line after a UTC time stamp ("2026-12-23T21:00:00.000Z ").
  for (std::string line; std::getline(file, line);) {
    ASSERT_GT(line.size(), 25u);
    EXPECT_EQ(line.substr(10, 1) + line.substr(23, 2), "TZ ") << line;
    fileLines.push_back(line.substr(25));
  }
  std::vector<std::string> sinkLines;
  for (const auto& e : sink->Entries()) sinkLines.push_back("[" + std::string(LogLevelName(e.level)) + "] " + e.message);
  EXPECT_EQ(fileLines, sinkLines);
  EXPECT_THAT(sinkLines, ::testing::Contains("[Info] Host: ran 120 frames"));
}

TEST_F(HostSessionTest, MissingSceneAndBrokenScriptGiveTheirStatuses) {
  EXPECT_EQ(Run({"--headless", "--scene", "NoSuchScene", "--frames", "1"}), kExitScene);
  std::ofstream(dir / "bad.txt") << "wait 1\nwiat 2\n";
  EXPECT_EQ(Run({"--headless", "--scene", "HostCheck", "--script", (dir / "bad.txt").string()}), kExitScript);
  EXPECT_EQ(Run({"--headless", "--scene", "HostCheck", "--script", (dir / "missing.txt").string()}), kExitScript);
}

TEST_F(HostSessionTest, ARunTimeScriptErrorIsOneLine) {
  std::ofstream(dir / "run.txt") << "wait 0.1\nclick NoSuchButton\n";
  ASSERT_EQ(Run({"--headless", "--scene", "HostCheck", "--script", (dir / "run.txt").string()}), kExitScript);
  int mentions = 0;
  for (const auto& e : sink->Entries()) mentions += e.message.find("NoSuchButton") != std::string::npos;
  EXPECT_EQ(mentions, 1);
}

TEST_F(HostSessionTest, TimeZoneOptionSetsTheRunsLocalZoneAndIsUndoneAfterwards) {
  std::ofstream(dir / "run.txt") << "wait 0.1\n";
  ASSERT_EQ(Run({"--headless", "--scene", "HostCheck", "--tz", "Asia/Tokyo", "--script", (dir / "run.txt").string()}),
            kExitOk);
  EXPECT_THAT(sink->Entries(), ::testing::Contains(::testing::Field(
                                   &LogEntry::message, ::testing::HasSubstr("local time zone Asia/Tokyo (now UTC+09:00)"))));
  const char* tz = std::getenv("TZ");
  EXPECT_NE(tz ? std::string(tz) : std::string(), "Asia/Tokyo");
}

// A PNG's width and height, from its header.
std::pair<int, int> PngSize(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  auto word = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
  return {word(16), word(20)};
}

TEST_F(HostSessionTest, HeadlessScreenshotsHaveTheSizeAskedForOrTheReferenceSize) {
  std::ofstream(dir / "shot.txt") << "screenshot " << (dir / "shot.png").string() << "\n";
  const std::string script = (dir / "shot.txt").string();
  ASSERT_EQ(Run({"--headless", "--scene", "HostCheck", "--size", "360x640", "--script", script}), kExitOk);
  EXPECT_EQ(PngSize(dir / "shot.png"), std::make_pair(360, 640));
  ASSERT_EQ(Run({"--headless", "--scene", "HostCheck", "--script", script}), kExitOk);
  EXPECT_EQ(PngSize(dir / "shot.png"), std::make_pair(1080, 1920));
}

TEST_F(HostSessionTest, ScriptWithoutLengthEndsWithTheScript) {
  std::ofstream(dir / "run.txt") << "wait 0.5\n";
  ASSERT_EQ(Run({"--headless", "--scene", "HostCheck", "--script", (dir / "run.txt").string()}), kExitOk);
  EXPECT_EQ(Time::frameCount(), 30);
  EXPECT_EQ(Engine::Current(), nullptr);  // the session's engine is gone
}

// The offline reward is reckoned when the game scene starts, so time away must come before it.
TEST_F(HostSessionTest, LeadingClockLinesAreTimeAwayBeforeTheFirstSceneStarts) {
  ASSERT_EQ(Run({"--headless", "--scene", "Game", "--frames", "5"}), kExitOk);
  std::ofstream(dir / "away.txt") << "# ten hours later\nclock +36000\nwait 0.5\nclick OfflineClaimButton\nwait 0.1\n";
  EXPECT_EQ(Run({"--headless", "--scene", "Game", "--script", (dir / "away.txt").string()}), kExitOk);
}

TEST_F(HostSessionTest, LengthsEndARunWhetherOrNotTheScriptIsStillGoing) {
  std::ofstream(dir / "long.txt") << "wait 5\n";
  const std::string script = (dir / "long.txt").string();
  ASSERT_EQ(Run({"--headless", "--scene", "HostCheck", "--frames", "10", "--script", script}), kExitOk);
  EXPECT_EQ(Time::frameCount(), 10);
  ASSERT_EQ(Run({"--headless", "--scene", "HostCheck", "--seconds", "0.5", "--script", script}), kExitOk);
  EXPECT_EQ(Time::frameCount(), 30);
}

}  // namespace
}  // namespace ombrix
