// The program's run: set-up (data folder, its lock, the log and the recording's path), first scene,
// frame loop, exit status. Relies on POSIX files for the set-up (the desktop hosts).
#include "ombrix/host/host_session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "ombrix/host/data_folder_lock.h"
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

// What an output path of this type is when nothing of this run can be written there, else null.
const char* RefusedOutputTarget(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::character:
    case fs::file_type::block: return "a device";
    case fs::file_type::fifo:
    case fs::file_type::socket: return "a pipe or socket";
    default: return nullptr;
  }
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Whether `a` names `b`: the same file now (through links, or a hard link), or the same path once made.
bool NamesFile(const fs::path& a, const fs::path& b) {
  std::error_code ec, other;
  if (fs::equivalent(a, b, ec)) return true;
  const fs::path x = fs::weakly_canonical(a, ec), y = fs::weakly_canonical(b, other);
  return !ec && !other && x == y;
}

// The first of `owned` that `path` names, or null.
const ProgramFile* OwnFileNamedBy(const fs::path& path, const std::vector<ProgramFile>& owned) {
  for (const auto& file : owned)
    if (!file.path.empty() && NamesFile(path, file.path)) return &file;
  return nullptr;
}

// Whether an open file is this process's own standard output or error (as /dev/stderr names it).
bool IsOwnStandardStream(int fd) {
  struct stat file {}, stream {};
  if (::fstat(fd, &file) != 0) return false;
  for (int standard : {STDOUT_FILENO, STDERR_FILENO})
    if (::fstat(standard, &stream) == 0 && stream.st_dev == file.st_dev && stream.st_ino == file.st_ino) return true;
  return false;
}

// What a symbolic link at `path` leads to, opened for writing without waiting (a pipe nobody reads
// would hold a plain open for ever): a regular file, or this process's stdout or stderr. Else the reason.
bool CheckLinkedOutput(const fs::path& path, const std::string& what, std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int code = errno;
    if (code == ENXIO) *error = what + " " + Quoted(path) + " leads to a pipe or socket, not a file";
    else if (code == EISDIR) *error = what + " " + Quoted(path) + " leads to a folder, not a file";
    else *error = "cannot write " + what + " " + Quoted(path) + ": " + std::strerror(code);
    return false;
  }
  struct stat file {};
  const bool ok = ::fstat(fd, &file) == 0 && (S_ISREG(file.st_mode) || IsOwnStandardStream(fd));
  ::close(fd);
  if (!ok) {
    std::error_code ec;
    const char* kind = RefusedOutputTarget(fs::status(path, ec).type());
    *error = what + " " + Quoted(path) + " leads to " + (kind ? kind : "something") + ", not a file";
  }
  return ok;
}

// Makes `path` ready for `what` of this run, before anything is written: a regular file there is kept
// as PATH.previous; a symbolic link is written through and never renamed (its file kept as .previous
// too when `keepLinked`, else added to); a folder, a device, a pipe or a socket is refused.
bool PrepareOutputFile(const fs::path& path, const std::string& what, bool keepLinked, std::string* error) {
  std::error_code ec;
  const auto type = fs::symlink_status(path, ec).type();
  if (type == fs::file_type::not_found) return true;
  fs::path kept = path;
  if (type == fs::file_type::symlink) {
    if (!CheckLinkedOutput(path, what, error)) return false;
    if (!keepLinked || !fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0) return true;
    kept = fs::canonical(path, ec);
  } else if (const char* refused = RefusedOutputTarget(type)) {
    *error = what + " " + Quoted(path) + " is " + refused + ", not a file";
    return false;
  }
  fs::rename(kept, fs::path(kept) += ".previous", ec);
  if (ec) *error = "cannot keep " + what + " " + Quoted(kept) + " as .previous: " + ec.message();
  return !ec;
}

