// The process-wide log and its three sinks.
#include "ombrix/core/log.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <fmt/format.h>

#include "ombrix/core/log_quote.h"

namespace ombrix {
namespace {

struct LogState {
  // Guards the sink list and is also held while the sinks write.
  std::mutex mutex;
  std::vector<std::shared_ptr<ILogSink>> sinks{std::make_shared<ConsoleSink>()};
};

LogState& State() {
  static LogState state;
  return state;
}

// The length of the line break at the start of `text`, or 0: LF, VT, FF, CR, CR LF, NEL, U+2028, U+2029.
std::size_t LineBreakLength(std::string_view text) {
  if (text.empty()) return 0;
  // Tested before the single characters, so that CR LF counts as one break and does not yield an
  // empty continuation line.
  if (text.substr(0, 2) == "\r\n") return 2;
  if (std::string_view("\n\v\f\r").find(text[0]) != std::string_view::npos) return 1;
  // These take several bytes in UTF-8 (two for NEL, three for the others), so they are matched as
  // prefixes and not by one char.
  for (std::string_view wide : {"\u0085", "\u2028", "\u2029"})
    if (text.substr(0, wide.size()) == wide) return wide.size();
  return 0;
}

// Indenting what follows a break keeps message text such as "[Error] x" on its second line from
// looking like an entry of its own.
constexpr std::string_view kContinuationIndent = "\n    ";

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

// An Info message "a\r\nb" becomes "[Info] a", a newline, four spaces and "b".
std::string FormatLogEntry(const LogEntry& entry) {
  std::string line = "[";
  line += LogLevelName(entry.level);
  line += "] ";
  std::string_view message = entry.message;
  line.reserve(line.size() + message.size());
  while (!message.empty()) {
    if (const std::size_t lineBreak = LineBreakLength(message)) {
      line += kContinuationIndent;
      message.remove_prefix(lineBreak);
    } else {
      line += message.front();
      message.remove_prefix(1);
    }
  }
  return line;
}

// Folds runs of equal text: A, A, A, B in quick succession emits "A", then "A (repeated 2 times)",
// then "B".
void RepeatFolder::Add(TimePoint at, std::string text) {
  if (text == last_) {
    ++repeats_;
    // Lets a long run report its count at intervals instead of only when it ends. The time is
    // checked only when another repeat arrives; no timer runs.
    if (at - lastReport_ >= kReportInterval) Flush(at);
    return;
  }
  // Pending repeats belong to the previous text, so they go out before last_ is replaced.
  Flush(at);
  emit_(at, text);
  last_ = std::move(text);
  lastReport_ = at;
}

void RepeatFolder::Flush(TimePoint at) {
  if (repeats_ == 0) return;
  // A single repeat reads better as itself than as a count.
  emit_(at, repeats_ == 1 ? last_ : last_ + " (repeated " + std::to_string(repeats_) + " times)");
  // The next count starts from here, so each report covers only the repeats since the one before.
  // last_ is kept, so further equal texts still fold.
  repeats_ = 0;
  lastReport_ = at;
}

// The folder's callback holds this, so the sink must stay at the same address for as long as the
// folder can emit.
ConsoleSink::ConsoleSink(std::FILE* out, LogTimeSource now)
    : out_(out), now_(std::move(now)), folder_([this](auto, const std::string& text) {
        std::fprintf(out_, "%s\n", text.c_str());
      }) {}

// Repeats still waiting in the folder would be lost without this; the members it writes through
// are still alive in the destructor's body.
ConsoleSink::~ConsoleSink() { folder_.Flush(now_()); }

void ConsoleSink::Write(const LogEntry& entry) { folder_.Add(now_(), FormatLogEntry(entry)); }

namespace {

// "2026-12-23T21:10:05.123Z"
std::string UtcTimestamp(std::chrono::system_clock::time_point at) {
  using namespace std::chrono;
  const auto millis = duration_cast<milliseconds>(at.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm utc{};
  // gmtime_r fills the caller's buffer, where gmtime would share a static one between threads.
  gmtime_r(&seconds, &utc);
  // tm_year counts from 1900 and tm_mon from 0, hence the additions.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                     utc.tm_hour, utc.tm_min, utc.tm_sec, millis % 1000);
}

}  // namespace

FileSink::FileSink(std::string path, std::size_t maxBytes, TimeSource now)
    : path_(std::move(path)),
      maxBytes_(maxBytes),
      now_(std::move(now)),
      folder_([this](RepeatFolder::TimePoint at, const std::string& text) { WriteLine(at, text); }) {
  // Comes before the type check because append mode creates an absent file, which the check then
  // finds as a regular one.
  Open();
  std::error_code ec;
  // symlink_status does not follow links, so a link, like a device or pipe, is not regular and is
  // never renamed by WriteLine; the size limit does not apply to it.
  bounded_ = std::filesystem::symlink_status(path_, ec).type() == std::filesystem::file_type::regular;
}

FileSink::~FileSink() {
  // Must precede fclose, as flushing may write a last line through file_.
  folder_.Flush(now_());
  if (file_ != nullptr) std::fclose(file_);
}

void FileSink::Open() {
  file_ = std::fopen(path_.c_str(), "a");
  if (file_ == nullptr) return;
  // The starting position of an append stream is not the same on all platforms, so seek to the end
  // before ftell reads the existing size.
  std::fseek(file_, 0, SEEK_END);
  const long at = std::ftell(file_);
  size_ = at > 0 ? static_cast<std::size_t>(at) : 0;
}

void FileSink::Write(const LogEntry& entry) { folder_.Add(now_(), FormatLogEntry(entry)); }

void FileSink::WriteLine(std::chrono::system_clock::time_point at, const std::string& text) {
  const std::string line = UtcTimestamp(at) + " " + text + "\n";
  // With a limit of 100 and 90 bytes present, a 20-byte line would make 110, so it starts a new
  // file. Requiring size_ > 0 means a line longer than the limit goes whole into an empty file
  // instead of rotating that one.
  if (bounded_ && file_ != nullptr && size_ > 0 && size_ + line.size() > maxBytes_) {
    std::fclose(file_);
    // On POSIX, rename replaces an earlier ".previous", so one old file is kept at most.
    std::rename(path_.c_str(), (path_ + ".previous").c_str());
    Open();
  }
  if (file_ == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), file_);
  // Hands each line to the system at once, so a later crash of the process does not lose it in the
  // stdio buffer.
  std::fflush(file_);
  size_ += line.size();
}

void MemorySink::Write(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
}

// Answers a copy taken under the sink's own lock, so the caller can go through it while other
// threads log. Log's mutex does not cover these readers.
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
  // Compares the whole message, not a part of it, and without the level prefix.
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
    // Rethrowing is how the standard library gives access to the held exception; failure must not
    // be null.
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
  // Held across all the writes, so every sink gets the entries in the same order. A sink must not
  // log from its Write, as the mutex is not recursive.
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
  // Matches by pointer identity and removes every occurrence; a sink that was not added changes
  // nothing.
  std::erase(state.sinks, sink);
}

void Log::ClearSinks() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // A sink whose last owner was this list is destroyed here, under the lock, and a console or file
  // sink then flushes its pending repeats.
  state.sinks.clear();
}

void Log::ResetSinks() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // Restores the starting state, a single fresh console sink.
  state.sinks.assign(1, std::make_shared<ConsoleSink>());
}

}  // namespace ombrix
