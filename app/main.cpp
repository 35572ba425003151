// The desktop program: a window when a display is there, otherwise (or with --headless) the headless host.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "java/host/simulated_ad_library.h"
#include "ombrix/host/host_session.h"

namespace {

std::string ExecutableDir(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path().string();
}

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = ombrix::ParseHostOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!options) {
    std::fprintf(stderr, "dreamweave: %s\n%s", error.c_str(), ombrix::HostUsage().c_str());
    return ombrix::kExitUsage;
  }
  if (options->help) {
    std::printf("%s", ombrix::HostUsage().c_str());
    return ombrix::kExitOk;
  }
  dreamweave::RegisterScenes();
  if (options->scene.empty()) options->scene = dreamweave::DefaultScene();
  // The advertising layer talks to the simulated advertising library in a JVM, on the game's clock.
  ombrix::SimulatedAdLibrary::InstallAtStartup();
  std::unique_ptr<ombrix::IHostWindow> window;
  if (!options->headless && HasDisplay()) {
    window = ombrix::CreateDesktopWindow(*options, &error);
    if (!window) std::fprintf(stderr, "dreamweave: %s; running headless\n", error.c_str());
  }
  return ombrix::RunSession(*options, window.get(), ExecutableDir(argv[0]));
}
