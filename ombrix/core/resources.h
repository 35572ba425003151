// Text resources by path below the resources folder ("ConfigJson/StageHP" finds
// resources/ConfigJson/StageHP.json). Paths are relative; ones that try to leave the folder answer none.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ombrix {

class Resources {
 public:
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();
  // The text of the resource at path, trying the path as given, then with ".json" and ".txt".
  static std::optional<std::string> LoadText(std::string_view path);
  // The resources folder for a program in exeDir: "resources" beside it or one level up, else the
  // source tree's folder the build was made from.
  static std::filesystem::path Locate(const std::filesystem::path& exeDir);
};

// Reads a whole file; none when it cannot be opened or read.
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

}  // namespace ombrix
