// An advisory lock on the data folder, held for a run, so that a second copy of the program on the same
// folder stops before it reads or writes anything there. POSIX flock on a lock file in the folder.
#pragma once
#include <memory>
#include <string>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

// Held while the object lives; released when it goes (or when the process ends, however it ends).
// Owned by whoever locked the folder; not shared between threads.
class OMBRIX_API DataFolderLock {
 public:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  int fd_;
};

// The lock file's name in the data folder: "<program>.lock".
OMBRIX_API std::string DataFolderLockName();

// Locks `folder` for this run, or null with the reason in `error` (`inUse` set when another copy of the
// program holds it). The lock file is created on the first run and left there; nothing else is touched.
OMBRIX_API std::unique_ptr<DataFolderLock> LockDataFolder(const std::string& folder, std::string* error,
                                                          bool* inUse = nullptr);

}  // namespace ombrix
