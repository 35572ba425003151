// Desktop hosts and tests: creates the process's JVM with our jar and org.json on the class path, and
// watches the JVM's own output so tests can fail on -Xcheck:jni warnings (which leave the exit code 0).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ombrix {

struct DesktopJavaVmOptions {
  std::vector<std::string> classPath;
  // Adds -Xcheck:jni: the JVM checks every JNI call and reports misuse through its output.
  bool checkJni = false;
  // Further raw JVM options ("-Xmx64m", "-Dkey=value").
  std::vector<std::string> extraOptions;
};

// The class path of this build's Java side: the project's jar and Android's org.json jar.
std::vector<std::string> DefaultDesktopClassPath();

// Creates and installs the JVM. A process can hold one JVM only, ever: a second call fails. False with
// `error` set when the JVM could not be made.
bool CreateDesktopJavaVm(const DesktopJavaVmOptions& options, std::string* error = nullptr);

// Destroys the JVM that CreateDesktopJavaVm made, after the program's own shutdown, on the thread that
// created it: it waits for the JVM's non-daemon threads and stops the rest. Nothing when there is none.
void DestroyDesktopJavaVm();

// Lines of the JVM's output that report a JNI problem ("WARNING ..." or "FATAL ERROR ...") so far.
std::int64_t JvmWarningCount();
// Everything the JVM printed through its output hook so far (it is also passed on to stdout).
std::string JvmOutput();

}  // namespace ombrix
