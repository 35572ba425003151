// A whole headless run in-process: options, exit statuses, and the log file matching the memory sink.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/scenes.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/scene_manager.h"
#include "ombrix/core/wall_clock.h"
#include "ombrix/core/app_lifecycle.h"
#include "ombrix/core/application.h"
#include "ombrix/host/host_session.h"
#include "tests/support/unique_temp_path.h"

namespace ombrix {
namespace {
namespace fs = std::filesystem;

// Compares the message exactly, so rewording an option's error or changing its range in
// ParseHostOptions has to be matched here. The zone cases show that a name climbing out of the
// zoneinfo folder gets the same answer as one that does not exist there.
TEST(HostOptionsTest, BadOptionsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--seconds"}, "--seconds needs a number of seconds from 0 to 10000000"},
      {{"--seconds", "1e20"}, "--seconds needs a number of seconds from 0 to 10000000"},
      {{"--seconds", "nan"}, "--seconds needs a number of seconds from 0 to 10000000"},
      {{"--dt", "0"}, "--dt needs a number of seconds from 0.000001 to 1"},
      {{"--dt", "1e-300"}, "--dt needs a number of seconds from 0.000001 to 1"},
      {{"--dt", "1e20"}, "--dt needs a number of seconds from 0.000001 to 1"},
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
  // An exact comparison works because the parsed text and the literal 0.02 both round to the same
  // nearest double.
  EXPECT_EQ(ok->dt, 0.02);
}

// Gives the runs of a test one shared folder and one memory sink. Whatever a run leaves in the
// folder is there for the next run of the same test, which the save, recording and offline tests
// rely on; nothing passes from one test to the next that way.
class HostSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dreamweave::RegisterScenes();
    // Cleared before use as well as in TearDown, since a process that died in the middle of a test
    // would have left its files behind.
    fs::remove_all(dir);
    fs::create_directories(dir);
    Log::AddSink(sink);
  }
  void TearDown() override {
    // Log keeps its sinks beyond the fixture's life, so without this a later test's messages would
    // still be delivered to this test's sink.
    Log::RemoveSink(sink);
    fs::remove_all(dir);
  }
  // Takes the arguments by value, so the data folder can be appended while the caller's list stays
  // as it was. The result is the session's exit status; the log and saves land in the test's
  // folder.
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
  // Without --dt a frame is a sixtieth of a second, so 2 s come to 2 × 60 = 120 frames.
  EXPECT_EQ(Time::frameCount(), 120);
  std::ifstream file(dir / (CurrentAppIdentity().name + ".log"));
  std::vector<std::string> fileLines;
  // Each file line is the memory sink's line after a UTC time stamp ("2026-12-23T21:00:00.000Z ").
  for (std::string line; std::getline(file, line);) {
    // The stamp is 24 characters and a space: 'T' stands at index 10, 'Z' at 23 and the space at
    // 24. The length check must come first, as substr throws when it starts past the end of a
    // short line.
    ASSERT_GT(line.size(), 25u);
    EXPECT_EQ(line.substr(10, 1) + line.substr(23, 2), "TZ ") << line;
    fileLines.push_back(line.substr(25));
  }
  std::vector<std::string> sinkLines;
  // Rebuilds the file's form, such as "[Info] Host: ran 120 frames". A message holding a line
  // break would be one entry here but two lines in the file, and the lists would differ.
  for (const auto& e : sink->Entries()) sinkLines.push_back("[" + std::string(LogLevelName(e.level)) + "] " + e.message);
  EXPECT_EQ(fileLines, sinkLines);
  // Two empty lists would be equal too; this proves that the run's messages reached them.
  EXPECT_THAT(sinkLines, ::testing::Contains("[Info] Host: ran 120 frames"));
}

TEST_F(HostSessionTest, MissingSceneAndBrokenScriptGiveTheirStatuses) {
  EXPECT_EQ(Run({"--headless", "--scene", "NoSuchScene", "--frames", "1"}), kExitScene);
  // The second line is misspelt on purpose: an unknown command must end in the script status, the
  // same one a script file that does not exist gives.
  std::ofstream(dir / "bad.txt") << "wait 1\nwiat 2\n";
  EXPECT_EQ(Run({"--headless", "--scene", "HostCheck", "--script", (dir / "bad.txt").string()}), kExitScript);
  EXPECT_EQ(Run({"--headless", "--scene", "HostCheck", "--script", (dir / "missing.txt").string()}), kExitScript);
}

