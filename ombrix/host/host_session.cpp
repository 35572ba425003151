// The program's run: set-up, first scene, frame loop, exit status.
#include "ombrix/host/host_session.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <thread>

#include <fmt/format.h>

#include "ombrix/core/application.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/core/random.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/scene_manager.h"
#include "ombrix/core/screen.h"
#include "ombrix/core/wall_clock.h"
#include "ombrix/core/app_lifecycle.h"
#include "ombrix/host/automation_script.h"
#include "ombrix/host/named_time_zone.h"
#include "ombrix/host/offscreen_renderer.h"
#include "ombrix/host/session_recorder.h"
#include "ombrix/host/shutdown_signal.h"

namespace ombrix {
namespace {

namespace fs = std::filesystem;

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", CurrentAppIdentity().name.c_str(), message.c_str());
  return status;
}

// Once the log is open its console sink shows errors on stderr as well: one line, not two.
int FailLogged(int status, const std::string& message) {
  Log::Error(message);
  return status;
}

std::string FirstLineOf(const fs::path& path) {
  auto text = ReadFileText(path);
  if (!text) return {};
  return text->substr(0, text->find('\n'));
}

// The desktop's machine id (systemd's or D-Bus's), hashed with the user name; empty when none exists.
std::string DesktopDeviceId() {
  std::string machine = FirstLineOf("/etc/machine-id");
  if (machine.empty()) machine = FirstLineOf("/var/lib/dbus/machine-id");
  const char* user = std::getenv("USER");
  return Application::DeriveDeviceId(CurrentAppIdentity().deviceIdSalt, machine, user ? user : "");
}

// What a log path of this type is when the log cannot go there, else null.
const char* RefusedLogTarget(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::character:
    case fs::file_type::block: return "a device";
    case fs::file_type::fifo:
    case fs::file_type::socket: return "a pipe or socket";
    default: return nullptr;
  }
}

// The log at `path`: a regular file (the previous run's kept beside it as PATH.previous), a new one, or
// whatever a symbolic link names (/dev/stderr among them), written through and never renamed. A folder
// or a device is refused, with the reason in `error`.
std::shared_ptr<FileSink> OpenLogFile(const fs::path& path, std::string* error) {
  std::error_code ec;
  const auto type = fs::symlink_status(path, ec).type();
  if (const char* refused = RefusedLogTarget(type)) {
    *error = "the log file '" + path.string() + "' is " + refused + ", not a file";
    return nullptr;
  }
  if (type == fs::file_type::regular) fs::rename(path, fs::path(path) += ".previous", ec);
  auto log = std::make_shared<FileSink>(path.string());
  if (!log->IsOpen()) {
    *error = "cannot write the log file '" + path.string() + "'";
    return nullptr;
  }
  return log;
}

std::string KnownScenes() {
  std::string names;
  for (const auto& name : SceneManager::SceneNames()) names += (names.empty() ? "" : ", ") + name;
  return names.empty() ? "none" : names;
}

// "Asia/Shanghai (now UTC+08:00)" for the log, so a run's local dates can be read back.
std::string DescribeLocalZone(const std::string& name, const std::optional<NamedTimeZone>& zone) {
  long offset = 0;
  if (zone) {
    offset = static_cast<long>(zone->UtcOffset(std::chrono::system_clock::now()).count());
  } else {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    offset = tm.tm_gmtoff;
  }
  return fmt::format("{} (now UTC{}{:02}:{:02})", name.empty() ? "the machine's" : name, offset < 0 ? '-' : '+',
                     std::labs(offset) / 3600, std::labs(offset) % 3600 / 60);
}

// The zone's IANA name for a recording: the one given, else TZ's, else the one /etc/localtime links to.
// Only a name a replay's --tz takes is recorded (not a POSIX rule such as "CET-1CEST,M3.5.0").
std::string RecordedTimeZone(const std::string& given) {
  if (!given.empty()) return given;
  auto known = [](std::string name) { return NamedTimeZone::Find(name) ? name : std::string(); };
  if (const char* tz = std::getenv("TZ"); tz && *tz) return known(tz + (*tz == ':' ? 1 : 0));
  std::error_code ec;
  const std::string link = fs::read_symlink("/etc/localtime", ec).string();
  const auto at = link.find("zoneinfo/");
  return at == std::string::npos ? std::string() : known(link.substr(at + 9));
}

// Removes the sinks and clock the session installed, whichever way it ends.
struct SessionGuard {
  std::shared_ptr<FileSink> log;
  ~SessionGuard() {
    if (log) Log::RemoveSink(log);
    WallClock::Reset();
  }
};

}  // namespace

std::string DefaultDataDir() {
  const std::string& name = CurrentAppIdentity().name;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / name).string();
  if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / ".local" / "share" / name).string();
  return (fs::current_path() / (name + "-data")).string();
}

