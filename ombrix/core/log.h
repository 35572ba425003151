// The engine's log: information, warning, error and exception entries, fanned out to sinks.
// Thread-safe: any thread may write; sinks are called under one lock, in the order written.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ombrix {

enum class LogLevel { Info, Warning, Error, Exception };

// Short tag of a level as sinks print it ("Info", "Warning", "Error", "Exception").
std::string_view LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string message;
};

// Receives every entry. Called with the log's lock held: a sink must not log.
class ILogSink {
 public:
  virtual ~ILogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

// Prints to stderr as "[Level] message".
class ConsoleSink : public ILogSink {
 public:
  void Write(const LogEntry& entry) override;
};

// Appends "<UTC time> [Level] message" lines to a file, as a person reads a system log: a run of
// identical entries is folded into the first line and one "... (repeated N times)" line (written when
// the run ends, and at least once a minute while it lasts), and the file is bounded: a line that would
// take it past maxBytes first turns it into "<path>.previous" (replacing the one before) and starts a
// new file. Flushed after every line, so a crash loses nothing written.
class FileSink : public ILogSink {
 public:
  using TimeSource = std::function<std::chrono::system_clock::time_point()>;
  static constexpr std::size_t kDefaultMaxBytes = 4 << 20;
  static constexpr std::chrono::seconds kRepeatReportInterval{60};

  explicit FileSink(std::string path, std::size_t maxBytes = kDefaultMaxBytes,
                    TimeSource now = [] { return std::chrono::system_clock::now(); });
  ~FileSink() override;
  bool IsOpen() const { return file_ != nullptr; }
  void Write(const LogEntry& entry) override;

 private:
  void WriteLine(std::chrono::system_clock::time_point at, const std::string& text);
  void ReportRepeats(std::chrono::system_clock::time_point at);
  void Open();

  const std::string path_;
  const std::size_t maxBytes_;
  const TimeSource now_;
  std::FILE* file_ = nullptr;
  std::size_t size_ = 0;
  std::string last_;  // the last entry as "[Level] message"
  int repeats_ = 0;   // of last_, not yet written
  std::chrono::system_clock::time_point lastReport_;
};

// Keeps every entry in memory so tests can assert exact lines.
class MemorySink : public ILogSink {
 public:
  void Write(const LogEntry& entry) override;
  std::vector<LogEntry> Entries() const;
  std::vector<std::string> Messages() const;
  // Entries of one level only.
  std::vector<std::string> Messages(LogLevel level) const;
  bool Contains(std::string_view message) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

// The process-wide log. The console sink is installed by default.
class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  // An exception entry for a caught failure: the exception's type-independent text.
  static void Exception(const std::exception& failure);
  static void Exception(std::string_view message);
  static void Exception(const std::exception_ptr& failure);
  static void Write(LogLevel level, std::string_view message);

  static void AddSink(std::shared_ptr<ILogSink> sink);
  static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
  // Removes every sink, the console one included.
  static void ClearSinks();
  // Restores the default: only the console sink.
  static void ResetSinks();
};

}  // namespace ombrix
