// Whole-file replacement that no crash can tear: the text goes to a temporary file beside the target,
// which is then renamed over it. Optionally durable against power loss (data and folder synced).
// Relies on POSIX files (Android and the desktop hosts alike).
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace dreamweave {

// Replaces target with text. durable syncs the data before the rename and the folder after it. False,
// with the reason in error, when any step fails; target is then unchanged and no temporary file stays.
// A target that is a symbolic link (a save kept in a synced folder) stays one: the file it names is
// replaced, through a temporary file in that file's own folder, so the rename is still one step.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view text, bool durable,
                         std::string* error);

// Pushes an existing file's data to the storage device. False, with the reason, when it cannot.
bool SyncFile(const std::filesystem::path& path, std::string* error);

// Renames from to to (replacing it), as one step. False, with the reason, when it cannot.
bool MoveFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error);

// What a failure reported by the functions above means for the player.
enum class FileFailure { DiskFull, NotWritable, Other };
FileFailure ClassifyFileFailure(std::string_view error);

// Called before each system call of the functions above (any thread), so that a crash test can stop
// the process at every step of a save; none by default.
using FileStepHook = void (*)();
void SetFileStepHook(FileStepHook hook);

// The file a write to target replaces: target, or what the symbolic links there lead to in the end.
std::filesystem::path WrittenPathFor(const std::filesystem::path& target);

// The temporary file WriteFileAtomically uses for target (beside the file it replaces).
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);

}  // namespace dreamweave