TEST_F(HostSessionTest, ARunTimeScriptErrorIsOneLine) {
  std::ofstream(dir / "run.txt") << "wait 0.1\nclick NoSuchButton\n";
  ASSERT_EQ(Run({"--headless", "--scene", "HostCheck", "--script", (dir / "run.txt").string()}), kExitScript);
  int mentions = 0;
  // The comparison yields 0 or 1, so this counts the entries that name the button. The script is
  // well formed and waits first, so the error arises while the scene is running, and it must be
  // logged once, not again by each layer that passes it on.
  for (const auto& e : sink->Entries()) mentions += e.message.find("NoSuchButton") != std::string::npos;
  EXPECT_EQ(mentions, 1);
}

// A frame step of 0 (a recording's first frame) stops the clock: a wait after it is an error, not a hang.
TEST_F(HostSessionTest, AWaitWhileTheFrameStepIsZeroIsAnErrorNotAHang) {
  std::ofstream(dir / "run.txt") << "step 0\nwait 1\n";
  ASSERT_EQ(Run({"--headless", "--scene", "HostCheck", "--script", (dir / "run.txt").string()}), kExitScript);
  EXPECT_TRUE(sink->Contains("Automation: " + (dir / "run.txt").string() + ":2: wait cannot end while the frame step is 0"))
      << sink->Messages().back();
}

TEST_F(HostSessionTest, TimeZoneOptionSetsTheRunsLocalZoneAndIsUndoneAfterwards) {
  std::ofstream(dir / "run.txt") << "wait 0.1\n";
  ASSERT_EQ(Run({"--headless", "--scene", "HostCheck", "--tz", "Asia/Tokyo", "--script", (dir / "run.txt").string()}),
            kExitOk);
  EXPECT_THAT(sink->Entries(), ::testing::Contains(::testing::Field(
                                   &LogEntry::message, ::testing::HasSubstr("local time zone Asia/Tokyo (now UTC+09:00)"))));
  const char* tz = std::getenv("TZ");
  // getenv gives null for an unset variable, and a string must not be built from null, so unset is
  // turned into an empty string before comparing.
  EXPECT_NE(tz ? std::string(tz) : std::string(), "Asia/Tokyo");
}

// Logs the local time of 2026-12-31T15:30:00Z and the process's TZ variable as the scene sees them.
void RegisterLocalDateProbe() {
  // The function runs when a session loads the scene, so its log line shows the zone in force
  // inside the run. The numbers are not padded: half past midnight on 1 January prints as
  // "2027-1-1 0:30".
  SceneManager::Register("LocalDateProbe", [] {
    const LocalDateTime local = WallClock::ToLocal(*ParseIso8601("2026-12-31T15:30:00Z"));
    const char* tz = std::getenv("TZ");
    Log::Info("probe: " + std::to_string(local.year) + "-" + std::to_string(local.month) + "-" +
              std::to_string(local.day) + " " + std::to_string(local.hour) + ":" + std::to_string(local.minute) +
              " TZ=" + (tz ? tz : "unset"));
  });
}

// The chosen instant falls on different dates by zone: 15:30 UTC plus 9 hours is 0:30 on 1 January
// 2027 in Tokyo, while New York, 5 hours behind in winter, still has 10:30 on 31 December.
TEST_F(HostSessionTest, LocalDatesFollowTheTimeZoneOptionWithoutTouchingTheProcesssZone) {
  RegisterLocalDateProbe();
  std::ofstream(dir / "run.txt") << "wait 0.1\n";
  const char* before = std::getenv("TZ");
  // Copied into a string at once, because the pointer from getenv may stop being valid when the
  // environment is changed.
  const std::string unchanged = std::string(" TZ=") + (before ? before : "unset");
  const struct {
    const char* zone;
    bool scripted;
    std::string probe;
  } cases[] = {
      {"Asia/Tokyo", true, "probe: 2027-1-1 0:30" + unchanged},
      {"Asia/Tokyo", false, "probe: 2027-1-1 0:30" + unchanged},
      {"America/New_York", false, "probe: 2026-12-31 10:30" + unchanged},
      {"UTC", true, "probe: 2026-12-31 15:30" + unchanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + (c.scripted ? " scripted" : ""));
    // Both Tokyo cases expect the same line, so without clearing, the second could pass on what
    // the first one logged.
    sink->Clear();
    std::vector<std::string> args{"--headless", "--scene", "LocalDateProbe", "--tz", c.zone};
    // Covers both ways a run gets its length, by script and by frame count, since the zone has to
    // be set before the scene loads in either.
    if (c.scripted) args.insert(args.end(), {"--script", (dir / "run.txt").string()});
    else args.insert(args.end(), {"--frames", "1"});
    ASSERT_EQ(Run(args), kExitOk);
    EXPECT_TRUE(sink->Contains(c.probe)) << ::testing::PrintToString(sink->Messages());
  }
}

