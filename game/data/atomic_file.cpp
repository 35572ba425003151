// Temporary file, optional sync, rename, optional folder sync.
#include "game/data/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <initializer_list>
#include <system_error>

namespace dreamweave {
namespace {

// Replaces a whole file by filling a temporary one and renaming it over the target.
// WriteFileAtomically first follows symbolic links, then WriteTemporary creates, fills, optionally
// syncs and closes the temporary file, and only after that succeeds does the rename put it in
// place. Failures travel up as false plus a text built by Reason, which ClassifyFileFailure can
// later read back. The step hook is the file's only global state.
std::atomic<FileStepHook> stepHook{nullptr};

// Marks the next system call of the save's file paths (see SetFileStepHook).
void Step() {
  if (auto hook = stepHook.load(std::memory_order_relaxed)) hook();
}

std::string Reason(const std::string& what, const std::filesystem::path& path, int code) {
  return what + " " + path.string() + ": " + std::system_category().message(code);
}

// The one place that pushes a file's data to the storage device.
bool SyncToDisk(int fd) {
  Step();
  return ::fsync(fd) == 0;
}

bool SyncFolder(const std::filesystem::path& folder, std::string* error) {
  Step();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = Reason("open folder", folder, errno);
    return false;
  }
  bool ok = SyncToDisk(fd) || errno == EINVAL;  // some file systems cannot sync a folder
  // Kept before close, which may overwrite errno.
  int code = errno;
  ::close(fd);
  if (!ok) *error = Reason("sync folder", folder, code);
  return ok;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    Step();
    // write may take fewer bytes than offered: with 10 left and 4 written, the next round offers
    // the last 6.
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      // A signal interrupted the call before any byte was written, so the same bytes are offered
      // again.
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool WriteTemporary(const std::filesystem::path& temporary, std::string_view text, bool durable,
                    std::string* error) {
  Step();
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = Reason("create", temporary, errno);
    return false;
  }
  bool ok = WriteAll(fd, text);
  if (!ok) *error = Reason("write", temporary, errno);
  // Synced before the caller's rename; otherwise a power loss could leave the target's name on
  // data that never reached the device.
  if (ok && durable && !SyncToDisk(fd)) {
    ok = false;
    *error = Reason("sync", temporary, errno);
  }
  // close reports write errors that the file system deferred.
  Step();
  // Closes even after a failure, but an earlier failure keeps its own reason.
  if (::close(fd) != 0 && ok) {
    ok = false;
    *error = Reason("close", temporary, errno);
  }
  return ok;
}

}  // namespace

FileFailure ClassifyFileFailure(std::string_view error) {
  // Every reason ends with the system's message for its error code (see Reason).
  auto is = [error](std::initializer_list<int> codes) {
    for (int code : codes)
      if (error.ends_with(": " + std::system_category().message(code))) return true;
    return false;
  };
  // A used-up disk quota (EDQUOT) counts as a full disk.
  if (is({ENOSPC, EDQUOT})) return FileFailure::DiskFull;
  if (is({EACCES, EPERM, EROFS})) return FileFailure::NotWritable;
  return FileFailure::Other;
}

void SetFileStepHook(FileStepHook hook) { stepHook.store(hook, std::memory_order_relaxed); }

bool SyncFile(const std::filesystem::path& path, std::string* error) {
  Step();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = Reason("open", path, errno);
    return false;
  }
  bool ok = SyncToDisk(fd);
  if (!ok) *error = Reason("sync", path, errno);
  ::close(fd);
  return ok;
}

std::filesystem::path WrittenPathFor(const std::filesystem::path& target) {
  std::filesystem::path path = target;
  std::error_code ec;
  // The limit of 40 ends the loop when links lead in a circle. A path that does not exist yet is
  // no link and comes back as it stands.
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)); ++hops) {
    const auto link = std::filesystem::read_symlink(path, ec);
    if (ec) break;
    // A relative link counts from the folder that holds it: "a/x" pointing to "../b/x" becomes
    // "a/../b/x".
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  return path;
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& target) {
  auto temporary = WrittenPathFor(target);
  temporary += ".tmp";
  return temporary;
}

bool WriteFileAtomically(const std::filesystem::path& linkOrTarget, std::string_view text, bool durable,
                         std::string* error) {
  const auto target = WrittenPathFor(linkOrTarget);
  // Being in the target's own folder keeps both names on one file system, which rename needs.
  const auto temporary = TemporaryPathFor(target);
  if (!WriteTemporary(temporary, text, durable, error)) {
    ::unlink(temporary.c_str());
    return false;
  }
  Step();
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    *error = Reason("rename to", target, errno);
    ::unlink(temporary.c_str());
    return false;
  }
  // The new name is an entry in the folder, so it needs a sync of its own to outlast a power loss.
  return !durable || SyncFolder(target.parent_path(), error);
}

bool MoveFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) {
  Step();
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  *error = Reason("rename to", to, errno);
  return false;
}

}  // namespace dreamweave
