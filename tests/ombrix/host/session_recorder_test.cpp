// Recording a session and replaying it: each input kind through the recorder and back, and whole runs
// (headless, and a window fed through SDL's event queue) replayed headless to the same save and pictures.
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/scenes.h"
#include "ombrix/core/application.h"
#include "ombrix/core/automation_targets.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/input.h"
#include "ombrix/core/keyboard.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/screen.h"
#include "ombrix/core/wall_clock.h"
#include "ombrix/host/automation_script.h"
#include "ombrix/host/host_session.h"
#include "ombrix/host/session_recorder.h"
#include "ombrix/ui/event_system.h"
#include "tests/support/unique_temp_path.h"

namespace ombrix {
namespace {
namespace fs = std::filesystem;
using ::testing::ElementsAre;

// The program's identity as the game hands it in: its name and the options a recording carries.
const bool kIdentitySet = [] {
  AppIdentity identity;
  identity.name = "dreamweave";
  identity.options = {{"--ads", "SPEC", "the simulated advertising library"},
                      {"--platform", "SPEC", "the simulated game platform"}};
  identity.recordedFiles = {"SaveData.json"};
  SetAppIdentity(identity);
  return true;
}();
using ::testing::HasSubstr;
using ::testing::Not;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every queued input as one line, as the app would meet it.
class QueueLog {
 public:
  QueueLog() {
    Input::SetQueueObserver([this](Input::PointerAction a, Vector2 at) {
      const char* kind = a == Input::PointerAction::Down ? "down" : a == Input::PointerAction::Up ? "up" : "move";
      Add(std::string(kind) + " " + Point(at));
    });
    Keyboard::SetQueueObserver([this](KeyCode key) { Add("key " + std::to_string(int(key))); });
    EventSystem::SetQueueObserver({[this](Vector2 at, Vector2 s) { Add("scroll " + Point(at) + " " + Point(s)); },
                                   [this](const std::string& text) { Add("text [" + text + "]"); },
                                   [this](EventSystem::Key key) { Add("field key " + std::to_string(int(key))); }});
  }
  ~QueueLog() {
    Input::SetQueueObserver(nullptr);
    Keyboard::SetQueueObserver(nullptr);
    EventSystem::SetQueueObserver({});
  }
  std::vector<std::string> lines;

 private:
  void Add(const std::string& line) { lines.push_back(line + " @" + std::to_string(frame)); }
  static std::string Point(Vector2 p) {
    std::ostringstream out;
    out.precision(9);
    out << p.x << "," << p.y;
    return out.str();
  }

 public:
  int frame = 0;
};

class RecordedInputTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(540, 960); }
  void TearDown() override {
    fs::remove(path);
    Screen::SetSize(1080, 1920);
  }

  struct Trip {
    std::string text;                        // the recording
    std::vector<std::string> queued, replayed;  // the inputs, each with its frame
  };
  // Records the frames (each queues its inputs) with the given steps, then replays the recording and
  // checks that it ran the same steps.
  Trip RoundTrip(const std::vector<std::function<void()>>& frames, const std::vector<double>& steps) {
    std::vector<std::string> original;
    {
      auto recorder = SessionRecorder::Open(path.string(), {"Game", 7, 540, 960, "", {}, {}, {}}, nullptr);
      EXPECT_TRUE(recorder);
      for (std::size_t i = 0; i < frames.size(); ++i) {
        recorder->Listen(true);
        frames[i]();
        recorder->Listen(false);
        recorder->Frame(steps[i]);
      }
    }
    {
      QueueLog log;
      for (std::size_t i = 0; i < frames.size(); ++i, ++log.frame) frames[i]();
      original = log.lines;
    }
    Screen::SetSize(540, 960);
    const std::string text = ReadAll(path);
    std::string error;
    auto script = AutomationScript::Parse(text, "rec.txt", &error);
    EXPECT_TRUE(script) << error;
    if (!script) return {text, original, {}};
    QueueLog log;
    std::vector<double> replayedSteps;
    double step = 0;
    Engine engine;
    ManualWallClock clock;
    AutomationScript::Hooks hooks{[&] {
                                    replayedSteps.push_back(step);
                                    ++log.frame;
                                    return true;
                                  },
                                  [&](double dt) { step = dt; }, {}};
    EXPECT_TRUE(script->Run(engine, clock, &error, hooks)) << error;
    EXPECT_EQ(replayedSteps, steps);
    return {text, original, log.lines};
  }

