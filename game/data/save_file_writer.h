// The save's writer thread, so that no frame waits for the disk. The main thread hands it the newest
// text; the thread replaces the file atomically at most once per write interval (a burst of saves
// becomes one write of its newest state, at most an interval late). A text may allow itself more time
// (a countdown ticking every frame): the file then waits up to that long unless a text that may not
// wait comes after it, so a state ticking every frame costs a write every few seconds, not ten a
// second. At most once per sync interval
// it syncs the file as it stands and writes the same text to a synced copy, durably, for when a power
// loss brings the unsynced file back empty or cut short. Submit and the waits are called from the main
// thread; the report runs on the writer thread. A text whose write failed is tried again after a pause
// unless a newer one came meanwhile (or the caller waits for the file: then the failure is the answer).
// Relies on atomic_file.h.
#pragma once
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace dreamweave {

class SaveFileWriter {
 public:
  // Told of each attempt to replace the file: the reason when it failed (null when it was replaced),
  // and how many submissions the written text stood for (0 for a retry).
  using Report = std::function<void(const std::string* error, int saves)>;

  SaveFileWriter(std::filesystem::path file, std::filesystem::path copy, Report report);
  // Writes the newest text and its synced copy, then stops the thread.
  ~SaveFileWriter();
  SaveFileWriter(const SaveFileWriter&) = delete;
  SaveFileWriter& operator=(const SaveFileWriter&) = delete;

  // The newest state; replaces text that is still waiting (its submissions count with this one). It is
  // written once the write interval allows, or up to maxDelaySeconds later when the text allows that; a
  // text still waiting keeps its earlier due time.
  void Submit(std::string text, int saves = 1, float maxDelaySeconds = 0);
  void SetIntervals(float writeSeconds, float syncSeconds);
  // Seconds before a failed text is written again (a full disk may be cleared meanwhile).
  static constexpr float kRetrySeconds = 2.0f;
  // Writes the waiting text now and returns once the file was replaced (or the failure reported).
  void WaitUntilWritten();
  // The same, then syncs the copy now and returns once it is on the storage device.
  void WaitUntilSynced();
  // Drops what waits and returns once no write is under way; the next text is written at once.
  void Cancel();

 private:
  using Clock = std::chrono::steady_clock;
  struct Pending {
    std::string text;
    int saves = 0;
    Clock::time_point due;  // the latest any of its submissions allowed
  };
  void Run();
  bool Urgent() const { return stop_ || writeRequested_ || syncRequested_; }
  Clock::time_point FileDeadline() const;
  Clock::time_point CopyDeadline() const;
  void WriteFile(std::unique_lock<std::mutex>& lock);
  void SyncCopy(std::unique_lock<std::mutex>& lock);

  const std::filesystem::path file_;
  const std::filesystem::path copy_;
  const Report report_;
  std::mutex mutex_;
  std::condition_variable wake_;  // the writer thread waits here
  std::condition_variable idle_;  // the waits of the main thread wait here
  std::optional<Pending> pending_;          // the newest text, not yet in the file
  std::optional<std::string> unsyncedText_;  // in the file, not yet in the synced copy
  Clock::duration writeInterval_;
  Clock::duration syncInterval_;
  std::optional<Clock::time_point> lastWrite_;
  std::optional<Clock::time_point> lastSync_;
  bool writing_ = false;
  bool writeRequested_ = false;
  bool syncRequested_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: starts once the fields above exist
};

}  // namespace dreamweave
