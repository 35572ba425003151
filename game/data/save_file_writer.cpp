// The writer thread's loop: the file when a text waits and its due time and the write interval allow; the
// synced copy when the file changed and the sync interval allows; the file first when both are due.
#include "game/data/save_file_writer.h"

#include <algorithm>

#include "game/data/atomic_file.h"
#include "ombrix/core/log.h"

namespace dreamweave {
namespace {
std::chrono::steady_clock::duration ToDuration(float seconds) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<float>(seconds > 0 ? seconds : 0));
}
}  // namespace

SaveFileWriter::SaveFileWriter(std::filesystem::path file, std::filesystem::path copy, Report report)
    : file_(std::move(file)),
      copy_(std::move(copy)),
      report_(std::move(report)),
      writeInterval_(ToDuration(0.1f)),
      syncInterval_(ToDuration(5.0f)),
      thread_([this] { Run(); }) {}

SaveFileWriter::~SaveFileWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SaveFileWriter::Submit(std::string text, int saves, float maxDelaySeconds) {
  const auto due = Clock::now() + ToDuration(maxDelaySeconds);
  std::unique_lock lock(mutex_);
  const bool sooner = !pending_ || due < pending_->due;
  // Assigned, not emplace()d: clang 14 takes a nested struct with member defaults for not
  // default-constructible inside its own class.
  if (!pending_) pending_ = Pending{{}, 0, due};
  pending_->text = std::move(text);
  pending_->saves += saves;
  if (sooner) pending_->due = due;
  lock.unlock();
  // A thread that already holds a text knows its deadline; waking it again would only cost the frame.
  if (sooner) wake_.notify_all();
}

void SaveFileWriter::SetIntervals(float writeSeconds, float syncSeconds) {
  {
    std::lock_guard lock(mutex_);
    writeInterval_ = ToDuration(writeSeconds);
    syncInterval_ = ToDuration(syncSeconds);
  }
  wake_.notify_all();
}

void SaveFileWriter::WaitUntilWritten() {
  std::unique_lock lock(mutex_);
  writeRequested_ = true;
  wake_.notify_all();
  idle_.wait(lock, [this] { return !pending_ && !writing_; });
  writeRequested_ = false;
}

void SaveFileWriter::WaitUntilSynced() {
  std::unique_lock lock(mutex_);
  syncRequested_ = true;
  wake_.notify_all();
  idle_.wait(lock, [this] { return !pending_ && !unsyncedText_ && !writing_; });
  syncRequested_ = false;
}

void SaveFileWriter::Cancel() {
  std::unique_lock lock(mutex_);
  pending_.reset();
  idle_.wait(lock, [this] { return !writing_; });
  unsyncedText_.reset();  // after the wait: a write under way hands its text on to the copy
  lastWrite_.reset();
  lastSync_.reset();
}

SaveFileWriter::Clock::time_point SaveFileWriter::FileDeadline() const {
  return lastWrite_ ? std::max(pending_->due, *lastWrite_ + writeInterval_) : pending_->due;
}

SaveFileWriter::Clock::time_point SaveFileWriter::CopyDeadline() const {
  return lastSync_ ? *lastSync_ + syncInterval_ : Clock::time_point::min();
}

void SaveFileWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    const auto now = Clock::now();
    if (pending_ && (Urgent() || now >= FileDeadline())) {
      WriteFile(lock);
      continue;
    }
    if (unsyncedText_ && (Urgent() || now >= CopyDeadline())) {
      SyncCopy(lock);
      continue;
    }
    if (stop_) return;
    if (pending_ && unsyncedText_) wake_.wait_until(lock, std::min(FileDeadline(), CopyDeadline()));
    else if (pending_) wake_.wait_until(lock, FileDeadline());
    else if (unsyncedText_) wake_.wait_until(lock, CopyDeadline());
    else wake_.wait(lock);
  }
}

void SaveFileWriter::WriteFile(std::unique_lock<std::mutex>& lock) {
  Pending taken = std::move(*pending_);
  pending_.reset();
  writing_ = true;
  lock.unlock();
  std::string error;
  const bool written = WriteFileAtomically(file_, taken.text, /*durable=*/false, &error);
  if (!written) {
    // Before the report, so that whoever hears of the failure finds the retry waiting.
    lock.lock();
    if (!pending_ && !Urgent()) pending_ = Pending{std::move(taken.text), 0, Clock::now() + ToDuration(kRetrySeconds)};
    lock.unlock();
  }
  report_(written ? nullptr : &error, taken.saves);
  lock.lock();
  writing_ = false;
  lastWrite_ = Clock::now();
  if (written) unsyncedText_ = std::move(taken.text);
  idle_.notify_all();
}

void SaveFileWriter::SyncCopy(std::unique_lock<std::mutex>& lock) {
  std::string text = std::move(*unsyncedText_);
  unsyncedText_.reset();
  writing_ = true;
  lock.unlock();
  std::string error;
  // The file first: the copy's rename then syncs the folder for both.
  if (!SyncFile(file_, &error) || !WriteFileAtomically(copy_, text, /*durable=*/true, &error))
    ombrix::Log::Error("❌ 存档备份同步失败（" + error + "），文件路径：" + copy_.string());
  lock.lock();
  writing_ = false;
  lastSync_ = Clock::now();
  idle_.notify_all();
}

}  // namespace dreamweave