  fs::path path = dreamweave::testing::UniqueTempPath("recorded_input") += ".txt";
};

TEST_F(RecordedInputTest, EveryInputKindComesBackAtItsFrame) {
  struct Case {
    const char* what;
    std::function<void()> queue;
    const char* line;
  } cases[] = {
      {"press", [] { Input::QueuePointerDown({10, 950}); }, "press 10 10\n"},
      {"drag", [] { Input::QueuePointerMove({20.25f, 900}); }, "move 20.25 60\n"},
      {"release", [] { Input::QueuePointerUp({30, 0.1f}); }, "release 30 959.8999999985099\n"},
      {"wheel", [] { EventSystem::QueueScroll({5, 955}, {0, -1.5f}); }, "scroll 5 5 0 -1.5\n"},
      {"hot key", [] { Keyboard::QueueKeyDown(KeyCode::F2); }, "keydown F2\n"},
      {"back key", [] { Keyboard::QueueKeyDown(KeyCode::Escape); }, "keydown Escape\n"},
      {"field keys",
       [] {
         EventSystem::QueueKey(EventSystem::Key::Backspace);
         EventSystem::QueueKey(EventSystem::Key::Return);
       },
       "keydown Backspace\nkeydown Return\n"},
      {"text", [] { EventSystem::QueueText(" 礼包 #7\\a\tb "); }, "text \\x20礼包 \\x237\\\\a\\x09b\\x20\n"},
      {"resize",
       [] {
         Screen::SetSize(960, 540);
         Input::QueuePointerDown({1, 539});
       },
       "resize 960x540\npress 1 1\n"},
  };
  std::vector<std::function<void()>> frames;
  std::vector<double> steps;
  for (const auto& c : cases) {
    frames.push_back(c.queue);
    steps.push_back(0.1 + 0.1 * double(steps.size()));  // steps with no short decimal form
  }
  const Trip trip = RoundTrip(frames, steps);
  EXPECT_EQ(trip.replayed, trip.queued);
  for (const auto& c : cases) EXPECT_THAT(trip.text, HasSubstr(c.line)) << c.what;
}

// A pointer that only hovers needs its last place in a frame; a drag keeps every move; frames without
// input and of the same step are one line.
TEST_F(RecordedInputTest, HoverIsItsLastMoveAndQuietFramesOneLine) {
  auto hover = [] {
    for (float x : {1.f, 2.f, 3.f}) Input::QueuePointerMove({x, 960});
  };
  auto drag = [] {
    Input::QueuePointerDown({1, 960});
    for (float x : {2.f, 3.f}) Input::QueuePointerMove({x, 960});
    Input::QueuePointerUp({3, 960});
  };
  auto none = [] {};
  const double dt = 1.0 / 60;
  const Trip trip = RoundTrip({hover, none, none, none, drag, none}, {dt, dt, dt, dt, 0.02, 0.02});
  EXPECT_THAT(trip.replayed, ElementsAre("move 3,960 @0", "down 1,960 @4", "move 2,960 @4", "move 3,960 @4", "up 3,960 @4"));
  EXPECT_THAT(trip.text, HasSubstr("clock 1970-01-01T00:00:00Z\nmove 3 0\nstep 0.016666666666666666 4\n"
                              "press 1 0\nmove 2 0\nmove 3 0\nrelease 3 0\nstep 0.02 2\n"));
}

// A script's commands are recorded as they ran; one that runs a frame stands for that frame.
// Minimising the window (the app in the background) pauses music and adverts, so a replay must do it too.
TEST_F(RecordedInputTest, TheWindowGoingToTheBackgroundAndBackIsRecordedAtItsFrame) {
  {
    auto recorder = SessionRecorder::Open(path.string(), {"Game", 7, 540, 960, "", {}, {}, {}}, nullptr);
    ASSERT_TRUE(recorder);
    for (bool background : {true, false}) {
      recorder->Listen(true);
      Application::SetInBackground(background);
      recorder->Listen(false);
      recorder->Frame(0.016);
    }
  }
  const std::string text = ReadAll(path);
  EXPECT_THAT(text, HasSubstr("\nbackground\nstep 0.016\nforeground\nstep 0.016\n"));
  std::string error;
  auto script = AutomationScript::Parse(text, "rec.txt", &error);
  ASSERT_TRUE(script) << error;
  std::vector<bool> inBackground;
  Engine engine;
  ManualWallClock clock;
  AutomationScript::Hooks hooks{[&] {
                                  inBackground.push_back(Application::isInBackground());
                                  return true;
                                },
                                [](double) {}, {}};
  EXPECT_TRUE(script->Run(engine, clock, &error, hooks)) << error;
  EXPECT_THAT(inBackground, ElementsAre(true, false));
}