// A device like /dev/null at `path`, made where a faulty run could rename it without harm; only root
// may make one, and only root could rename the real one.
fs::path NullDevice(const fs::path& path) {
  // Character device 1, 3 is Linux's null device. Where mknod is refused, nothing is made at the
  // path and the system's own device is used instead.
  if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return path;
  return "/dev/null";
}

// Each case prepares its path just before its own run, then checks the status, the text on stderr,
// whether a ".previous" file appeared and whether the same kind of thing still stands there. All
// cases share the folder, so their names must differ, and the checks after the loop read what the
// cases left behind.
TEST_F(HostSessionTest, TheLogIsKeptOnlyFromARegularFileAndNeverReplacesAnythingElse) {
  const fs::path target = dir / "target.log";
  int reader = -1;
  const struct {
    const char* name;
    std::function<fs::path()> prepare;  // makes what stands at the path, and returns it
    int status;
    const char* error;  // in the first line on stderr; empty when the run goes on
  } cases[] = {
      {"regular file",
       [&] {
         // The temporary stream is closed at the end of the statement, so the old line is in the
         // file before the run starts.
         std::ofstream(dir / "run.log") << "the last run\n";
         return dir / "run.log";
       },
       kExitOk, ""},
      {"absent", [&] { return dir / "new.log"; }, kExitOk, ""},
      {"folder",
       [&] {
         fs::create_directories(dir / "logs" / "kept");
         return dir / "logs";
       },
       kExitSetup, "is a folder, not a file"},
      {"device", [&] { return NullDevice(dir / "null"); }, kExitSetup, "is a device, not a file"},
      {"symbolic link to a file",
       [&] {
         std::ofstream(target) << "the last run\n";
         fs::create_symlink(target, dir / "link.log");
         return dir / "link.log";
       },
       kExitOk, ""},
      {"standard error",  // as /dev/stderr is
       [&] {
         // The link is resolved when it is opened, and by then the capture in the loop has pointed
         // descriptor 2 at a temporary file.
         fs::create_symlink("/proc/self/fd/2", dir / "stderr");
         return dir / "stderr";
       },
       kExitOk, ""},
      {"symbolic link to a device",
       [&] {
         fs::create_symlink(NullDevice(dir / "null2"), dir / "null.log");
         return dir / "null.log";
       },
       kExitSetup, "leads to a device, not a file"},
      {"symbolic link to a pipe someone reads",
       [&] {
         mkfifo((dir / "read pipe").c_str(), 0644);
         // O_NONBLOCK lets the read end open at once instead of waiting for a writer. The
         // descriptor stays open until after the loop, so the pipe has a reader throughout its run
         // and opening it for writing would succeed.
         reader = ::open((dir / "read pipe").c_str(), O_RDONLY | O_NONBLOCK);
         fs::create_symlink(dir / "read pipe", dir / "read.log");
         return dir / "read.log";
       },
       kExitSetup, "leads to a pipe or socket, not a file"},
      {"symbolic link to a pipe nobody reads",  // a plain open would wait for a reader for ever
       [&] {
         mkfifo((dir / "pipe").c_str(), 0644);
         fs::create_symlink(dir / "pipe", dir / "pipe.log");
         return dir / "pipe.log";
       },
       kExitSetup, "leads to a pipe or socket, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = c.prepare();
    // symlink_status looks at the link itself, not at what it leads to, so a link replaced by a
    // plain file would be noticed.
    const auto typeBefore = fs::symlink_status(path).type();
    ::testing::internal::CaptureStderr();
    const int status = Run({"--headless", "--scene", "HostCheck", "--frames", "1", "--log", path.string()});
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status);
    EXPECT_THAT(stderrText, ::testing::HasSubstr(c.error));
    // Compared as a string_view, because == on two char pointers would compare addresses rather
    // than text.
    const bool keepsPrevious = std::string_view(c.name) == "regular file";
    EXPECT_EQ(fs::exists(path.string() + ".previous"), keepsPrevious);
    // The absent path has no earlier type to compare with, and at the regular file's path a new
    // log now stands in place of the renamed one.
    if (typeBefore != fs::file_type::not_found && !keepsPrevious) {
      EXPECT_EQ(fs::symlink_status(path).type(), typeBefore);  // the same thing stands there
    }
  }
  ::close(reader);
  EXPECT_TRUE(fs::is_directory(dir / "logs" / "kept"));
  auto linesOf = [](const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  };
  EXPECT_THAT(linesOf(dir / "run.log.previous"), ::testing::ElementsAre("the last run"));
  EXPECT_THAT(linesOf(dir / "run.log"), ::testing::Contains(::testing::EndsWith("[Info] Host: ran 1 frames")));
  EXPECT_THAT(linesOf(dir / "new.log"), ::testing::Contains(::testing::EndsWith("[Info] Host: ran 1 frames")));
  const auto throughLink = linesOf(target);  // written through the link, after what was there
  // front and back need at least one line, so an empty file has to stop the test here.
  ASSERT_FALSE(throughLink.empty());
  EXPECT_EQ(throughLink.front(), "the last run");
  EXPECT_THAT(throughLink.back(), ::testing::EndsWith("[Info] Host: ran 1 frames"));
}

