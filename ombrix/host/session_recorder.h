// Records a session as an automation script that replays it headless: the options that shape the run,
// the data folder's files it started from (the save) and the wall clock at its start, then frame by frame
// the window's input as events (press, move, release, scroll, keydown, text, resize), a script's commands
// as they ran, and every frame's step. Each frame's lines reach the file when the next frame starts (a run
// of identical steps at least once a second), and the rest with the closing "end" line when the recorder
// goes: a recording without it was cut short, and its replay says so.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ombrix/core/input.h"
#include "ombrix/core/math.h"
#include "ombrix/core/ombrix_export.h"
#include "ombrix/core/time.h"
#include "ombrix/core/wall_clock.h"

namespace ombrix {

struct ScriptCommand;

// What makes a run what it is: the recording's "option" lines and its first "clock".
struct RecordedRun {
  std::string scene;
  std::uint32_t seed = 0;
  int width = 0, height = 0;
  std::string timeZone;  // empty: not recorded
  std::map<std::string, std::string> appOptions;  // the program's own options as given (HostOptions)
  UtcTime wallClock;
  std::string dataDir = {};  // the folder whose AppIdentity::recordedFiles the recording carries; empty: none
};

class OMBRIX_API SessionRecorder {
 public:
  // The recorder writing to path, or none with the reason.
  static std::unique_ptr<SessionRecorder> Open(const std::string& path, const RecordedRun& run, std::string* error);
  ~SessionRecorder();

  // While listening, every pointer event, key, text and wheel step queued for the app, and the app going to
  // the background and back, is recorded: the session listens while the window hands over its input.
  void Listen(bool on) { listening_ = on; }
  // A script's command once it acted; one that runs a frame (tap, click, key) stands for that frame.
  void Command(const ScriptCommand& command);
  // A frame starts with this step.
  void Frame(double dt);

 private:
  explicit SessionRecorder(std::FILE* file);
  void Pointer(Input::PointerAction action, Vector2 position);
  void Event(const std::string& line);
  void NoteScreenSize();
  void Write(const std::string& text);
  void WarnOnce();

  std::FILE* file_;
  bool failed_ = false;
  int backgroundListener_ = -1;
  bool listening_ = false;
  bool pressed_ = false;
  int width_ = 0, height_ = 0;
  std::string lines_;                          // this frame's lines so far
  std::size_t hoverAt_ = std::string::npos;    // where a trailing move without a press starts in lines_
  std::optional<std::string> frameCommand_;    // a script command that runs this frame
  std::optional<double> step_;                 // the step the replay's clock holds
  std::int64_t pendingFrames_ = 0;             // frames of that step not written yet
};

// The session's frame clock: the host's own, or the step a script sets ("step"); each frame's step is
// told to the observer (a recorder).
class OMBRIX_API SessionFrameClock final : public IFrameClock {
 public:
  explicit SessionFrameClock(std::unique_ptr<IFrameClock> host) : host_(std::move(host)) {}
  double NextDelta() override;
  void SetStep(double dt) { step_ = dt; }
  void SetObserver(std::function<void(double)> observer) { observer_ = std::move(observer); }

 private:
  std::unique_ptr<IFrameClock> host_;
  std::optional<double> step_;
  std::function<void(double)> observer_;
};

// "2026-12-22T08:00:00Z", to the second.
OMBRIX_API std::string FormatIso8601(UtcTime time);

}  // namespace ombrix