TEST_F(RecordedInputTest, ScriptCommandsAreRecordedAsWritten) {
  {
    auto recorder = SessionRecorder::Open(path.string(), {"Game", 7, 540, 960, "Asia/Tokyo", {{"--ads", "fill=none"}, {"--platform", "adult"}},
                                                          *ParseIso8601("2026-12-22T08:00:00Z"), {}},
                                          nullptr);
    std::string error;
    auto script = AutomationScript::Parse(
        "wait 0.05\ntap 5 6\nclock +60\nkey F2\nwait 0.02\nscreenshot last.png\ndump-ui last.json\nquit\n", "s",
        &error);
    ASSERT_TRUE(script) << error;
    auto frameClock = std::make_unique<SessionFrameClock>(std::make_unique<FixedStepClock>(0.01));
    frameClock->SetObserver([&](double dt) { recorder->Frame(dt); });
    Engine engine(std::move(frameClock));
    ManualWallClock clock;
    AutomationScript::Hooks hooks{{}, {}, [&](const ScriptCommand& c) { recorder->Command(c); }};
    AutomationTargets::SetScreenshotHandler([](const std::string&) { return std::optional<std::string>(); });
    AutomationTargets::SetDumpUiHandler([](const std::string&) { return std::optional<std::string>(); });
    ASSERT_TRUE(script->Run(engine, clock, &error, hooks)) << error;
    AutomationTargets::SetScreenshotHandler(nullptr);
    AutomationTargets::SetDumpUiHandler(nullptr);
  }
  EXPECT_EQ(ReadAll(path),
            "# A recorded session. Replay: dreamweave --headless --script " + path.filename().string() +
                "\nrecording\n"
                "option --scene Game\noption --seed 7\noption --size 540x960\noption --tz Asia/Tokyo\n"
                "option --ads fill=none\noption --platform adult\nclock 2026-12-22T08:00:00Z\n"
                "step 0.01 5\ntap 5 6\nclock +60\nkey F2\nstep 0.01 2\nscreenshot last.png\ndump-ui last.json\nquit\nend\n");
}

// A value with spaces, a comment sign or a backslash comes back from the recording as it was given.
TEST_F(RecordedInputTest, OptionValuesReplayAsGiven) {
  const std::string spec = " fill=none, latency=0.2 #slow\\";
  SessionRecorder::Open(path.string(), {"Game", 7, 540, 960, "", {{"--ads", spec}}, {}, {}}, nullptr);
  std::string error;
  auto script = AutomationScript::Load(path.string(), &error);
  ASSERT_TRUE(script) << error;
  EXPECT_THAT(script->options(), ::testing::Contains(spec));
}

