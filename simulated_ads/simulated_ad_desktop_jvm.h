// Desktop programs and tests: the process's JVM made here, with the simulated advertising library's jar
// on its class path, so that the Android bridge works without a device. Links libjvm (ombrix/java's
// desktop part); a Java-first process, whose VM comes through JNI_OnLoad, uses SimulatedAdLibrary alone.
#pragma once
#include <string>

#include "velmora/velmora_export.h"

namespace ombrix {
class Engine;
}  // namespace ombrix

namespace velmora::simulated {

class VELMORA_API SimulatedAdDesktopJvm {
 public:
  SimulatedAdDesktopJvm() = delete;

  /// Creates the process's JVM at once unless one exists or is starting (for tests and programs that
  /// want it before their first frame), then SimulatedAdLibrary::Start(engine). False with `error` set
  /// when no JVM could be made (a missing jar is named). Main thread.
  static bool Start(ombrix::Engine* engine, std::string* error = nullptr);

  /// Starts the process's JVM on a thread of its own unless one exists, so that a window's first frames
  /// need not wait for it (the advertising layer's first call does); there, before the JVM counts as
  /// available, SimulatedAdLibrary::ConfigureAtStartup runs. Call once in main(), after
  /// SimulatedAdLibrary::InstallAtStartup and before the engine starts. When no JVM can be made the
  /// log says so.
  static void StartInBackground();
};

}  // namespace velmora::simulated