// Refuses an output path that is one of `owned`, else prepares it.
bool CheckOutputPath(const fs::path& path, const std::string& what, const char* option,
                     const std::vector<ProgramFile>& owned, bool keepLinked, std::string* error) {
  if (const ProgramFile* own = OwnFileNamedBy(path, owned)) {
    *error = what + " " + Quoted(path) + " is " + own->what + " " + Quoted(own->path) + "; give " + option +
             " a file of its own";
    return false;
  }
  return PrepareOutputFile(path, what, keepLinked, error);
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

// Removes the clock the session installed, whichever way it ends.
struct SessionGuard {
  ~SessionGuard() { WallClock::Reset(); }
};

}  // namespace

std::string DefaultDataDir() {
  const std::string& name = CurrentAppIdentity().name;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / name).string();
  if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / ".local" / "share" / name).string();
  return (fs::current_path() / (name + "-data")).string();
}

std::unique_ptr<SessionFiles> SessionFiles::Open(const HostOptions& options,
                                                 const std::vector<ProgramFile>& programFiles, int* status) {
  *status = kExitSetup;
  auto refuse = [](const std::string& message) -> std::unique_ptr<SessionFiles> {
    Fail(kExitSetup, message);
    return nullptr;
  };
  const std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (!fs::is_directory(dataDir, ec)) return refuse("cannot create the data folder '" + dataDir + "'");
  std::unique_ptr<SessionFiles> files(new SessionFiles);
  std::string lockError;
  bool inUse = false;
  files->lock_ = LockDataFolder(dataDir, &lockError, &inUse);
  if (inUse) return refuse(lockError);

  const fs::path lockFile = fs::path(dataDir) / DataFolderLockName();
  const fs::path defaultLog = fs::path(dataDir) / (CurrentAppIdentity().name + ".log");
  const fs::path logPath = options.logFile.empty() ? defaultLog : fs::path(options.logFile);
  std::vector<ProgramFile> owned = programFiles;
  owned.push_back({options.script, "the script this run reads"});
  owned.push_back({lockFile, "the data folder's lock file"});
  owned.push_back({options.record, "the recording of this run"});
  std::string error;
  if (!CheckOutputPath(logPath, "the log file", "--log", owned, /*keepLinked=*/false, &error))
    return refuse(error);
  if (!options.record.empty()) {
    owned.pop_back();
    owned.push_back({logPath, "the log file of this run"});
    owned.push_back({defaultLog, "the program's log file"});
    if (!CheckOutputPath(options.record, "the recording", "--record", owned, /*keepLinked=*/true, &error))
      return refuse(error);
  }
  files->log_ = std::make_shared<FileSink>(logPath.string());
  if (!files->log_->IsOpen()) return refuse("cannot write the log file '" + logPath.string() + "'");
  Log::AddSink(files->log_);
  if (!files->lock_) Log::Warning("Host: " + lockError + "; this run goes on without the lock");
  Application::SetPersistentDataPath(dataDir);
  *status = kExitOk;
  return files;
}

SessionFiles::~SessionFiles() {
  if (log_) Log::RemoveSink(log_);
}

namespace {

// What local dates follow: the run's named zone, else the machine's.
LocalTimeZone LocalTimeOf(const std::optional<NamedTimeZone>& zone) {
  if (zone) return [zone = *zone](UtcTime time) { return zone.ToLocal(time); };
  return [](UtcTime time) { return SystemWallClock().ToLocal(time); };
}

// One run of the program from its set-up to its last frame. Each step that can fail logs why, keeps
// the exit status and answers false. Members are declared so that they end in the right order (the
// engine before the recorder its clock reports to). Main thread.
class HostRun {
 public:
  HostRun(const HostOptions& options, IHostWindow* window)
      : options_(options), window_(window), dataDir_(Application::persistentDataPath()) {}

