// JNI_CreateJavaVM for desktop hosts and tests, with the JVM's vfprintf hook counting JNI warnings.
// Linked against the JDK's libjvm; not built for Android, where the VM comes through JNI_OnLoad.
#include "ombrix/java/java_desktop_vm.h"

#include <jni.h>

#include <algorithm>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "ombrix/java/java_virtual_machine.h"

namespace ombrix {
namespace {

struct JvmOutputLog {
  std::mutex mutex;
  std::string text;
  std::string line;  // the line being written
  std::int64_t warnings = 0;
};

JvmOutputLog& OutputLog() {
  static JvmOutputLog* log = new JvmOutputLog();  // the JVM may print during process exit
  return *log;
}

bool IsProblemLine(const std::string& line) {
  return line.find("WARNING") != std::string::npos || line.find("FATAL ERROR") != std::string::npos;
}

jint JNICALL OnJvmOutput(FILE* stream, const char* format, va_list args) {
  char buffer[4096];
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
  va_end(copy);
  if (length < 0) return length;
  std::string piece(buffer, static_cast<std::size_t>(length) < sizeof buffer ? length : sizeof buffer - 1);
  {
    JvmOutputLog& log = OutputLog();
    std::lock_guard lock(log.mutex);
    log.text += piece;
    for (char c : piece) {
      if (c != '\n') {
        log.line += c;
        continue;
      }
      if (IsProblemLine(log.line)) ++log.warnings;
      log.line.clear();
    }
    if (IsProblemLine(log.line)) {  // count a warning as soon as its marker is seen
      ++log.warnings;
      log.line = "(counted)";
    }
  }
  std::fputs(piece.c_str(), stream ? stream : stdout);
  return length;
}

namespace fs = std::filesystem;

// The folders FindDesktopJar looks in, in order.
std::vector<fs::path> JarFolders() {
  std::vector<fs::path> folders;
  if (const char* path = std::getenv("OMBRIX_JAVA_PATH"); path && *path) {
    std::string text = path;
    for (std::size_t start = 0; start <= text.size();) {
      std::size_t end = std::min(text.find(':', start), text.size());
      if (end > start) folders.emplace_back(text.substr(start, end - start));
      start = end + 1;
    }
  }
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);  // the desktop host's own program
  if (!ec)
    for (fs::path dir = self.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      folders.push_back(dir / "share" / "java");
      if (dir == dir.root_path()) break;
    }
  folders.emplace_back("/usr/share/java");
  return folders;
}

// JNI_CreateJavaVM with these options; the calling thread is attached to the new VM.
JavaVM* MakeVm(const DesktopJavaVmOptions& options, std::string* error) {
  std::string classPath = "-Djava.class.path=";
  for (std::size_t i = 0; i < options.classPath.size(); ++i) {
    if (i > 0) classPath += ':';
    classPath += options.classPath[i];
  }
  // -Xrs: SIGINT, SIGTERM, SIGHUP and SIGQUIT belong to the host, which ends its frame loop and shuts down
  // in order; the JVM's own handlers would call exit() from a JVM thread while the program still runs.
  // The serial collector and the quick compiler alone: the Java side is a small simulated library, and
  // the default collector and optimising compiler cost the desktop program about 6 MB and an idle
  // compiler thread's CPU for nothing. Without the performance counters no one reads, the JVM's periodic
  // thread stops sampling them in an idle game, and no hsperfdata file is written. An idle game wakes no
  // JVM thread either: no safepoint every second for clean-up a small glue library hardly needs, and the
  // monitor deflation thread, which would look four times a second, looks every 10 s.
  std::vector<std::string> texts{classPath,
                                 "-Xrs",
                                 "-XX:+UseSerialGC",
                                 "-XX:TieredStopAtLevel=1",
                                 "-XX:-UsePerfData",
                                 "-XX:+UnlockDiagnosticVMOptions",
                                 "-XX:GuaranteedSafepointInterval=0",
                                 "-XX:AsyncDeflationInterval=10000"};
  if (options.checkJni) texts.emplace_back("-Xcheck:jni");
  texts.insert(texts.end(), options.extraOptions.begin(), options.extraOptions.end());

  std::vector<JavaVMOption> jvmOptions;
  for (std::string& text : texts) jvmOptions.push_back(JavaVMOption{text.data(), nullptr});
  jvmOptions.push_back(JavaVMOption{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&OnJvmOutput)});

  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(jvmOptions.size());
  args.options = jvmOptions.data();
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  void* env = nullptr;
  jint status = JNI_CreateJavaVM(&vm, &env, &args);
  if (status != JNI_OK) {
    if (error) *error = "JNI_CreateJavaVM failed with status " + std::to_string(status);
    return nullptr;
  }
  return vm;
}

