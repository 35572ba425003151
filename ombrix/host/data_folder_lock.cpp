// The lock is flock's, on an open file description: a second open of the file conflicts even inside one
// process, and the kernel drops the lock with the process, so a killed run never leaves the folder locked.
#include "ombrix/host/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "ombrix/host/host_options.h"

namespace ombrix {

DataFolderLock::~DataFolderLock() { ::close(fd_); }

std::string DataFolderLockName() { return CurrentAppIdentity().name + ".lock"; }

std::unique_ptr<DataFolderLock> LockDataFolder(const std::string& folder, std::string* error, bool* inUse) {
  const std::string path = (std::filesystem::path(folder) / DataFolderLockName()).string();
  // Never follows a link nor waits on a pipe someone put in its place.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot lock the data folder '" + folder + "' (" + path + ": " + std::strerror(errno) + ")";
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return std::make_unique<DataFolderLock>(fd);
  const int code = errno;
  ::close(fd);
  const bool held = code == EWOULDBLOCK;
  if (inUse) *inUse = held;
  *error = held ? "the data folder '" + folder + "' is in use by another copy of " + CurrentAppIdentity().name +
                      "; end that one first, or give this one another folder with --data-dir"
                : "cannot lock the data folder '" + folder + "' (" + path + ": " + std::strerror(code) + ")";
  return nullptr;
}

}  // namespace ombrix
