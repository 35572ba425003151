// Desktop hosts and tests: finds the jars, creates the process's JVM with them on the class path, and
// watches the JVM's own output so tests can fail on -Xcheck:jni warnings (which leave the exit code 0).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

struct DesktopJavaVmOptions {
  std::vector<std::string> classPath;
  // Adds -Xcheck:jni: the JVM checks every JNI call and reports misuse through its output.
  bool checkJni = false;
  // Further raw JVM options ("-Xmx64m", "-Dkey=value").
  std::vector<std::string> extraOptions;
};

// The path of a jar by its file name ("ombrix.jar"), found at run time, never from a path compiled in:
// first in the folders of OMBRIX_JAVA_PATH (':'-separated), then in share/java under the program's folder
// or any folder above it (an install prefix holds <prefix>/bin and <prefix>/share/java; a build tree puts
// its jars in <build>/share/java), then in the system's /usr/share/java. Empty when there is none.
OMBRIX_API std::string FindDesktopJar(const std::string& fileName);

// The class path of the interop and the app's bridge class (ombrix.jar), Android's org.json jar, and
// the further jars named (found as FindDesktopJar finds them). False with `error` naming the missing jar
// and where it was looked for.
OMBRIX_API bool DesktopClassPath(const std::vector<std::string>& moreJars, std::vector<std::string>* classPath,
                                 std::string* error = nullptr);

// Creates and installs the JVM. A process can hold one JVM only, ever: a second call fails. False with
// `error` set when the JVM could not be made.
OMBRIX_API bool CreateDesktopJavaVm(const DesktopJavaVmOptions& options, std::string* error = nullptr);

// Creates the JVM on a thread of its own and returns at once, so that a program's first frames need not
// wait for it: that thread installs it, runs `setUp` there (settings the VM needs before anyone else
// uses it), and only then makes it available; a thread that needs it meanwhile waits for it
// (JavaVirtualMachine::Env). When no JVM can be made the waits end with the reason.
// Nothing when a JVM exists or is being made.
OMBRIX_API void StartDesktopJavaVm(const DesktopJavaVmOptions& options, std::function<void()> setUp = {});

// Destroys the JVM that CreateDesktopJavaVm or StartDesktopJavaVm made, after the program's own
// shutdown, on the main thread (one still starting is waited for): it waits for the JVM's non-daemon
// threads and stops the rest. Nothing when there is none.
OMBRIX_API void DestroyDesktopJavaVm();

// Lines of the JVM's output that report a JNI problem ("WARNING ..." or "FATAL ERROR ...") so far.
OMBRIX_API std::int64_t JvmWarningCount();
// Everything the JVM printed through its output hook so far (it is also passed on to stdout).
OMBRIX_API std::string JvmOutput();

}  // namespace ombrix