bool Install(JavaVM* vm, const std::function<void()>& setUp, std::string* error) {
  try {
    JavaVirtualMachine::Install(vm, setUp);
  } catch (const std::exception& failure) {
    if (error) *error = failure.what();
    return false;
  }
  return true;
}

// The JVM made in the background: its thread installs it and then lets go of it, as the JVM's own
// launcher does, so that the program's main thread can destroy it at exit (a JVM waits for a while for
// any other thread attached to it that is in native code, as a main thread waiting for it would be).
struct BackgroundStart {
  std::mutex mutex;
  std::condition_variable done;
  bool made = false;     // a VM was made or is being made (a process may have only one)
  bool running = false;  // its thread has not let go of it yet
};
BackgroundStart& Started() {
  static BackgroundStart* started = new BackgroundStart();  // its thread may outlive static destruction
  return *started;
}

void MakeInBackground(const DesktopJavaVmOptions& options, const std::function<void()>& setUp) {
  std::string error;
  JavaVM* vm = MakeVm(options, &error);
  const bool installed = vm && Install(vm, setUp, &error);
  if (vm) vm->DetachCurrentThread();
  if (!installed) JavaVirtualMachine::AbandonInstall(error);
  BackgroundStart& started = Started();
  std::lock_guard lock(started.mutex);
  started.running = false;
  started.done.notify_all();
}

}  // namespace

std::string FindDesktopJar(const std::string& fileName) {
  std::error_code ec;
  for (const fs::path& folder : JarFolders())
    if (fs::is_regular_file(folder / fileName, ec)) return (folder / fileName).string();
  return {};
}

bool DesktopClassPath(const std::vector<std::string>& moreJars, std::vector<std::string>* classPath,
                      std::string* error) {
  std::vector<std::string> names{"ombrix.jar", "com.android.json.jar"};
  names.insert(names.end(), moreJars.begin(), moreJars.end());
  classPath->clear();
  for (const std::string& name : names) {
    std::string path = FindDesktopJar(name);
    if (path.empty()) {
      if (error) {
        *error = "the jar " + name + " was not found (looked in OMBRIX_JAVA_PATH, share/java beside the program and "
                 "above it, and /usr/share/java)";
      }
      return false;
    }
    classPath->push_back(std::move(path));
  }
  return true;
}

bool CreateDesktopJavaVm(const DesktopJavaVmOptions& options, std::string* error) {
  std::lock_guard lock(Started().mutex);
  if (Started().made || JavaVirtualMachine::IsAvailable()) {
    if (error) *error = "A Java VM exists already; a process can create only one";
    return false;
  }
  JavaVM* vm = MakeVm(options, error);
  Started().made = vm != nullptr;
  return vm && Install(vm, {}, error);
}

void StartDesktopJavaVm(const DesktopJavaVmOptions& options, std::function<void()> setUp) {
  BackgroundStart& started = Started();
  std::lock_guard lock(started.mutex);
  if (started.made || JavaVirtualMachine::IsAvailable()) return;
  started.made = started.running = true;
  JavaVirtualMachine::ExpectInstall();
  std::thread(MakeInBackground, options, std::move(setUp)).detach();
}

void DestroyDesktopJavaVm() {
  {
    BackgroundStart& started = Started();
    std::unique_lock lock(started.mutex);
    started.done.wait(lock, [&] { return !started.running; });  // one still starting is waited for
  }
  if (JavaVM* vm = JavaVirtualMachine::Uninstall()) vm->DestroyJavaVM();
}

std::int64_t JvmWarningCount() {
  std::lock_guard lock(OutputLog().mutex);
  return OutputLog().warnings;
}

std::string JvmOutput() {
  std::lock_guard lock(OutputLog().mutex);
  return OutputLog().text;
}

}  // namespace ombrix
