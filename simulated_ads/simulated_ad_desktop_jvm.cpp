// The desktop JVM with the simulated advertising library on its class path.
#include "simulated_ads/simulated_ad_desktop_jvm.h"

#include "ombrix/core/log.h"
#include "ombrix/java/java_desktop_vm.h"
#include "ombrix/java/java_virtual_machine.h"
#include "simulated_ads/simulated_ad_library.h"

namespace velmora::simulated {

using namespace ombrix;  // built on the engine: its names read unqualified here

bool SimulatedAdDesktopJvm::Start(Engine* engine, std::string* error) {
  if (!JavaVirtualMachine::IsAvailable() && !JavaVirtualMachine::IsInstallExpected()) {
    DesktopJavaVmOptions options;
    if (!DesktopClassPath({SimulatedAdLibrary::kJarName}, &options.classPath, error)) return false;
    if (!CreateDesktopJavaVm(options, error)) return false;
  }
  return SimulatedAdLibrary::Start(engine, error);
}

void SimulatedAdDesktopJvm::StartInBackground() {
  if (JavaVirtualMachine::IsAvailable()) return;
  DesktopJavaVmOptions options;
  std::string error;
  if (DesktopClassPath({SimulatedAdLibrary::kJarName}, &options.classPath, &error))
    StartDesktopJavaVm(options, [] { SimulatedAdLibrary::ConfigureAtStartup(); });
  else
    Log::Error("Simulated advertising library not started: " + error);
}

}  // namespace velmora::simulated
