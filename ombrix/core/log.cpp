// The process-wide log and its three sinks.
#include "ombrix/core/log.h"

#include <algorithm>
#include <cstdio>

#include "ombrix/core/log_quote.h"

namespace ombrix {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<ILogSink>> sinks{std::make_shared<ConsoleSink>()};
};

LogState& State() {
  static LogState state;
  return state;
}

std::string FormatLine(const LogEntry& entry) {
  std::string line = "[";
  line += LogLevelName(entry.level);
  line += "] ";
  line += entry.message;
  return line;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Exception: return "Exception";
  }
  return "?";
}

void ConsoleSink::Write(const LogEntry& entry) {
  std::fprintf(stderr, "%s\n", FormatLine(entry).c_str());
}

FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
  if (file_ != nullptr) std::fclose(file_);
}

void FileSink::Write(const LogEntry& entry) {
  if (file_ == nullptr) return;
  std::fprintf(file_, "%s\n", FormatLine(entry).c_str());
  std::fflush(file_);
}

void MemorySink::Write(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
}

std::vector<LogEntry> MemorySink::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> MemorySink::Messages() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.message);
  return out;
}

std::vector<std::string> MemorySink::Messages(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.level == level) out.push_back(e.message);
  return out;
}

bool MemorySink::Contains(std::string_view message) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.message == message; });
}

void MemorySink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
// A failure's text often carries outside text (a Java message, a parser's excerpt): quoted, not raw.
void Log::Exception(const std::exception& failure) { Write(LogLevel::Exception, QuoteForLog(failure.what())); }
void Log::Exception(std::string_view message) { Write(LogLevel::Exception, message); }

void Log::Exception(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    Exception(e);
  } catch (...) {
    Exception(std::string_view("unknown exception"));
  }
}

void Log::Write(LogLevel level, std::string_view message) {
  LogEntry entry{level, std::string(message)};
  auto& state = State();
  std::lock_guard lock(state.mutex);
  for (const auto& sink : state.sinks) sink->Write(entry);
}

void Log::AddSink(std::shared_ptr<ILogSink> sink) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  std::erase(state.sinks, sink);
}

void Log::ClearSinks() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.sinks.clear();
}

void Log::ResetSinks() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.sinks.assign(1, std::make_shared<ConsoleSink>());
}

}  // namespace ombrix