// The old recording is renamed beside the real file: through link.rec it becomes
// target.rec.previous, the new one is written as target.rec, and the link itself stays.
TEST_F(HostSessionTest, AnExistingRecordingIsKeptAsPreviousAlsoThroughALink) {
  std::ofstream(dir / "run.rec") << "the last recording\n";
  std::ofstream(dir / "target.rec") << "the linked recording\n";
  // A relative target is resolved from the link's own folder, not from the working directory.
  fs::create_symlink("target.rec", dir / "link.rec");
  for (const char* name : {"run.rec", "link.rec"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Run({"--headless", "--scene", "HostCheck", "--frames", "3", "--record", (dir / name).string()}), kExitOk);
  }
  EXPECT_EQ(ReadFileText(dir / "run.rec.previous"), "the last recording\n");
  EXPECT_EQ(ReadFileText(dir / "target.rec.previous"), "the linked recording\n");
  EXPECT_TRUE(fs::is_symlink(dir / "link.rec"));
  for (const char* made : {"run.rec", "target.rec"}) {
    const auto text = ReadFileText(dir / made);
    ASSERT_TRUE(text);
    EXPECT_THAT(*text, ::testing::HasSubstr("HostCheck")) << made;  // this run's recording
  }
}

// An activity's event may arrive at any point of a frame, also while the engine runs work posted to the
// main thread: it is applied where the recorder listens, so the recording has it all the same.
TEST_F(HostSessionTest, ALifecycleEventPostedDuringTheFrameIsAppliedWhereTheRecordingSeesIt) {
  SceneManager::Register("LifecycleInFrame", [] {
    // Loading the scene only queues this work; the engine runs it later from its main context, so
    // both events are posted from inside a frame.
    Engine::Current()->mainContext().Post([] {
      PostAppLifecycleEvent(AppLifecycleEvent::Pause);
      PostAppLifecycleEvent(AppLifecycleEvent::Resume);
    });
  });
  ASSERT_EQ(Run({"--headless", "--scene", "LifecycleInFrame", "--frames", "3", "--record", (dir / "run.rec").string()}),
            kExitOk);
  const auto text = ReadFileText(dir / "run.rec");
  ASSERT_TRUE(text);
  // Both changes must be recorded, next to each other and in order, although the pause is undone
  // at once and the app ends in the foreground.
  EXPECT_THAT(*text, ::testing::HasSubstr("background\nforeground\n"));
  EXPECT_FALSE(Application::isInBackground());
}

// A save kept in another folder (a synced one) through a link stays linked: the file there is replaced
// whole, by a rename in its own folder.
TEST_F(HostSessionTest, ASaveThatIsALinkIsWrittenThroughItIntoItsTargetsFolder) {
  // The first run has to last long enough to write a save, as the rename below throws if there is
  // no file to move.
  ASSERT_EQ(Run({"--headless", "--scene", "Game", "--seconds", "6"}), kExitOk);
  fs::create_directories(dir / "synced");
  fs::rename(dir / "SaveData.json", dir / "synced" / "SaveData.json");
  fs::create_symlink(fs::path("synced") / "SaveData.json", dir / "SaveData.json");
  struct stat before {};
  ASSERT_EQ(stat((dir / "synced" / "SaveData.json").c_str(), &before), 0);

  ASSERT_EQ(Run({"--headless", "--scene", "Game", "--seconds", "6"}), kExitOk);
  EXPECT_TRUE(fs::is_symlink(dir / "SaveData.json"));
  struct stat after {};
  ASSERT_EQ(stat((dir / "synced" / "SaveData.json").c_str(), &after), 0);
  // A rename puts a new file, with a new inode, in the old one's place, whereas writing into the
  // existing file would have kept its inode.
  EXPECT_NE(after.st_ino, before.st_ino);  // replaced by this run's saves
  // A temporary file is looked for beside the link as well as beside the target, so one left over
  // in either folder is caught.
  EXPECT_FALSE(fs::exists(dir / "SaveData.json.tmp"));
  EXPECT_FALSE(fs::exists(dir / "synced" / "SaveData.json.tmp"));
}

