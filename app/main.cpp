// The desktop program: a window when a display is there, otherwise (or with --headless) the headless
// host. It makes the process's JVM itself and ends on Ctrl-C and SIGTERM the normal way (app/program.h).
#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "ombrix/host/shutdown_signal.h"
#include "ombrix/java/java_desktop_vm.h"
#include "simulated_ads/simulated_ad_desktop_jvm.h"

namespace {

std::string ExecutableDir(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
  ombrix::InstallShutdownSignalHandlers();
  dreamweave::ProgramStart start;
  start.programDir = ExecutableDir(argv[0]);
  start.startJava = [] { velmora::simulated::SimulatedAdDesktopJvm::StartInBackground(); };
  start.stopJava = [] { ombrix::DestroyDesktopJavaVm(); };
  return dreamweave::RunProgram(std::vector<std::string>(argv + 1, argv + argc), start);
}
