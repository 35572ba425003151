// The program itself, whichever way it starts: the executable's main() (which makes the desktop JVM) and
// the shared library started from Java (whose VM JNI_OnLoad installed) both run it, so the command line
// and the exit statuses are the same. Relies on the host (ombrix/host) and the simulated services.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace dreamweave {

// What differs between the two starts.
struct ProgramStart {
  // Where the program's files are (its resources folder sits there or one above): the executable's
  // folder, or the shared library's.
  std::string programDir;
  // Brings Java up once the simulated advertising library's start-up is registered (the executable
  // starts its JVM in the background); empty when the VM is installed already.
  std::function<void()> startJava;
  // After the session and the window have gone: the executable destroys its JVM; empty otherwise.
  std::function<void()> stopJava;
};

// Runs the program with `args` (the command line without the program's name) on the calling thread,
// which becomes the main thread; answers the exit status (ombrix::kExit*).
int RunProgram(const std::vector<std::string>& args, const ProgramStart& start);

}  // namespace dreamweave
