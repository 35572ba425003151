// A folder of the fuzz process's own, emptied before each input, for targets that read files.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace dreamweave::fuzz {

inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("dreamweave-fuzz-" + std::to_string(::getpid()));
  return folder;
}

// Empties the folder (made when missing) and answers it.
inline const std::filesystem::path& FreshScratchFolder() {
  std::error_code ec;
  std::filesystem::remove_all(ScratchFolder(), ec);
  std::filesystem::create_directories(ScratchFolder());
  return ScratchFolder();
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace dreamweave::fuzz
