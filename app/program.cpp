// The program's run from its command line to its exit status, shared by the executable and the shared
// library started from Java; only how Java comes to be and where the program's files are differ.
#include "app/program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/scenes.h"
#include "app/simulation_settings.h"
#include "build_info.h"
#include "game/data/player_settings.h"
#include "game/scenes/battle_sound_format.h"
#include "game/settings/deployment_settings.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/scene_manager.h"
#include "ombrix/core/string_table.h"
#include "ombrix/host/host_session.h"
#include "ombrix/java/java_virtual_machine.h"

namespace dreamweave {
namespace {

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// A headless run without a length or a script runs until the game quits; say so at once, and say how
// to get past the start scene, which waits for a consent tap that nobody can give.
void ExplainEndlessHeadlessRun(const ombrix::HostOptions& options) {
  if (!options.script.empty() || options.seconds || options.frames) return;
  if (options.scene == "Start") {
    std::fprintf(stderr,
                 "dreamweave: headless, the start scene waits for the privacy consent, which nobody can give here.\n"
                 "  To go on, run a script that accepts it (--script FILE with the line 'click PrivacyAcceptButton'),\n"
                 "  or open the battle directly with --scene Game. Ctrl-C ends this run; --help lists the options.\n");
  } else {
    std::fprintf(stderr,
                 "dreamweave: headless without --seconds, --frames or --script: runs at the pace of the wall clock "
                 "until the game quits (Ctrl-C ends it).\n");
  }
}

// The two ways the same program starts, for --help.
ombrix::HelpSection StartHelp() {
  return {"Started from Java",
          "  The same program is also a shared library (libdreamweave.so) that Java starts as a phone does:\n"
          "  scripts/run.sh --java-first [OPTIONS...] builds it and runs it with these options; an app's\n"
          "  activity forwards onPause, onResume, onBackPressed and onDestroy (com.velmora.dreamweave.DreamweaveNative).\n"};
}

// What the host needs to know of this program: its name (command, data folder, log file), the salt
// of its device id, its own options and --help's examples.
ombrix::AppIdentity ProgramIdentity() {
  ombrix::AppIdentity identity;
  identity.name = "dreamweave";
  identity.deviceIdSalt = "dreamweave-device:";
  identity.audio = dreamweave::kBattleSoundFormat;
  identity.options = dreamweave::SimulationSettings::Options();
  identity.options.push_back({"--language", "zh|en",
                              "the language of the screen's texts (default: the one chosen in the settings, else zh)"});
  // A recording replays from the save it started with and its last good copy (read when the save is not).
  identity.recordedFiles = {"SaveData.json", "SaveData.json.bak"};
  identity.examples = {
      "dreamweave --headless --scene Game --seconds 10 --data-dir /tmp/dw",
      "dreamweave --headless --script run.txt --platform minor-out-of-time --ads fill=none,latency=0.2",
  };
  return identity;
}

// The window when one is asked for and a display is there; none for a headless run. A size the display
// cannot show ends the program (`status` set).
std::unique_ptr<ombrix::IHostWindow> OpenWindow(const ombrix::HostOptions& options, int* status) {
  if (options.headless || !HasDisplay()) return nullptr;
  std::string error;
  bool badSize = false;
  auto window = ombrix::CreateDesktopWindow(options, &error, &badSize);
  if (badSize) {
    std::fprintf(stderr, "dreamweave: %s\n", error.c_str());
    *status = ombrix::kExitUsage;
  } else if (!window) {
    std::fprintf(stderr, "dreamweave: %s; running headless\n", error.c_str());
  }
  return window;
}

// The files of the program's own that the run's log and recording never name: the save, its last good
// copy and their temporary files (SaveManager's), and the simulated services' settings file.
std::vector<ombrix::ProgramFile> ProgramFiles(const ombrix::HostOptions& options, const std::string& dataDir) {
  std::string settingsFile = options.AppOption("--settings");
  if (settingsFile.empty()) settingsFile = (std::filesystem::path(dataDir) / dreamweave::SimulationSettings::FILE_NAME).string();
  const std::filesystem::path save = std::filesystem::path(dataDir) / "SaveData.json";
  auto beside = [&save](const char* suffix) { return std::filesystem::path(save) += suffix; };
  return {{save, "the save file"},
          {beside(".bak"), "the save file's last good copy"},
          {beside(".tmp"), "the save file's temporary file"},
          {beside(".bak.tmp"), "the save file's temporary file"},
          {settingsFile, "the settings file"}};
}

}  // namespace

int RunProgram(const std::vector<std::string>& args, const ProgramStart& start) {
  ombrix::SetAppIdentity(ProgramIdentity());
  std::string error;
  auto options = ombrix::ParseHostOptions(args, &error);
  if (!options) {
    std::fprintf(stderr, "dreamweave: %s\n%s(dreamweave --help lists every option)\n", error.c_str(),
                 ombrix::HostUsage().c_str());
    return ombrix::kExitUsage;
  }
  if (options->version) {
    std::printf("dreamweave %s (%s)\n", DREAMWEAVE_VERSION, DREAMWEAVE_BUILD);
    return ombrix::kExitOk;
  }
  dreamweave::RegisterScenes();
  if (options->help) {
    std::printf("%s",
                ombrix::HostHelp(dreamweave::SceneHelp(), {dreamweave::SimulationSettings::Help(), StartHelp()}).c_str());
    return ombrix::kExitOk;
  }
  // A recording names the options it was made with; the command line wins.
  if (!ombrix::AddScriptOptions(*options, &error)) {
    std::fprintf(stderr, "dreamweave: %s\n", error.c_str());
    return ombrix::kExitScript;
  }
  if (options->scene.empty()) options->scene = dreamweave::DefaultScene();
  ombrix::Resources::SetRoot(DREAMWEAVE_SOURCE_RESOURCES);  // for a program run from the build tree
  ombrix::Resources::SetRoot(ombrix::Resources::Locate(start.programDir));
  const std::string dataDir = options->dataDir.empty() ? ombrix::DefaultDataDir() : options->dataDir;
  // The language before any scene is built; a recording replays in the language it was made in.
  if (!dreamweave::ApplyStartupLanguage(options->AppOption("--language"),
                                        std::filesystem::path(dataDir) / dreamweave::PlayerSettings::FILE_NAME, &error)) {
    std::fprintf(stderr, "dreamweave: %s\n", error.c_str());
    return ombrix::kExitUsage;
  }
  // Named in a recording whichever way it was chosen: a replay elsewhere meets another settings file.
  options->appOptions["--language"] = ombrix::StringTable::Language();
  options->windowTitle = dreamweave::DeploymentSettings::GetString("androidMediaName", "Dreamweave");
  if (ombrix::StringTable::Language() != ombrix::StringTable::kDefaultLanguage)
    options->windowTitle = ombrix::StringTable::Get("start.game_title");  // the app's name as that language has it
  auto simulation = dreamweave::SimulationSettings::Resolve(*options, dataDir, &error);
  if (!simulation) {
    std::fprintf(stderr, "dreamweave: %s\n", error.c_str());
    return ombrix::kExitUsage;
  }
  // The data folder, its lock and the log before Java and the window: a folder in use or a log that
  // cannot be written is told at once, and nothing slow has started.
  int status = ombrix::kExitOk;
  auto files = ombrix::SessionFiles::Open(*options, ProgramFiles(*options, dataDir), &status);
  if (!files) return status;
  // A recording names what the simulated services answered, from the file or the command line, so it
  // replays without the settings file.
  options->appOptions.erase("--settings");
  if (!simulation->adsText.empty()) options->appOptions["--ads"] = simulation->adsText;
  if (!simulation->platformText.empty()) options->appOptions["--platform"] = simulation->platformText;
  // The advertising layer talks to the simulated advertising library in the process's VM, on the game's
  // clock. A JVM started here comes up beside the window and the first frames; the advertising layer's
  // first call waits for it.
  simulation->InstallAtStartup();
  if (start.startJava) start.startJava();
  std::unique_ptr<ombrix::IHostWindow> window = OpenWindow(*options, &status);
  if (status != ombrix::kExitOk) return status;
  if (!window) {
    ExplainEndlessHeadlessRun(*options);
    // Nobody looks at a headless run's first frame: it starts with the JVM there, so that every run of a
    // script meets the advertising layer at the same frames.
    ombrix::JavaVirtualMachine::WaitUntilAvailable(ombrix::JavaVirtualMachine::kInstallWait);
  }
  status = ombrix::RunSession(*options, window.get(), start.programDir, std::move(files));
  // The session has ended the game (last save, objects destroyed, log closed); the window and a JVM made
  // here go after it. What static destruction frees later (the advertising layer's bridge) finds no JVM
  // and lets its references go without a call.
  window.reset();
  if (start.stopJava) start.stopJava();
  return status;
}

}  // namespace dreamweave
