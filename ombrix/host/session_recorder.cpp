// The recorder writes what the replay needs to do the same, in the script's own language.
#include "ombrix/host/session_recorder.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fmt/format.h>

#include "ombrix/core/application.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/input.h"
#include "ombrix/core/keyboard.h"
#include "ombrix/core/screen.h"
#include "ombrix/host/automation_script.h"
#include "ombrix/host/host_options.h"
#include "ombrix/ui/event_system.h"

namespace ombrix {
namespace {

namespace fs = std::filesystem;

// A run of identical steps is one line, written at least this often.
constexpr std::int64_t kLongestStepRun = 60;

// The shortest text that reads back as the very same double.
std::string Exact(double value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

// A point as the engine holds it (from the bottom-left), as the script writes it (from the top-left).
std::string Pixel(Vector2 at) {
  return Exact(double(at.x)) + " " + Exact(double(Screen::height()) - double(at.y));
}

std::string StepLine(double dt, std::int64_t frames) {
  return "step " + Exact(dt) + (frames == 1 ? "" : " " + std::to_string(frames)) + "\n";
}

std::optional<std::string_view> KeyName(std::optional<KeyCode> app, std::optional<EventSystem::Key> field) {
  for (const auto& key : ScriptKeys())
    if ((app && key.appKey == app) || (field && key.fieldKey == field)) return key.name;
  return std::nullopt;
}

bool RunsAFrame(const std::string& verb) { return verb == "tap" || verb == "click" || verb == "key"; }
// Frames are recorded as steps, and the options and the clock in the header.
// A resize is written where the screen changed (NoteScreenSize), whoever changed it.
// A replayed recording's own header and end are written afresh.
bool LeavesNoLine(const std::string& verb) {
  return verb == "wait" || verb == "step" || verb == "option" || verb == "resize" || verb == "recording" ||
         verb == "datafile" || verb == "end";
}

// "datafile NAME TEXT" for each file the recording carries, "datafile NAME" for one the folder lacks.
std::string DataFileLines(const std::string& dataDir) {
  std::string lines;
  if (dataDir.empty()) return lines;
  for (const auto& name : CurrentAppIdentity().recordedFiles) {
    const fs::path path = fs::path(dataDir) / name;
    std::error_code ec;
    std::string why;
    std::optional<std::string> text;
    if (fs::exists(fs::symlink_status(path, ec))) {
      text = ReadFileText(path, kMaxTextFileBytes, &why);
      if (!text) Log::Warning("Host: the recording carries no " + name + " (" + why + "); its replay starts without one");
    }
    lines += "datafile " + name + (text ? " " + EscapeScriptText(*text) : std::string()) + "\n";
  }
  return lines;
}

}  // namespace

std::string FormatIso8601(UtcTime time) {
  const LocalDateTime t = ToUtcDateTime(time);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

std::unique_ptr<SessionRecorder> SessionRecorder::Open(const std::string& path, const RecordedRun& run,
                                                       std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    if (error) *error = "cannot write the recording '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<SessionRecorder> recorder(new SessionRecorder(file));
  std::string header = "# A recorded session. Replay: " + CurrentAppIdentity().name + " --headless --script " +
                       fs::path(path).filename().string() + "\nrecording\n";
  auto option = [&](const char* name, const std::string& value) {
    if (!value.empty()) header += fmt::format("option {} {}\n", name, EscapeScriptText(value));
  };
  option("--scene", run.scene);
  option("--seed", std::to_string(run.seed));
  option("--size", fmt::format("{}x{}", run.width, run.height));
  option("--tz", run.timeZone);
  for (const auto& [name, value] : run.appOptions) option(name.c_str(), value);
  header += DataFileLines(run.dataDir);
  header += "clock " + FormatIso8601(run.wallClock) + "\n";
  recorder->width_ = run.width;
  recorder->height_ = run.height;
  recorder->Write(header);
  return recorder;
}

SessionRecorder::SessionRecorder(std::FILE* file) : file_(file) {
  Input::SetQueueObserver([this](Input::PointerAction action, Vector2 at) { Pointer(action, at); });
  Keyboard::SetQueueObserver([this](KeyCode key) {
    if (auto name = KeyName(key, std::nullopt)) Event("keydown " + std::string(*name));
  });
  EventSystem::SetQueueObserver({
      [this](Vector2 at, Vector2 steps) {
        Event("scroll " + Pixel(at) + " " + Exact(double(steps.x)) + " " + Exact(double(steps.y)));
      },
      [this](const std::string& text) { Event("text " + EscapeScriptText(text)); },
      [this](EventSystem::Key key) {
        if (auto name = KeyName(std::nullopt, key)) Event("keydown " + std::string(*name));
      },
  });
  // The window going to the background (minimised, unfocused) pauses the music and adverts and writes
  // the save; a script's own background command is recorded as the command.
  backgroundListener_ = Application::AddBackgroundListener(
      [this](bool background) { Event(background ? "background" : "foreground"); });
}

// What is pending reaches the file: the last frame's commands (a screenshot, the quit) and input that no
// frame took (its replay takes none either); a command whose frame never ran had no effect and is left
// out. The end line says the recording is whole.
SessionRecorder::~SessionRecorder() {
  Input::SetQueueObserver(nullptr);
  Keyboard::SetQueueObserver(nullptr);
  EventSystem::SetQueueObserver({});
  Application::RemoveBackgroundListener(backgroundListener_);
  Write((pendingFrames_ > 0 ? StepLine(*step_, pendingFrames_) : std::string()) + lines_ + "end\n");
  if (std::fclose(file_) != 0) WarnOnce();
}

void SessionRecorder::Pointer(Input::PointerAction action, Vector2 position) {
  if (!listening_) return;
  switch (action) {
    case Input::PointerAction::Down:
      pressed_ = true;
      return Event("press " + Pixel(position));
    case Input::PointerAction::Up:
      pressed_ = false;
      return Event("release " + Pixel(position));
    case Input::PointerAction::Move:
      // The app sees where the pointer is at a frame, so hovering needs only its last move of a frame;
      // a drag keeps every move.
      if (pressed_) return Event("move " + Pixel(position));
      if (hoverAt_ != std::string::npos) lines_.resize(hoverAt_);
      Event("move " + Pixel(position));
      hoverAt_ = lines_.rfind("move ");
      return;
  }
}

void SessionRecorder::Event(const std::string& line) {
  if (!listening_) return;
  NoteScreenSize();
  lines_ += line + "\n";
  hoverAt_ = std::string::npos;
}

// A resize takes effect for the events after it, so it is written where it happened.
void SessionRecorder::NoteScreenSize() {
  if (Screen::width() == width_ && Screen::height() == height_) return;
  width_ = Screen::width();
  height_ = Screen::height();
  lines_ += fmt::format("resize {}x{}\n", width_, height_);
  hoverAt_ = std::string::npos;
}

void SessionRecorder::Command(const ScriptCommand& command) {
  if (LeavesNoLine(command.verb)) return;
  NoteScreenSize();
  if (RunsAFrame(command.verb)) {
    frameCommand_ = command.ToLine() + "\n";
    return;
  }
  lines_ += command.ToLine() + "\n";
  hoverAt_ = std::string::npos;
}

void SessionRecorder::Frame(double dt) {
  NoteScreenSize();
  if (lines_.empty() && !frameCommand_ && step_ == dt && pendingFrames_ < kLongestStepRun) {
    ++pendingFrames_;
    return;
  }
  std::string out;
  if (pendingFrames_ > 0) out += StepLine(*step_, pendingFrames_);
  pendingFrames_ = 0;
  out += lines_;
  lines_.clear();
  hoverAt_ = std::string::npos;
  if (frameCommand_) {
    if (step_ != dt) out += StepLine(dt, 0);
    out += *frameCommand_;
    frameCommand_.reset();
  } else {
    pendingFrames_ = 1;
  }
  step_ = dt;
  Write(out);
}

void SessionRecorder::Write(const std::string& text) {
  if (text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) WarnOnce();
}

// A recording cut short (a full disk) would replay a different session: say so, once.
void SessionRecorder::WarnOnce() {
  if (std::exchange(failed_, true)) return;
  Log::Warning(std::string("Host: the recording could not be written whole (") + std::strerror(errno) +
               "); it ends before the session does");
}

double SessionFrameClock::NextDelta() {
  const double dt = step_ ? *step_ : host_->NextDelta();
  if (observer_) observer_(dt);
  return dt;
}

}  // namespace ombrix
