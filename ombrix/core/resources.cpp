// Resource lookup below one root folder.
#include "ombrix/core/resources.h"

#include <fstream>
#include <sstream>

namespace ombrix {
namespace {

std::filesystem::path& RootSlot() {
#ifdef DREAMWEAVE_SOURCE_RESOURCES
  static std::filesystem::path root = DREAMWEAVE_SOURCE_RESOURCES;
#else
  static std::filesystem::path root = "resources";
#endif
  return root;
}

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
    candidate += extension;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(candidate, ec)) continue;
    if (auto text = ReadFileText(candidate)) return text;
  }
  return std::nullopt;
}

std::filesystem::path Resources::Locate(const std::filesystem::path& exeDir) {
  std::error_code ec;
  for (auto candidate : {exeDir / "resources", exeDir.parent_path() / "resources"})
    if (std::filesystem::is_directory(candidate / "ConfigJson", ec)) return candidate;
  return RootSlot();
}

std::optional<std::string> ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace ombrix
