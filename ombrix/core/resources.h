// Text resources by path below the resources folder ("ConfigJson/StageHP" finds
// resources/ConfigJson/StageHP.json). Paths are relative; ones that try to leave the folder answer none.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class OMBRIX_API Resources {
 public:
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();
  // The text of the resource at path, trying the path as given, then with ".json" and ".txt"; none when
  // it is no regular file or larger than kMaxTextFileBytes.
  static std::optional<std::string> LoadText(std::string_view path);
  // The resources folder for a program in exeDir: "resources" beside it or one level up, else the root
  // set so far (the app sets its own default with SetRoot).
  static std::filesystem::path Locate(const std::filesystem::path& exeDir);
};

// The most a text file of the program (a table, a setting, a script, a save) may hold: 1 MiB.
constexpr std::size_t kMaxTextFileBytes = 1 << 20;

// Reads a whole regular file of at most maxBytes. None, with the reason in error (when given), when it
// cannot be opened or read, is no regular file (a device, a pipe, a folder: checked before any read,
// so one can neither block nor stream without end), or is larger; then at most nothing was read.
OMBRIX_API std::optional<std::string> ReadFileText(const std::filesystem::path& path,
                                                   std::size_t maxBytes = kMaxTextFileBytes,
                                                   std::string* error = nullptr);

}  // namespace ombrix
