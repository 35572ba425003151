// Resource lookup below one root folder.
#include "ombrix/core/resources.h"

#include "ombrix/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace ombrix {
namespace {

// Built on the first call, so code that runs during static initialisation can already use it. The
// reference is mutable and unlocked: a SetRoot changes what every later lookup sees.
std::filesystem::path& RootSlot() {
  static std::filesystem::path root = "resources";  // the app sets its own (SetRoot)
  return root;
}

// Compares whole path components, so "a..b" passes, while "a/../b" is refused although it would
// stay below the root.
bool IsSafeRelative(const std::filesystem::path& path) {
  if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) { RootSlot() = std::move(root); }
const std::filesystem::path& Resources::Root() { return RootSlot(); }

std::optional<std::string> Resources::LoadText(std::string_view path) {
  std::filesystem::path relative{std::string(path)};
  if (!IsSafeRelative(relative)) return std::nullopt;
  for (const char* extension : {"", ".json", ".txt"}) {
    std::filesystem::path candidate = Root() / relative;
    // Appends to the file name instead of replacing an extension: "stage.v2" becomes
    // "stage.v2.json".
    candidate += extension;
    std::error_code ec;
    // The error_code overload does not throw; a failed check counts as absent. An absent candidate
    // is passed over silently, while one that exists but cannot be read is logged and the next
    // extension still tried.
    if (!std::filesystem::exists(candidate, ec)) continue;
    std::string error;
    if (auto text = ReadFileText(candidate, kMaxTextFileBytes, &error)) return text;
    Log::Warning("Resources: cannot read '" + candidate.string() + "': " + error);
  }
  return std::nullopt;
}

std::filesystem::path Resources::Locate(const std::filesystem::path& exeDir) {
  std::error_code ec;
  for (auto candidate : {exeDir / "resources", exeDir.parent_path() / "resources"})
    if (std::filesystem::is_directory(candidate / "ConfigJson", ec)) return candidate;
  return RootSlot();
}

std::optional<std::string> ReadFileText(const std::filesystem::path& path, std::size_t maxBytes, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  // Non-blocking, so that opening a pipe with no writer returns at once; its kind is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::system_category().message(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Asks the open descriptor, not the path, so the file checked is the one read even if the path
  // is replaced meanwhile.
  if (::fstat(fd, &info) != 0) return fail(std::system_category().message(errno));
  if (!S_ISREG(info.st_mode)) return fail("not a regular file");
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    return fail("larger than " + std::to_string(maxBytes) + " bytes (" + std::to_string(info.st_size) + ")");
  // Bounded even when the file grows while it is read: one byte past the cap tells.
  std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t have = 0;
  while (have < text.size()) {
    const ssize_t got = ::read(fd, text.data() + have, text.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(std::system_category().message(errno));
    // End of file. The spare byte in the buffer lets a file of unchanged size finish here without
    // a resize.
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
    if (have > maxBytes) return fail("larger than " + std::to_string(maxBytes) + " bytes");
    // A full buffer means the file grew after fstat. With a cap of 15 and a size of 10, the buffer
    // goes from 11 to 16 bytes, and filling all 16 fails the check above.
    if (have == text.size()) text.resize(std::min(maxBytes + 1, text.size() * 2));
  }
  // Drops the unused zero bytes, also when the file shrank.
  text.resize(have);
  return text;
}

}  // namespace ombrix
