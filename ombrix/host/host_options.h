// The player's command-line options, shared by the desktop and headless hosts.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombrix {

struct HostOptions {
  bool headless = false;
  std::string scene;  // empty: the program's default first scene
  std::string dataDir;  // empty: the per-user default
  std::optional<double> seconds;
  std::optional<std::int64_t> frames;
  std::optional<double> dt;  // fixed frame step; headless default 1/60
  std::string script;
  std::string logFile;  // empty: dreamweave.log in the data folder
  std::optional<std::uint32_t> seed;
  int width = 540, height = 960;  // window size
  bool help = false;
};

// Exit statuses of the program.
enum HostExit : int { kExitOk = 0, kExitUsage = 2, kExitScene = 3, kExitScript = 4, kExitSetup = 5 };

// None with a message naming the bad option.
std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string* error);
std::string HostUsage();

}  // namespace ombrix