// A PNG's width and height, from its header.
std::pair<int, int> PngSize(const fs::path& path) {
  // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte type,
  // which puts the width at byte 16 and the height at 20. If the file is missing or short, the
  // unread bytes stay zero and the size does not match.
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // The numbers are stored with the highest byte first: 0, 0, 1, 104 gives 1 × 256 + 104 = 360.
  auto word = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
  return {word(16), word(20)};
}

TEST_F(HostSessionTest, HeadlessScreenshotsHaveTheSizeAskedForOrTheReferenceSize) {
  std::ofstream(dir / "shot.txt") << "screenshot " << (dir / "shot.png").string() << "\n";
  const std::string script = (dir / "shot.txt").string();
  ASSERT_EQ(Run({"--headless", "--scene", "HostCheck", "--size", "360x640", "--script", script}), kExitOk);
  EXPECT_EQ(PngSize(dir / "shot.png"), std::make_pair(360, 640));
  // Writes to the same path as the first run; as the two sizes differ, a picture left from that
  // run could not pass for this one.
  ASSERT_EQ(Run({"--headless", "--scene", "HostCheck", "--script", script}), kExitOk);
  EXPECT_EQ(PngSize(dir / "shot.png"), std::make_pair(1080, 1920));
}

TEST_F(HostSessionTest, AScreenshotThatCannotBeWrittenIsAScriptError) {
  // /proc/version opens for writing as root and refuses the bytes only when they are flushed.
  for (const char* path : {"/proc/version", "/no/such/folder/shot.png"}) {
    SCOPED_TRACE(path);
    sink->Clear();
    std::ofstream(dir / "shot.txt") << "screenshot " << path << "\n";
    ASSERT_EQ(Run({"--headless", "--scene", "HostCheck", "--script", (dir / "shot.txt").string()}), kExitScript);
    // ElementsAre with a single matcher demands exactly one error. The match ends after the colon,
    // leaving the system's reason open, because it differs between the two paths.
    EXPECT_THAT(sink->Messages(LogLevel::Error),
                ::testing::ElementsAre(::testing::HasSubstr(std::string("shot.txt:1: cannot write '") + path + "': ")));
  }
}

TEST_F(HostSessionTest, ScriptWithoutLengthEndsWithTheScript) {
  std::ofstream(dir / "run.txt") << "wait 0.5\n";
  ASSERT_EQ(Run({"--headless", "--scene", "HostCheck", "--script", (dir / "run.txt").string()}), kExitOk);
  // Half a second at 60 frames a second is 30 frames; neither --frames nor --seconds is given, so
  // the script alone ends the run.
  EXPECT_EQ(Time::frameCount(), 30);
  EXPECT_EQ(Engine::Current(), nullptr);  // the session's engine is gone
}

// The offline reward is reckoned when the game scene starts, so time away must come before it.
TEST_F(HostSessionTest, LeadingClockLinesAreTimeAwayBeforeTheFirstSceneStarts) {
  // This run leaves its data in the shared folder for the next one to start from. There, 36000 s
  // is 10 hours, and the click is the real check: a button that is not there would end the run
  // with the script status.
  ASSERT_EQ(Run({"--headless", "--scene", "Game", "--frames", "5"}), kExitOk);
  std::ofstream(dir / "away.txt") << "# ten hours later\nclock +36000\nwait 0.5\nclick OfflineClaimButton\nwait 0.1\n";
  EXPECT_EQ(Run({"--headless", "--scene", "Game", "--script", (dir / "away.txt").string()}), kExitOk);
}

// The script alone would take 5 × 60 = 300 frames. A limit of 10 frames, or of 0.5 s which is 30,
// cuts it short, and an unfinished script still counts as success.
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