int RunSession(const HostOptions& options, IHostWindow* window, const std::string& executableDir) {
  std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (!fs::is_directory(dataDir, ec)) return Fail(kExitSetup, "cannot create the data folder '" + dataDir + "'");
  Application::SetPersistentDataPath(dataDir);

  SessionGuard guard;
  fs::path logPath = options.logFile.empty() ? fs::path(dataDir) / (CurrentAppIdentity().name + ".log")
                                             : fs::path(options.logFile);
  std::string logError;
  guard.log = OpenLogFile(logPath, &logError);
  if (!guard.log) return Fail(kExitSetup, logError);
  Log::AddSink(guard.log);

  std::optional<AutomationScript> script;
  if (!options.script.empty()) {
    std::string error;
    script = AutomationScript::Load(options.script, &error);
    if (!script) return FailLogged(kExitScript, error);
  }
  if (!SceneManager::HasScene(options.scene))
    return FailLogged(kExitScene, "no scene named '" + options.scene + "' (known: " + KnownScenes() + ")");

  Resources::SetRoot(Resources::Locate(executableDir));
  const std::uint32_t seed = options.seed ? *options.seed : std::random_device{}();
  Random::InitState(seed);
  Application::SetDeviceUniqueIdentifier(DesktopDeviceId());
  if (!window) {
    if (options.sizeGiven) Screen::SetSize(options.width, options.height);
    else Screen::SetSize(1080, 1920);
  }
  // Local dates follow the run's time zone (option parsing checked its name). Scripts move the wall
  // clock, so a scripted run gets a clock of its own starting at the real time (to the second, as a
  // recording writes it). Its leading "clock" lines take effect before the first scene starts, so a run
  // can begin after time away.
  const auto zone = options.timeZone.empty() ? std::nullopt : NamedTimeZone::Find(options.timeZone);
  LocalTimeZone local = [](UtcTime time) { return SystemWallClock().ToLocal(time); };
  if (zone) local = [zone = *zone](UtcTime time) { return zone.ToLocal(time); };
  auto manualClock = std::make_shared<ManualWallClock>(
      std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()));
  manualClock->SetTimeZone(local);
  if (script) {
    WallClock::Set(manualClock);
    std::string error;
    if (!script->ApplyLeadingClocks(*manualClock, &error)) return FailLogged(kExitScript, "Automation: " + error);
  } else if (zone) {
    WallClock::Set(std::make_shared<SystemWallClock>(local));
  }

  const bool fixedStep = !window || options.dt;
  std::unique_ptr<IFrameClock> hostClock;
  if (fixedStep) hostClock = std::make_unique<FixedStepClock>(options.dt.value_or(1.0 / 60.0));
  else hostClock = std::make_unique<RealFrameClock>();
  auto sessionClock = std::make_unique<SessionFrameClock>(std::move(hostClock));
  SessionFrameClock& clock = *sessionClock;
  std::unique_ptr<SessionRecorder> recorder;
  if (!options.record.empty()) {
    std::string error;
    recorder = SessionRecorder::Open(options.record,
                                     {options.scene, seed, Screen::width(), Screen::height(),
                                      RecordedTimeZone(options.timeZone), options.appOptions,
                                      std::chrono::time_point_cast<std::chrono::seconds>(WallClock::UtcNow())},
                                     &error);
    if (!recorder) return FailLogged(kExitSetup, error);
    clock.SetObserver([&recorder](double dt) { recorder->Frame(dt); });
  }
  Engine engine(std::move(sessionClock));
  // Headless runs draw only when a script asks for a screenshot, offscreen.
  std::unique_ptr<OffscreenRenderer> offscreen;
  if (!window) {
    std::string why;
    offscreen = OffscreenRenderer::Create(&why);
    if (offscreen) offscreen->InstallAsScreenshotTarget();
    else Log::Warning("Host: no screenshots in this run: " + why);
  }
  Log::Info("Host: " + std::string(window ? "desktop" : "headless") + ", first scene " + options.scene +
            ", local time zone " + DescribeLocalZone(options.timeZone, zone));
  engine.Start(options.scene);

  // --frames and --seconds end the run whether or not a script is still going.
  auto lengthReached = [&] {
    if (options.frames) return Time::frameCount() >= *options.frames;
    return options.seconds && Time::unscaledTimeAsDouble() >= *options.seconds - 1e-9;
  };
  auto step = [&] {
    // The window's input and what the platform's activity forwarded are the app's input alike: a
    // recording has the back key and the background of either.
    if (recorder) recorder->Listen(true);
    if (window && !window->PumpEvents()) Application::Quit();
    ApplyAppLifecycleEvents();
    if (recorder) recorder->Listen(false);
    if (const int signal = ReceivedShutdownSignal(); signal && !Application::isQuitRequested()) {
      Log::Info(std::string("Host: ") + ShutdownSignalName(signal) + " received, ending the run");
      Application::Quit();
    }
    if (Application::isQuitRequested() || lengthReached()) return false;
    engine.Step();
    if (window) window->Present();
    return true;
  };
  if (script) {
    std::string error;
    AutomationScript::Hooks hooks{step, [&clock](double dt) { clock.SetStep(dt); }, {}};
    if (recorder) hooks.done = [&recorder](const ScriptCommand& c) { recorder->Command(c); };
    if (!script->Run(engine, *manualClock, &error, hooks)) return FailLogged(kExitScript, "Automation: " + error);
  }
  if (options.frames || options.seconds || window) {
    while (step()) {
    }
  } else if (!script) {
    // Nothing ends this run but a quit: its frames keep pace with the wall clock, so game time, the
    // buff and the save go as they would for a player.
    const double dt = options.dt.value_or(1.0 / 60.0);
    const auto start = std::chrono::steady_clock::now();
    while (step())
      std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                std::chrono::duration<double>(dt * double(Time::frameCount()))));
  }
  Log::Info("Host: ran " + std::to_string(Time::frameCount()) + " frames");
  return kExitOk;
}

}  // namespace ombrix
