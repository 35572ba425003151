// Platform services of the core: safe JSON, resources, wall clock, random source, device id, input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "ombrix/core/application.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/hash.h"
#include "ombrix/core/input.h"
#include "ombrix/core/json_safe.h"
#include "ombrix/core/random.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/wall_clock.h"
#include "tests/support/unique_temp_path.h"

namespace ombrix {
namespace {

// Checks the core's small services through their public calls, often with a table of inputs and
// expected answers. A refused input comes back as an empty optional or false, not as an exception.
// The resources root, the wall clock and the random state belong to the process, so a test that
// swaps the root or the clock puts the old one back before it ends. The input and background tests
// need a live Engine, and queued input shows only after a call to Step().
TEST(JsonSafeTest, ParsesOrRefusesWithoutThrowing) {
  // Texts with a NUL inside are built with an explicit length, because a string made from the bare
  // literal would end at the NUL: "123\0" would shrink to "123", which is valid JSON. The bracket
  // rows fix the nesting limit: 64 levels parse and 65 do not.
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {
      {R"({"a":1})", true},
      {R"({"a":)", false},
      {"", false},
      {std::string(64, '[') + std::string(64, ']'), true},
      {std::string(65, '[') + std::string(65, ']'), false},
      {"\"" + std::string(100, '[') + "\"", true},  // brackets inside a string do not nest
      {std::string("123\0", 4), false},                // nothing may follow the value, a NUL byte included
      {std::string("{\"data\":{}}\0GARBAGE", 19), false},
      {std::string("\"a\0b\"", 5), false},
      {"123 \n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    std::string error;
    EXPECT_EQ(ParseJson(c.text, &error).has_value(), c.ok) << error;
  }
  EXPECT_FALSE(ParseJson(std::string(100, ' '), nullptr, 50));
}

TEST(JsonSafeTest, NumbersAreRangeChecked) {
  auto json = *ParseJson(R"({"max":9223372036854775807,"over":18446744073709551615,"neg":-9223372036854775808,
    "int":2147483648,"whole":25.0,"frac":2.5,"text":"7","big":1e300})");
  EXPECT_EQ(AsInt64(json["max"]), INT64_MAX);
  EXPECT_EQ(AsInt64(json["over"]), std::nullopt);  // would wrap to -1
  EXPECT_EQ(AsInt64(json["neg"]), INT64_MIN);
  // Just past either end the parser keeps a rounded double that equals the end itself.
  EXPECT_EQ(AsInt64(*ParseJson("-9223372036854775809")), std::nullopt);
  EXPECT_EQ(AsInt64(*ParseJson("9223372036854775808")), std::nullopt);
  // Exponent notation still counts as an integer when the value has no fraction and fits the type.
  EXPECT_EQ(AsInt64(*ParseJson("1e9")), 1000000000);
  // 2147483648 is one past the largest int32, so the 32-bit reader refuses it although 64 bits
  // would hold it. Below, 25.0 is accepted as 25, while 2.5 is refused instead of being cut to 2,
  // and the string "7" is not turned into a number.
  EXPECT_EQ(AsInt32(json["int"]), std::nullopt);
  EXPECT_EQ(AsInt32(json["whole"]), 25);
  EXPECT_EQ(AsInt32(json["frac"]), std::nullopt);
  EXPECT_EQ(AsInt32(json["text"]), std::nullopt);
  // A float ends near 3.4e38, so 1e300 has no float value. 2.5 is exact in binary, which is why
  // the next line can compare with plain equality.
  EXPECT_EQ(AsFloat(json["big"]), std::nullopt);
  EXPECT_EQ(AsFloat(json["frac"]), 2.5f);
  EXPECT_EQ(AsString(json["text"]), "7");
}

TEST(ResourcesTest, LoadsByPathWithoutExtensionAndRefusesToLeaveTheFolder) {
  auto root = dreamweave::testing::UniqueTempPath("ombrix_resources_test");
  std::filesystem::create_directories(root / "ConfigJson");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before anything reads it.
  std::ofstream(root / "ConfigJson" / "Table.json") << "[1]";
  // This file really exists one level above the root, so the refusal of "../outside" below comes
  // from the path and not from a missing file.
  std::ofstream(root.parent_path() / "outside.json") << "secret";
  auto previous = Resources::Root();
  Resources::SetRoot(root);
  EXPECT_EQ(Resources::LoadText("ConfigJson/Table"), "[1]");
  EXPECT_EQ(Resources::LoadText("ConfigJson/Missing"), std::nullopt);
  EXPECT_EQ(Resources::LoadText("../outside"), std::nullopt);
  // An absolute path is refused even though it points into the folder. Joining one to the root
  // with operator/ would drop the root altogether.
  EXPECT_EQ(Resources::LoadText((root / "ConfigJson/Table").string()), std::nullopt);
  Resources::SetRoot(previous);
  std::filesystem::remove_all(root);
}

// Checked before reading: a device or a pipe would stream without end or block, a huge file would be
// read whole into memory.
TEST(ResourcesTest, ReadsOnlyRegularFilesWithinTheCap) {
  auto root = dreamweave::testing::UniqueTempPath("ombrix_bounded_read_test");
  std::filesystem::create_directories(root);
  std::ofstream(root / "small.txt") << "abc";
  // A link is judged by what it points to: this one leads to a regular file and is read, the next
  // leads to a device and is refused.
  std::filesystem::create_symlink(root / "small.txt", root / "link.txt");
  std::filesystem::create_symlink("/dev/zero", root / "zero.txt");
  ASSERT_EQ(::mkfifo((root / "fifo.txt").c_str(), 0600), 0);
  {
    // Opening and closing the stream creates an empty file, which resize_file needs because it
    // only changes a file that exists.
    std::ofstream big(root / "big.txt");
  }
  std::filesystem::resize_file(root / "big.txt", kMaxTextFileBytes + 1);  // sparse: costs no disk
  struct Case {
    const char* name;
    std::optional<std::string> text;
    const char* reason;
  } cases[] = {
      {"small.txt", "abc", ""},
      {"link.txt", "abc", ""},
      {"zero.txt", std::nullopt, "not a regular file"},
      {"fifo.txt", std::nullopt, "not a regular file"},
      {".", std::nullopt, "not a regular file"},
      {"big.txt", std::nullopt, "larger than 1048576 bytes"},
      {"missing.txt", std::nullopt, "No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(ReadFileText(root / c.name, kMaxTextFileBytes, &error), c.text);
    // Each string contains the empty one, so the rows that succeed ask nothing of the error text.
    EXPECT_THAT(error, ::testing::HasSubstr(c.reason));
  }
  // Three bytes against a cap of two give no text at all, not the first two bytes.
  EXPECT_EQ(ReadFileText(root / "small.txt", 2), std::nullopt);
  auto previous = Resources::Root();
  Resources::SetRoot(root);
  EXPECT_EQ(Resources::LoadText("fifo"), std::nullopt);  // returns at once, never waits for a writer
  EXPECT_EQ(Resources::LoadText("big"), std::nullopt);
  Resources::SetRoot(previous);
  std::filesystem::remove_all(root);
}

TEST(WallClockTest, Iso8601AndManualClock) {
  auto t = ParseIso8601("2026-12-22T23:30:00Z");
  ASSERT_TRUE(t);
  EXPECT_EQ(ParseIso8601("2026-12-23T01:30:00+02:00"), t);
  EXPECT_FALSE(ParseIso8601("2026-13-01T00:00:00Z"));
  EXPECT_FALSE(ParseIso8601("yesterday"));
  // The test keeps its own pointer to the clock it installs, so Advance below moves the very clock
  // that WallClock reads.
  auto clock = std::make_shared<ManualWallClock>(*t, std::chrono::hours(8));
  WallClock::Set(clock);
  // 2026-12-22 is day 20809 after 1970-01-01, and 20809 * 86400 + 84600 seconds for 23:30 gives
  // 1797982200.
  EXPECT_EQ(WallClock::UnixSeconds(), 1797982200);
  EXPECT_EQ(WallClock::LocalNow(), (LocalDateTime{2026, 12, 23, 7, 30, 0}));  // next day locally
  clock->Advance(std::chrono::seconds(90));
  EXPECT_EQ(WallClock::UnixSeconds(), 1797982290);
  WallClock::Reset();
}

// A time outside the years 64-bit nanoseconds hold would overflow; a sign inside a field is no digit.
TEST(WallClockTest, TimesOutsideTheClockRangeOrWithSignsAreRefused) {
  // Signed 64-bit nanoseconds around 1970 reach from September 1677 to April 2262, and only the
  // whole years between, 1678 to 2261, are accepted. So the last second of 1677 and the first day
  // of 2262 are refused although the count could hold them.
  for (const char* text : {"1013-12-22", "1677-12-31T23:59:59Z", "2262-01-01", "9999-01-01", "-202-12-22",
                           "2026-12-22T-1:00:00", "2026-12-22T08:-5:00", "2026-12-22T08:00:00+-1:00",
                           "2026-12-22T08:00:00+24:00", "+026-12-22"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseIso8601(text));
  }
  EXPECT_TRUE(ParseIso8601("1678-01-01"));
  // In UTC this is 2262-01-01T11:59:59, yet it is accepted: the year limit applies to the date as
  // written, and the nanosecond count still has room for the offset.
  EXPECT_TRUE(ParseIso8601("2261-12-31T23:59:59-12:00"));

  ManualWallClock clock(*ParseIso8601("2261-12-31T00:00:00Z"));
  EXPECT_FALSE(clock.Advance(std::chrono::duration<double>(2 * 86400.0)));
  // A step this large does not fit an integer count of nanoseconds, so it has to be refused before
  // it is converted.
  EXPECT_FALSE(clock.Advance(std::chrono::duration<double>(1e300)));
  EXPECT_EQ(clock.UtcNow(), *ParseIso8601("2261-12-31T00:00:00Z"));  // unchanged by a refused step
  // 86399 seconds end at 23:59:59 on the last day of 2261, still inside the range.
  EXPECT_TRUE(clock.Advance(std::chrono::duration<double>(86399.0)));
}

TEST(WallClockTest, ManualClockTakesLocalDatesFromTheGivenZone) {
  ManualWallClock clock(*ParseIso8601("2026-12-22T20:00:00Z"));
  EXPECT_EQ(clock.ToLocal(clock.UtcNow()).day, 22);
  // The zone is a function from UTC to local calendar fields, so 20:00 plus nine hours reads as
  // 05:00 on the 23rd. Before it is set, this clock's local day is the UTC day.
  clock.SetTimeZone([](UtcTime t) { return ToUtcDateTime(t + std::chrono::hours(9)); });
  EXPECT_EQ(clock.ToLocal(clock.UtcNow()), (LocalDateTime{2026, 12, 23, 5, 0, 0}));
}

TEST(RandomTest, SeededAndInRange) {
  Random::InitState(42);
  std::vector<float> first;
  for (int i = 0; i < 100; ++i) first.push_back(Random::value());
  Random::InitState(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Random::value(), first[i]);
  for (int i = 0; i < 1000; ++i) {
    float v = Random::value();
    ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
    // The upper bound is exclusive for integers, giving 3, 4 or 5 here, whereas value() may return
    // 1.0 itself. An empty range such as 5 to 5 gives its lower bound.
    int r = Random::Range(3, 6);
    ASSERT_TRUE(r >= 3 && r < 6);
  }
  EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(DeviceIdTest, HashedStableAndEmptyWithoutMachineId) {
  auto id = Application::DeriveDeviceId("app-device:", "0123456789abcdef", "player");
  EXPECT_EQ(id.size(), 64u);
  EXPECT_EQ(id.find("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(id, Application::DeriveDeviceId("app-device:", "0123456789abcdef", "player"));
  EXPECT_NE(id, Application::DeriveDeviceId("app-device:", "0123456789abcdef", "other"));
  EXPECT_NE(id, Application::DeriveDeviceId("other-app-device:", "0123456789abcdef", "player"));
  // Pins the exact text that is hashed: the prefix brings its own colon and a second one stands
  // between the last two parts. A change of order or separator would give a device a different id.
  EXPECT_EQ(id, Sha256Hex("app-device:0123456789abcdef:player"));
  // Without a machine id the result stays empty. Hashing what is left would give the same id to
  // every machine that lacks one.
  EXPECT_EQ(Application::DeriveDeviceId("app-device:", "", "player"), "");
}

TEST(InputTest, PressHoldsForOneFrameAndTouchesFollow) {
  Engine engine;
  Input::QueuePointerDown({10, 20});
  engine.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  engine.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::QueuePointerUp({10, 20});
  engine.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The ended touch is still reported for this one frame, so a reader that polls once a frame sees
  // the release; the count falls to zero on the next.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  engine.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(ApplicationTest, EachBackgroundChangeRunsTheListenersInOrderUntilTheyAreRemoved) {
  std::vector<std::string> heard;
  // Declared before the listener and captured by reference, because the id is known only once
  // AddBackgroundListener has returned. The listener reads it later, when it removes itself in the
  // middle of a round.
  int selfRemoving = -1;
  auto engine = std::make_unique<Engine>();
  const int first = Application::AddBackgroundListener([&](bool b) { heard.push_back(b ? "1:bg" : "1:fg"); });
  selfRemoving = Application::AddBackgroundListener([&](bool b) {
    heard.push_back(b ? "2:bg" : "2:fg");
    Application::RemoveBackgroundListener(selfRemoving);
  });
  const int throwing = Application::AddBackgroundListener([](bool) { throw std::runtime_error("listener failed"); });
  const int last = Application::AddBackgroundListener([&](bool b) { heard.push_back(b ? "3:bg" : "3:fg"); });
  Application::SetInBackground(true);
  Application::SetInBackground(true);  // no change, nothing heard
  EXPECT_TRUE(Application::isInBackground());
  Application::SetInBackground(false);
  Application::SetInBackground(true);
  // A new engine starts in the foreground, and says so to whoever still listens.
  engine.reset();
  engine = std::make_unique<Engine>();
  EXPECT_FALSE(Application::isInBackground());
  // The first change reaches 1, 2 and 3, past the one that throws; the second listener has then
  // removed itself, so the next two changes reach 1 and 3. The last pair comes from the new
  // engine's return to the foreground.
  EXPECT_THAT(heard, ::testing::ElementsAre("1:bg", "2:bg", "3:bg", "1:fg", "3:fg", "1:bg", "3:bg", "1:fg", "3:fg"));
  // Listeners outlive the engine they were added under, and these hold references to locals of
  // this test, so they must go before it returns.
  for (int id : {first, throwing, last}) Application::RemoveBackgroundListener(id);
}

}  // namespace
}  // namespace ombrix