  int Run(const std::string& executableDir) {
    if (!LoadScript() || !CheckScene()) return status_;
    SetUpDevice(executableDir);
    if (!SetUpWallClock() || !PlaceRecordedFiles() || !CreateEngine()) return status_;
    CreateOffscreenRenderer();
    Start();
    if (!RunScript()) return status_;
    RunFrames();
    Log::Info("Host: ran " + std::to_string(Time::frameCount()) + " frames");
    return kExitOk;
  }

 private:
  bool Fail(int status, const std::string& message) {
    status_ = FailLogged(status, message);
    return false;
  }

  bool LoadScript() {
    if (options_.script.empty()) return true;
    std::string error;
    script_ = AutomationScript::Load(options_.script, &error);
    return script_ || Fail(kExitScript, error);
  }

  bool CheckScene() {
    return SceneManager::HasScene(options_.scene) ||
           Fail(kExitScene, "no scene named '" + options_.scene + "' (known: " + KnownScenes() + ")");
  }

  // Resources, the seed, the device id and, headless, the screen's size.
  void SetUpDevice(const std::string& executableDir) {
    Resources::SetRoot(Resources::Locate(executableDir));
    seed_ = options_.seed ? *options_.seed : std::random_device{}();
    Random::InitState(seed_);
    Application::SetDeviceUniqueIdentifier(DesktopDeviceId());
    if (window_) return;
    if (options_.sizeGiven) Screen::SetSize(options_.width, options_.height);
    else Screen::SetSize(1080, 1920);
  }

  // Local dates follow the run's time zone (option parsing checked its name). Scripts move the wall
  // clock, so a scripted run gets a clock of its own starting at the real time (to the second, as a
  // recording writes it). Its leading "clock" lines take effect before the first scene starts, so a run
  // can begin after time away.
  bool SetUpWallClock() {
    zone_ = options_.timeZone.empty() ? std::nullopt : NamedTimeZone::Find(options_.timeZone);
    const LocalTimeZone local = LocalTimeOf(zone_);
    manualClock_ = std::make_shared<ManualWallClock>(
        std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()));
    manualClock_->SetTimeZone(local);
    if (!script_) {
      if (zone_) WallClock::Set(std::make_shared<SystemWallClock>(local));
      return true;
    }
    WallClock::Set(manualClock_);
    std::string error;
    return script_->ApplyLeadingClocks(*manualClock_, &error) || Fail(kExitScript, "Automation: " + error);
  }

  // A recording starts from the save it was made with, in this run's data folder.
  bool PlaceRecordedFiles() {
    std::string error;
    return !script_ || script_->PlaceDataFiles(dataDir_, &error) || Fail(kExitSetup, error);
  }

  // The frame clock (fixed steps headless or with --dt, else real time), the recorder it reports to,
  // and the engine that runs on it.
  bool CreateEngine() {
    std::unique_ptr<IFrameClock> hostClock;
    if (!window_ || options_.dt) hostClock = std::make_unique<FixedStepClock>(options_.dt.value_or(1.0 / 60.0));
    else hostClock = std::make_unique<RealFrameClock>();
    auto sessionClock = std::make_unique<SessionFrameClock>(std::move(hostClock));
    frameClock_ = sessionClock.get();
    if (!OpenRecorder()) return false;
    engine_ = std::make_unique<Engine>(std::move(sessionClock));
    engine_->setAppliesAppLifecycleEvents(false);  // StepFrame applies them, where the recorder listens
    return true;
  }

  bool OpenRecorder() {
    if (options_.record.empty()) return true;
    std::string error;
    recorder_ = SessionRecorder::Open(options_.record,
                                      {options_.scene, seed_, Screen::width(), Screen::height(),
                                       RecordedTimeZone(options_.timeZone), options_.appOptions,
                                       std::chrono::time_point_cast<std::chrono::seconds>(WallClock::UtcNow()),
                                       dataDir_},
                                      &error);
    if (!recorder_) return Fail(kExitSetup, error);
    frameClock_->SetObserver([recorder = recorder_.get()](double dt) { recorder->Frame(dt); });
    return true;
  }

