// Keeps the save durable against power loss at most an interval behind: each round syncs the main
// file as it stands (so that it can never fall back further than that) and writes the latest text to
// a synced copy (for when the main file's later, unsynced replacements come back empty or cut short).
// A sync takes milliseconds on a phone, so it runs on a thread of its own and a frame never waits for
// it. At most one round per interval; newer text replaces text still waiting. Submit, SetInterval,
// Flush and Cancel are called from the main thread. Relies on atomic_file.h.
#pragma once
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace dreamweave {

class SyncedCopyWriter {
 public:
  // copy: the synced copy to write; mainFile: the file whose current state is synced with it.
  SyncedCopyWriter(std::filesystem::path copy, std::filesystem::path mainFile, float intervalSeconds);
  // Writes what is still waiting, then stops the thread.
  ~SyncedCopyWriter();
  SyncedCopyWriter(const SyncedCopyWriter&) = delete;
  SyncedCopyWriter& operator=(const SyncedCopyWriter&) = delete;

  // The text to sync next; written at once when the last sync is an interval old, else when it is.
  void Submit(std::string text);
  void SetInterval(float seconds);
  // Writes the waiting text now, without waiting for the interval, and returns once it is on disk.
  void Flush();
  // Drops the waiting text and returns once no write is under way; the next text is written at once.
  void Cancel();

 private:
  using Clock = std::chrono::steady_clock;
  void Run();
  bool Due() const;

  const std::filesystem::path copy_;
  const std::filesystem::path mainFile_;
  std::mutex mutex_;
  std::condition_variable wake_;  // the writer thread waits here
  std::condition_variable idle_;  // Flush and Cancel wait here
  std::optional<std::string> pending_;
  Clock::duration interval_;
  std::optional<Clock::time_point> lastSync_;
  bool writing_ = false;
  bool flushRequested_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: starts once the fields above exist
};

}  // namespace dreamweave
