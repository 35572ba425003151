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

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

enum class LogLevel { Info, Warning, Error, Exception };

// Short tag of a level as sinks print it ("Info", "Warning", "Error", "Exception").
OMBRIX_API std::string_view LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string message;
};

// Receives every entry. Called with the log's lock held: a sink must not log.
class OMBRIX_API ILogSink {
 public:
  virtual ~ILogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

// An entry as the text sinks print it: "[Level] message", where every line break of the message (LF, CR,
// CR LF, and the other Unicode line breaks) starts an indented line, so that no text of an entry can
// begin a line that reads as an entry of its own.
OMBRIX_API std::string FormatLogEntry(const LogEntry& entry);

using LogTimeSource = std::function<std::chrono::system_clock::time_point()>;

// How the text sinks spare a reader a run of identical entries: the first is written, the rest are
// counted in one "... (repeated N times)" entry, written when the run ends, at least once a minute while
// it lasts, and by Flush().
class OMBRIX_API RepeatFolder {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  using Emit = std::function<void(TimePoint at, const std::string& text)>;
  static constexpr std::chrono::seconds kReportInterval{60};

  explicit RepeatFolder(Emit emit) : emit_(std::move(emit)) {}
  // Passes `text` on, or counts it when it repeats the last one.
  void Add(TimePoint at, std::string text);
  // Writes the count of the current run, if any.
  void Flush(TimePoint at);

 private:
  const Emit emit_;
  std::string last_;
  int repeats_ = 0;  // of last_, not yet written
  TimePoint lastReport_;
};

// Prints "[Level] message" lines to stderr (or another stream), runs of identical entries folded.
class OMBRIX_API ConsoleSink : public ILogSink {
 public:
  explicit ConsoleSink(std::FILE* out = stderr, LogTimeSource now = [] { return std::chrono::system_clock::now(); });
  ~ConsoleSink() override;
  void Write(const LogEntry& entry) override;

 private:
  std::FILE* const out_;
  const LogTimeSource now_;
  RepeatFolder folder_;
};

// Appends "<UTC time> [Level] message" lines to a file, as a person reads a system log: runs of identical
// entries folded, and the file bounded: a line that would take it past maxBytes first turns it into
// "<path>.previous" (replacing the one before) and starts a new file. Only a regular file is turned
// over so; anything else at the path (a symbolic link, /dev/stderr) is written through, unbounded, and
// never renamed. Flushed after every line, so a crash loses nothing written.
class OMBRIX_API FileSink : public ILogSink {
 public:
  using TimeSource = LogTimeSource;
  static constexpr std::size_t kDefaultMaxBytes = 4 << 20;

  explicit FileSink(std::string path, std::size_t maxBytes = kDefaultMaxBytes,
                    TimeSource now = [] { return std::chrono::system_clock::now(); });
  ~FileSink() override;
  bool IsOpen() const { return file_ != nullptr; }
  void Write(const LogEntry& entry) override;

 private:
  void WriteLine(std::chrono::system_clock::time_point at, const std::string& text);
  void Open();

  const std::string path_;
  const std::size_t maxBytes_;
  const TimeSource now_;
  std::FILE* file_ = nullptr;
  bool bounded_ = false;  // a regular file of ours, turned over past maxBytes_
  std::size_t size_ = 0;
  RepeatFolder folder_;
};

// Keeps every entry in memory so tests can assert exact lines.
class OMBRIX_API MemorySink : public ILogSink {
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
class OMBRIX_API Log {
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
