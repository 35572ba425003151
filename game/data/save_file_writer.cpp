// The writer thread's loop: the file first, whenever a text waits and the write interval allows; the
// synced copy when nothing waits for the file and the sync interval allows.
#include "game/data/save_file_writer.h"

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
      syncInterval_(ToDuration(1.0f)),
      thread_([this] { Run(); }) {}

SaveFileWriter::~SaveFileWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SaveFileWriter::Submit(std::string text, int saves) {
  std::unique_lock lock(mutex_);
  const bool wasIdle = !pending_;
  // Assigned, not emplace()d: clang 14 takes a nested struct with member defaults for not
  // default-constructible inside its own class.
  if (wasIdle) pending_ = Pending{};
  pending_->text = std::move(text);
  pending_->saves += saves;
  lock.unlock();
  // A thread that already holds a text knows its deadline; waking it again would only cost the frame.
  if (wasIdle) wake_.notify_all();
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

std::optional<SaveFileWriter::Clock::time_point> SaveFileWriter::NextDeadline() const {
  if (pending_) return lastWrite_ ? *lastWrite_ + writeInterval_ : Clock::time_point::min();
  if (unsyncedText_) return lastSync_ ? *lastSync_ + syncInterval_ : Clock::time_point::min();
  return std::nullopt;
}

void SaveFileWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    const auto deadline = NextDeadline();
    if (deadline && (Urgent() || Clock::now() >= *deadline)) {
      if (pending_) WriteFile(lock);
      else SyncCopy(lock);
      continue;
    }
    if (stop_) return;
    if (deadline) wake_.wait_until(lock, *deadline);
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
