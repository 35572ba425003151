// The writer thread: waits for text and for the interval, then syncs the main file and replaces the
// copy durably.
#include "game/data/synced_copy_writer.h"

#include "game/data/atomic_file.h"
#include "ombrix/core/log.h"

namespace dreamweave {
namespace {
// Negative and NaN seconds fail the comparison and count as 0, which makes a text due at once.
std::chrono::steady_clock::duration ToDuration(float seconds) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<float>(seconds > 0 ? seconds : 0));
}
}  // namespace

SyncedCopyWriter::SyncedCopyWriter(std::filesystem::path copy, std::filesystem::path mainFile, float intervalSeconds)
    : copy_(std::move(copy)),
      mainFile_(std::move(mainFile)),
      interval_(ToDuration(intervalSeconds)),
      thread_([this] { Run(); }) {}

// stop_ makes Due() true, so Run writes a waiting text before it returns. The lock is released
// before join, since the thread needs the mutex to finish.
SyncedCopyWriter::~SyncedCopyWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SyncedCopyWriter::Submit(std::string text) {
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(text);
  }
  wake_.notify_all();
}

void SyncedCopyWriter::SetInterval(float seconds) {
  {
    std::lock_guard lock(mutex_);
    interval_ = ToDuration(seconds);
  }
  // Wakes a timed wait so that its deadline is worked out again with the new interval.
  wake_.notify_all();
}

void SyncedCopyWriter::Flush() {
  std::unique_lock lock(mutex_);
  flushRequested_ = true;
  wake_.notify_all();
  // pending_ is emptied before the disk work starts, so writing_ must be checked as well. The wait
  // releases the mutex, which lets the thread proceed.
  idle_.wait(lock, [this] { return !pending_ && !writing_; });
  flushRequested_ = false;
}

void SyncedCopyWriter::Cancel() {
  std::unique_lock lock(mutex_);
  pending_.reset();
  idle_.wait(lock, [this] { return !writing_; });
  // Reset after the wait, because a round that is finishing sets lastSync_ itself.
  lastSync_.reset();
}

bool SyncedCopyWriter::Due() const {
  return stop_ || flushRequested_ || !lastSync_ || Clock::now() >= *lastSync_ + interval_;
}

void SyncedCopyWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || pending_; });
    while (pending_ && !Due()) wake_.wait_until(lock, *lastSync_ + interval_);
    // Cancel may have dropped the text during the timed wait.
    if (!pending_) {
      if (stop_) return;
      continue;
    }
    std::string text = std::move(*pending_);
    pending_.reset();
    writing_ = true;
    // Disk work runs unlocked, so Submit can leave a newer text for the next round meanwhile.
    lock.unlock();
    std::string error;
    // The main file first: the copy's rename then syncs the folder for both.
    if (!SyncFile(mainFile_, &error) || !WriteFileAtomically(copy_, text, /*durable=*/true, &error))
      ombrix::Log::Error("❌ 存档备份同步失败（" + error + "），文件路径：" + copy_.string());
    lock.lock();
    writing_ = false;
    // The interval counts from the end of a round, whether or not it succeeded.
    lastSync_ = Clock::now();
    idle_.notify_all();
  }
}

}  // namespace dreamweave
