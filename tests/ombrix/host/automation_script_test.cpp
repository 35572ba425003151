// Automation scripts: every command against a live engine, and parse errors that name the line.
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ombrix/core/application.h"
#include "ombrix/core/automation_targets.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/input.h"
#include "ombrix/core/screen.h"
#include "ombrix/core/wall_clock.h"
#include "ombrix/host/automation_script.h"
#include "tests/support/unique_temp_path.h"

namespace ombrix {
namespace {
using ::testing::ElementsAre;

// Parses and runs automation scripts, one command to a line, and compares the whole error text
// when either stage refuses. Parsing needs no engine and reports bad syntax by file name and line.
// Running carries out the commands in order against an engine and a manual wall clock, and stops
// at the first failure or at quit. The engine advances a fixed 0.1 s per frame, so results can be
// counted in frames. Click and type go through process-wide handlers, which the fixture clears
// after each test.
TEST(AutomationScriptParseTest, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"wait 1\njump\n", "s.txt:2: unknown command 'jump'"},
      {"# comment\n\nwait\n", "s.txt:3: wait needs a number of seconds from 0 to 10000000 (wait 2.5)"},
      {"wait -1", "s.txt:1: wait needs a number of seconds from 0 to 10000000 (wait 2.5)"},
      {"wait 1e300", "s.txt:1: wait needs a number of seconds from 0 to 10000000 (wait 2.5)"},
      {"tap 10", "s.txt:1: tap takes no position or an X and a Y (tap 540 960)"},
      {"click", "s.txt:1: click needs one object name (click NAME)"},
      {"type Field", "s.txt:1: type needs an object name and a text (type NAME TEXT)"},
      {"clock tomorrow",
       "s.txt:1: clock needs +SECONDS or an ISO-8601 time from year 1678 to 2261 in digits "
       "(clock 2026-12-22T08:00:00+08:00), not 'tomorrow'"},
      {"wait 1\nclock 1013-12-22",
       "s.txt:2: clock needs +SECONDS or an ISO-8601 time from year 1678 to 2261 in digits "
       "(clock 2026-12-22T08:00:00+08:00), not '1013-12-22'"},
      {"clock +1e300", "s.txt:1: clock +SECONDS needs a number of seconds from 0 to 18467481600, not '+1e300'"},
      {"\xEF\xBB\xBFwiat 1", "s.txt:1: unknown command 'wiat'"},  // the mark is not part of the name
      {"w\x1b[2Ja\x7fit 1", "s.txt:1: unknown command 'w\\x1B[2Ja\\x7Fit'"},  // script text is quoted, escapes and all
      {"screenshot", "s.txt:1: screenshot needs a file name"},
      {"dump-ui a.json b.json", "s.txt:1: dump-ui needs a file name"},
      {"quit now", "s.txt:1: quit takes no arguments"},
      {"background 5", "s.txt:1: background takes no arguments"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(AutomationScript::Parse(c.text, "s.txt", &error));
    EXPECT_EQ(error, c.error);
  }
}

// A script that cannot be read says why: a 2 MB line is past the size a script may have.
TEST(AutomationScriptParseTest, AScriptThatCannotBeReadSaysWhy) {
  const std::filesystem::path file = dreamweave::testing::UniqueTempPath("long_line") += ".txt";
  // The file holds 5 bytes of "text ", 2 << 20 = 2097152 letters and a newline, which makes the
  // 2097158 in the message below.
  std::ofstream(file) << "text " << std::string(2 << 20, 'a') << "\n";
  std::string error;
  EXPECT_FALSE(AutomationScript::Load(file.string(), &error));
  EXPECT_EQ(error, file.string() + ": cannot read the script: larger than 1048576 bytes (2097158)");
  std::filesystem::remove(file);
  // The same error string is used again, and the comparison shows that the new message replaces
  // the old one and is not added to it.
  EXPECT_FALSE(AutomationScript::Load(file.string(), &error));
  EXPECT_EQ(error, file.string() + ": cannot read the script: No such file or directory");
}

TEST(AutomationScriptParseTest, LeadingByteOrderMarkIsIgnored) {
  std::string error;
  auto script = AutomationScript::Parse("\xEF\xBB\xBFwait 1\n", "s.txt", &error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->commands()[0].verb, "wait");
}

TEST(AutomationScriptParseTest, CommentsBlankLinesAndTypeKeepsTheRestOfTheLine) {
  std::string error;
  auto script = AutomationScript::Parse("  # setup\nwait 0.5 # half\n\ntype Code  gift code 7 \nquit\n", "s", &error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->commands().size(), 3u);
  EXPECT_EQ(script->commands()[0].line, 2);
  // Only the first word after "type" is the object name; the rest is one text that keeps its inner
  // spaces. The extra space before it and the one at the end of the line are dropped.
  EXPECT_THAT(script->commands()[1].args, ElementsAre("Code", "gift code 7"));
}

class PressCounter : public Component {
 public:
  int presses = 0;
  Vector2 at;  // where the last press went down, as the engine counts (from the bottom-left)
  // Counts the frame in which the button goes down, so a button held over several frames is still
  // one press.
  void Update() override {
    if (!Input::GetMouseButtonDown(0)) return;
    ++presses;
    at = Input::mousePosition();
  }
};

class AutomationScriptRunTest : public ::testing::Test {
 protected:
  // The handlers capture locals of the test that set them and would outlive it. Clearing them also
  // lets a later test rely on there being no UI layer.
  void TearDown() override {
    AutomationTargets::SetClickHandler(nullptr);
    AutomationTargets::SetTypeHandler(nullptr);
  }
  // Gives false with the error filled in whether parsing or running failed; a script that does not
  // parse is never run. Engine and clock stay the same across several calls within one test.
  bool Run(const std::string& text, std::string* error) {
    auto script = AutomationScript::Parse(text, "run.txt", error);
    return script && script->Run(engine, clock, error);
  }
  // Members are built in the order they are declared, so the engine exists before the counter's
  // scene object is created. With 0.1 s a frame, "wait 1" takes 10 frames.
  Engine engine{std::make_unique<FixedStepClock>(0.1)};
  ManualWallClock clock{*ParseIso8601("2026-12-22T08:00:00Z")};
  PressCounter* counter = GameObject::Create("counter")->AddComponent<PressCounter>();
};

TEST_F(AutomationScriptRunTest, WaitTapClockAndQuit) {
  std::string error;
  ASSERT_TRUE(Run("wait 1\ntap\nwait 0.5\nclock 2027-01-01T00:00:00Z\nclock +3600\nquit\nwait 100\n", &error)) << error;
  EXPECT_EQ(Time::frameCount(), 16);  // 10 + the tap's frame + 5; nothing after quit
  EXPECT_EQ(counter->presses, 1);
  // The first clock command sets midnight and the second adds 3600 seconds to it, which makes
  // 01:00.
  EXPECT_EQ(clock.UtcNow(), *ParseIso8601("2027-01-01T01:00:00Z"));
  EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(AutomationScriptRunTest, BackgroundAndForegroundAreTheAppLeavingAndComingBack) {
  std::vector<std::pair<bool, std::int64_t>> heard;  // each change and the frame it came in
  const int listener = Application::AddBackgroundListener([&](bool b) { heard.emplace_back(b, Time::frameCount()); });
  std::string error;
  ASSERT_TRUE(Run("wait 0.2\nbackground\nwait 0.3\nforeground\n", &error)) << error;
  Application::RemoveBackgroundListener(listener);
  // The wait of 0.2 s ends at frame 2 and the one of 0.3 s at frame 5. The background and
  // foreground commands take effect at once and run no frame of their own.
  EXPECT_EQ(heard, (std::vector<std::pair<bool, std::int64_t>>{{true, 2}, {false, 5}}));
}

TEST_F(AutomationScriptRunTest, ClockStepPastTheClockRangeIsALineError) {
  clock.Set(*ParseIso8601("2261-06-01T00:00:00Z"));
  std::string error;
  // The first step adds a day and reaches June 2. The second adds 365 days and would land in June
  // 2262, so it passes parsing but fails when run, and the clock keeps the result of the first.
  EXPECT_FALSE(Run("clock +86400\nclock +31536000\n", &error));
  EXPECT_EQ(error, "run.txt:2: clock +31536000 would move the wall clock past the years 1678 to 2261");
  EXPECT_EQ(clock.UtcNow(), *ParseIso8601("2261-06-02T00:00:00Z"));
}

// Script positions read like a screenshot; points off the screen are refused at the line that has them.
TEST_F(AutomationScriptRunTest, TapCountsFromTheTopLeftAndRefusesPointsOffTheScreen) {
  Screen::SetSize(200, 100);
  std::string error;
  ASSERT_TRUE(Run("tap 10 20\n", &error)) << error;
  // Scripts count y from the top and the engine from the bottom: 20 down on a screen 100 high is
  // 100 - 20 = 80.
  EXPECT_EQ(counter->at, (Vector2{10, 80}));
  ASSERT_TRUE(Run("tap\n", &error)) << error;
  // Without a position the tap goes to the middle of the screen, half of 200 by 100.
  EXPECT_EQ(counter->at, (Vector2{100, 50}));
  // Valid positions run from 0 to 199 across and 0 to 99 down, so a coordinate equal to the width
  // or height is already off the screen.
  for (const char* off : {"tap 200 5", "tap 5 100", "tap -1 5"}) {
    SCOPED_TRACE(off);
    EXPECT_FALSE(Run(std::string("wait 0.1\n") + off + "\n", &error));
    EXPECT_EQ(error, std::string("run.txt:2: ") + off + " is off the 200x100 screen");
  }
  EXPECT_EQ(counter->presses, 2);
  // The screen size is shared by the process, so it is changed back for the tests that follow.
  Screen::SetSize(1080, 1920);
}

TEST_F(AutomationScriptRunTest, ClickAndTypeGoThroughTheUiHooks) {
  std::vector<std::string> calls;
  // A handler returns nothing on success or a message on failure; the script puts its file name
  // and line number in front of that message.
  AutomationTargets::SetClickHandler([&](const std::string& name) -> AutomationTargets::Result {
    if (name != "PrayButton") return "no active UI object named '" + name + "'";
    calls.push_back("click " + name);
    return std::nullopt;
  });
  AutomationTargets::SetTypeHandler([&](const std::string& name, const std::string& text) -> AutomationTargets::Result {
    calls.push_back("type " + name + "=" + text);
    return std::nullopt;
  });
  std::string error;
  EXPECT_FALSE(Run("click PrayButton\ntype Code quill moss\nwait 1\nclick Missing\nwait 1\n", &error));
  EXPECT_EQ(error, "run.txt:4: no active UI object named 'Missing'");
  EXPECT_THAT(calls, ElementsAre("click PrayButton", "type Code=quill moss"));
  // "wait 1" accounts for ten of these frames, and the click and type before it for one between
  // them.
  EXPECT_EQ(Time::frameCount(), 11);  // the failed click ran no frame and the script stopped there
}

TEST_F(AutomationScriptRunTest, CommandsWithoutTheirHostFailClearly) {
  std::string error;
  EXPECT_FALSE(Run("wait 0.1\nscreenshot shot.png\n", &error));
  EXPECT_EQ(error, "run.txt:2: screenshots need the rendering host, which this run does not have");
  // No handler is set here, so a click fails with its own message instead of passing without
  // effect.
  EXPECT_FALSE(Run("click Anything", &error));
  EXPECT_EQ(error, "run.txt:1: no UI layer is running to click 'Anything'");
}

}  // namespace
}  // namespace ombrix