TEST(RecordedScriptParseTest, NewCommandsCheckTheirArguments) {
  constexpr const char* kStepError =
      "s:1: step needs a frame time of 0 or 0.000001 to 1 seconds (as --dt) and a frame count, at most 10000000 "
      "seconds in all (step 0.0167 3)";
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"press 1", "s:1: press needs an X and a Y (press 540 960)"},
      {"scroll 1 2 3", "s:1: scroll needs X Y and the steps DX DY (scroll 540 960 0 -1)"},
      {"keydown Space", "s:1: keydown needs one key name (accepted: F2, Escape, Backspace, Return)"},
      {"text a\\x2", "s:1: text needs the typed text, with \\\\ and \\xNN escapes only (text gift\\x20code)"},
      {"resize 540", "s:1: resize needs WIDTHxHEIGHT, each from 1 to 16384 (resize 540x960)"},
      {"resize 99999x960", "s:1: resize needs WIDTHxHEIGHT, each from 1 to 16384 (resize 540x960)"},
      {"step -1", kStepError},
      {"step 0.1 x", kStepError},
      {"step 0.016 99999999999999999999", kStepError},  // past a 64-bit count: no exception, a line error
      {"step 1e-300", kStepError},                      // a step the clock cannot add, so a wait never ends
      {"step 1e7", kStepError},                         // longer than --dt allows
      {"step 1 10000001", kStepError},                  // longer than the longest run in all
      {"press 1e300 5", "s:1: press needs an X and a Y (press 540 960)"},
      {"recording\nwait 1\nrecording", "s:3: recording is the first line of a recording"},
      {"wait 1\nend", "s:2: end closes a recording (one whose first line is recording)"},
      {"recording\nend\nwait 1", "s:3: end is the last line of a recording"},
      {"datafile ../../x.txt abc", "s:1: datafile needs one of the data folder's files a recording carries "
                                  "(SaveData.json) and its text"},
      {"wait 1\ndatafile SaveData.json {}", "s:2: datafile lines come after the options and before every other command"},
      {"option --data-dir x", "s:1: option needs one of --scene, --seed, --size, --tz, --ads, --platform and its value"},
      {"wait 1\noption --seed 1", "s:2: option lines come before every other command"},
      {"option --ads a\\x2", "s:1: option's value takes \\\\ and \\xNN escapes only (option --ads fill\\x20none)"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(AutomationScript::Parse(c.text, "s", &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

// A recording's header: its options, the files it carries and its clock, which is set before the first
// scene starts, as a handwritten script's leading clock is.
TEST(RecordedScriptParseTest, TheHeaderCarriesTheFilesAndTheStartingClock) {
  std::string error;
  auto script = AutomationScript::Parse(
      "recording\noption --seed 7\ndatafile SaveData.json {\"lv\":\\x2010}\\x0A\nclock 2027-01-01T00:00:00Z\nwait 1\nend\n",
      "rec.txt", &error);
  ASSERT_TRUE(script) << error;
  EXPECT_TRUE(script->isRecording() && script->isWhole());
  ASSERT_EQ(script->dataFiles().size(), 1u);
  EXPECT_EQ(script->dataFiles()[0].text, "{\"lv\": 10}\n");
  ManualWallClock clock;
  ASSERT_TRUE(script->ApplyLeadingClocks(clock, &error)) << error;
  EXPECT_EQ(clock.UtcNow(), *ParseIso8601("2027-01-01T00:00:00Z"));
  auto cut = AutomationScript::Parse("recording\ndatafile SaveData.json\nwait 1\n", "cut.txt", &error);
  ASSERT_TRUE(cut) << error;
  EXPECT_FALSE(cut->isWhole());
  EXPECT_EQ(cut->dataFiles()[0].text, std::nullopt);  // the recorded folder had no save
}

// The options a script names fill what the command line left out; a bad one names the script.
TEST(RecordedScriptParseTest, ScriptOptionsFillWhatTheCommandLineLeftOut) {
  const fs::path file = dreamweave::testing::UniqueTempPath("script_options") += ".txt";
  std::ofstream(file) << "option --scene Game\noption --seed 9\noption --size 360x640\noption --ads fill=none\n";
  std::string error;
  auto options = ParseHostOptions({"--script", file.string(), "--seed", "3"}, &error);
  ASSERT_TRUE(options && AddScriptOptions(*options, &error)) << error;
  EXPECT_EQ(options->scene, "Game");
  EXPECT_EQ(options->seed, 3u);  // the command line wins
  EXPECT_EQ(std::pair(options->width, options->height), std::pair(360, 640));
  EXPECT_EQ(options->AppOption("--ads"), "fill=none");
  // A bad value names the script's line; a control byte from an escape is shown escaped, not cut at.
  struct {
    const char* text;
    const char* error;
  } bad[] = {
      {"option --scene Game\noption --tz Mars/Olympus\n", ":2: --tz needs an IANA time zone name"},
      {"option --scene Ga\\x00me\n", ":1: --scene's value 'Ga\\x00me' holds a control character"},
      {"option --ads fill=none\\x1B[2J\n", ":1: --ads's value 'fill=none\\x1B[2J' holds a control character"},
  };
  for (const auto& c : bad) {
    std::ofstream(file) << c.text;
    EXPECT_FALSE(AddScriptOptions(*options, &error)) << c.text;
    EXPECT_THAT(error, HasSubstr(file.string() + c.error));
  }
  fs::remove(file);
}

// Whole runs in-process, as the program runs them.
class RecordedSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dreamweave::RegisterScenes();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  int Run(std::vector<std::string> args, const std::string& data, IHostWindow* window = nullptr) {
    args.insert(args.end(), {"--data-dir", (dir / data).string()});
    std::string error;
    auto options = ParseHostOptions(args, &error);
    EXPECT_TRUE(options && AddScriptOptions(*options, &error)) << error;
    if (options->scene.empty()) options->scene = "Start";
    return RunSession(*options, window, dir.string());
  }
  // The recording with its screenshots going to the replay's own names.
  fs::path ForReplay(const fs::path& recording) {
    std::string text = ReadAll(recording);
    for (std::size_t at; (at = text.find("/orig_")) != std::string::npos;) text.replace(at, 6, "/replay_");
    const fs::path replay = dir / "replay.txt";
    std::ofstream(replay) << text;
    return replay;
  }
  static std::string Stampless(std::string save) {
    const std::string key = "\"lastOfflineTimeStamp\":";
    const auto at = save.find(key) + key.size();
    return save.erase(at, save.find(',', at) - at);
  }
  std::string Save(const std::string& data) { return ReadAll(dir / data / "SaveData.json"); }

  fs::path dir = dreamweave::testing::UniqueTempPath("recorded_session");
};

TEST_F(RecordedSessionTest, AHeadlessScriptedRunReplaysToTheSameSaveAndScreenshots) {
  std::ofstream(dir / "play.txt") << "wait 0.5\ntap 380 500\nwait 0.3\nscreenshot " << (dir / "orig_a.png").string()
                                  << "\nclick DreamOrnamentButton\nwait 0.4\nscreenshot "
                                  << (dir / "orig_b.png").string() << "\nkey Escape\nwait 0.2\n";
  ASSERT_EQ(Run({"--headless", "--scene", "Game", "--size", "540x960", "--script", (dir / "play.txt").string(),
                 "--record", (dir / "rec.txt").string()},
                "orig"),
            kExitOk);
  const std::int64_t frames = Time::frameCount();
  ASSERT_EQ(Run({"--headless", "--script", ForReplay(dir / "rec.txt").string()}, "replay"), kExitOk);
  EXPECT_EQ(Time::frameCount(), frames);
  EXPECT_EQ(Save("replay"), Save("orig"));  // the replay's clock starts where the recorded one did
  for (const char* shot : {"a.png", "b.png"})
    EXPECT_EQ(ReadAll(dir / ("replay_" + std::string(shot))), ReadAll(dir / ("orig_" + std::string(shot)))) << shot;
}

// A recording carries the save it started from: replayed in another data folder (an empty one, or one
// holding another game, which is kept aside) it plays the recorded game; one cut short says so.
TEST_F(RecordedSessionTest, AReplayStartsFromTheRecordedSaveAndACutRecordingSaysSo) {
  ASSERT_EQ(Run({"--headless", "--scene", "Game", "--seconds", "0.2"}, "orig"), kExitOk);
  const std::string levelOne = Save("orig");
  std::string levelTen = levelOne;
  ASSERT_NE(levelTen.find("\"lv\":1,"), std::string::npos);
  levelTen.replace(levelTen.find("\"lv\":1,"), 7, "\"lv\":10,");
  std::ofstream(dir / "orig" / "SaveData.json") << levelTen;
  const std::string shot = (dir / "orig_a.png").string();
  std::ofstream(dir / "play.txt") << "wait 0.3\nscreenshot " << shot << "\nquit\n";
  ASSERT_EQ(Run({"--headless", "--scene", "Game", "--size", "540x960", "--script", (dir / "play.txt").string(),
                 "--record", (dir / "rec.txt").string()},
                "orig"),
            kExitOk);
  const std::string recording = ReadAll(dir / "rec.txt");
  EXPECT_THAT(recording, HasSubstr("datafile SaveData.json {\"data\":{"));
  EXPECT_THAT(recording, HasSubstr("screenshot " + shot + "\nquit\nend\n"));  // the last frame's commands

  ASSERT_EQ(Run({"--headless", "--script", ForReplay(dir / "rec.txt").string()}, "empty"), kExitOk);
  EXPECT_THAT(Save("empty"), HasSubstr("\"lv\":10,"));
  EXPECT_EQ(Save("empty"), Save("orig"));
  EXPECT_EQ(ReadAll(dir / "replay_a.png"), ReadAll(shot));
  fs::create_directories(dir / "other");
  std::ofstream(dir / "other" / "SaveData.json") << levelOne;
  ASSERT_EQ(Run({"--headless", "--script", ForReplay(dir / "rec.txt").string()}, "other"), kExitOk);
  EXPECT_EQ(Save("other"), Save("orig"));
  EXPECT_EQ(ReadAll(dir / "other" / "SaveData.json.before-replay"), levelOne);
  EXPECT_THAT(ReadAll(dir / "empty" / "dreamweave.log"), Not(HasSubstr("cut short")));

  std::ofstream(dir / "cut.txt") << recording.substr(0, recording.find("screenshot"));
  ASSERT_EQ(Run({"--headless", "--script", (dir / "cut.txt").string()}, "cut"), kExitOk);
  EXPECT_THAT(ReadAll(dir / "cut" / "dreamweave.log"),
              HasSubstr((dir / "cut.txt").string() + " is a recording cut short (no \"end\" line after line "));
}

// Hands SDL events to the desktop window's own queue at chosen frames, as a player's input arrives, and
// makes each frame take 30 ms more than the window's own pace, as a slow machine would.
class FeedingWindow final : public IHostWindow {
 public:
  FeedingWindow(IHostWindow& window, std::map<int, std::vector<SDL_Event>> events)
      : window_(window), events_(std::move(events)) {}
  bool PumpEvents() override {
    for (SDL_Event& e : events_[frame_++]) SDL_PushEvent(&e);
    return window_.PumpEvents();
  }
  void Present() override {
    window_.Present();
    SDL_Delay(30);
  }

 private:
  IHostWindow& window_;
  std::map<int, std::vector<SDL_Event>> events_;
  int frame_ = 0;
};

SDL_Event Button(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
SDL_Event Key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}
SDL_Event Of(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// A window's frames take what time they take: the replay runs the recorded steps, so it meets the same
// battle (the second attack lands only when the attack's 0.5 s cooldown is over), and its screenshot is
// the window's.
TEST_F(RecordedSessionTest, AWindowSessionFedThroughSdlReplaysHeadlessToTheSameSaveAndScreenshot) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  HostOptions windowOptions;
  std::string error;
  auto window = CreateDesktopWindow(windowOptions, &error);
  ASSERT_TRUE(window) << error;
  std::map<int, std::vector<SDL_Event>> events = {
      {3, {Motion(100, 100), Button(SDL_MOUSEBUTTONDOWN, 380, 500), Button(SDL_MOUSEBUTTONUP, 380, 500)}},
      {24, {Button(SDL_MOUSEBUTTONDOWN, 380, 500), Motion(390, 510)}},
      {25, {Motion(400, 520), Button(SDL_MOUSEBUTTONUP, 400, 520)}},
      {27, {Key(SDLK_F2)}},
      {30, {Key(SDLK_F2), Button(SDL_MOUSEBUTTONDOWN, 170, 888), Button(SDL_MOUSEBUTTONUP, 170, 888)}},
      {33, {Key(SDLK_ESCAPE), Button(SDL_MOUSEBUTTONDOWN, 300, 560), Button(SDL_MOUSEBUTTONUP, 300, 560)}},
      {44, {Of(SDL_QUIT)}},  // the window is closed
  };
  FeedingWindow fed(*window, events);
  std::ofstream(dir / "shots.txt") << "wait 1.1\nscreenshot " << (dir / "orig_w.png").string() << "\n";
  ASSERT_EQ(Run({"--scene", "Game", "--script", (dir / "shots.txt").string(), "--record", (dir / "rec.txt").string()},
                "orig", &fed),
            kExitOk);
  const std::int64_t frames = Time::frameCount();
  window.reset();
  const std::string recording = ReadAll(dir / "rec.txt");
  EXPECT_THAT(recording, HasSubstr("option --size 540x960\n"));
  EXPECT_THAT(recording, HasSubstr("press 380 500\nmove 390 510\n"));
  EXPECT_THAT(recording, HasSubstr("keydown F2\n"));

  ASSERT_EQ(Run({"--headless", "--script", ForReplay(dir / "rec.txt").string()}, "replay"), kExitOk);
  EXPECT_EQ(Time::frameCount(), frames);
  EXPECT_EQ(Stampless(Save("replay")), Stampless(Save("orig")));
  EXPECT_THAT(Save("orig"), ::testing::ContainsRegex("\"enemyHp\":(50|25),")) << "a second attack landed";
  EXPECT_EQ(ReadAll(dir / "replay_w.png"), ReadAll(dir / "orig_w.png"));
}

TEST(DesktopWindowSizeTest, ASizeTheDisplayCannotShowIsRefused) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  auto options = ParseHostOptions({"--size", "99999x99999"}, &error);
  bool badSize = false;
  EXPECT_FALSE(CreateDesktopWindow(*options, &error, &badSize));
  EXPECT_TRUE(badSize);
  EXPECT_THAT(error, HasSubstr("--size 99999x99999 does not fit the display ("));
}

}  // namespace
}  // namespace ombrix