  // Headless runs draw only when a script asks for a screenshot, offscreen.
  void CreateOffscreenRenderer() {
    if (window_) return;
    std::string why;
    offscreen_ = OffscreenRenderer::Create(&why);
    if (offscreen_) offscreen_->InstallAsScreenshotTarget();
    else Log::Warning("Host: no screenshots in this run: " + why);
  }

  void Start() {
    Log::Info("Host: " + std::string(window_ ? "desktop" : "headless") + ", first scene " + options_.scene +
              ", local time zone " + DescribeLocalZone(options_.timeZone, zone_));
    // From here a signal ends the run the normal way, through the frame loop.
    DeferShutdownSignals();
    engine_->Start(options_.scene);
  }

  // --frames and --seconds end the run whether or not a script is still going.
  bool LengthReached() const {
    if (options_.frames) return Time::frameCount() >= *options_.frames;
    return options_.seconds && Time::unscaledTimeAsDouble() >= *options_.seconds - 1e-9;
  }

  // One frame: input, lifecycle and signals first; false once the run must end.
  bool StepFrame() {
    // The window's input and what the platform's activity forwarded are the app's input alike: a
    // recording has the back key and the background of either.
    if (recorder_) recorder_->Listen(true);
    if (window_ && !window_->PumpEvents()) Application::Quit();
    ApplyAppLifecycleEvents();
    if (recorder_) recorder_->Listen(false);
    if (const int signal = ReceivedShutdownSignal(); signal && !Application::isQuitRequested()) {
      Log::Info(std::string("Host: ") + ShutdownSignalName(signal) + " received, ending the run");
      Application::Quit();
    }
    if (Application::isQuitRequested() || LengthReached()) return false;
    engine_->Step();
    if (window_) window_->Present();
    return true;
  }

  bool RunScript() {
    if (!script_) return true;
    std::string error;
    AutomationScript::Hooks hooks{[this] { return StepFrame(); },
                                  [clock = frameClock_](double dt) { clock->SetStep(dt); }, {}};
    if (recorder_) hooks.done = [recorder = recorder_.get()](const ScriptCommand& c) { recorder->Command(c); };
    return script_->Run(*engine_, *manualClock_, &error, hooks) || Fail(kExitScript, "Automation: " + error);
  }

  // After the script: to a length or a window's close; a run with neither ends only by a quit.
  void RunFrames() {
    if (options_.frames || options_.seconds || window_) {
      while (StepFrame()) {
      }
    } else if (!script_) {
      RunAtWallClockPace();
    }
  }

  // Nothing ends this run but a quit: its frames keep pace with the wall clock, so game time, the
  // buff and the save go as they would for a player.
  void RunAtWallClockPace() {
    const double dt = options_.dt.value_or(1.0 / 60.0);
    const auto start = std::chrono::steady_clock::now();
    while (StepFrame())
      std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                std::chrono::duration<double>(dt * double(Time::frameCount()))));
  }

  const HostOptions& options_;
  IHostWindow* const window_;
  const std::string dataDir_;
  int status_ = kExitOk;
  std::optional<AutomationScript> script_;
  std::uint32_t seed_ = 0;
  std::optional<NamedTimeZone> zone_;
  std::shared_ptr<ManualWallClock> manualClock_;
  SessionFrameClock* frameClock_ = nullptr;  // owned by the engine
  std::unique_ptr<SessionRecorder> recorder_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<OffscreenRenderer> offscreen_;
};

}  // namespace

int RunSession(const HostOptions& options, IHostWindow* window, const std::string& executableDir,
               std::unique_ptr<SessionFiles> files) {
  int status = kExitOk;
  const std::unique_ptr<SessionFiles> owned = files ? std::move(files) : SessionFiles::Open(options, {}, &status);
  if (!owned) return status;
  SessionGuard guard;
  return HostRun(options, window).Run(executableDir);
}

}  // namespace ombrix
