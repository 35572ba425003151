// Rows of the level table (resource "ConfigJson/PlayerLevelExp"): experience needed to leave a level.
// Plain records; no dependencies.
#pragma once
#include <cstdint>
#include <vector>

namespace dreamweave {

struct PlayerLevelData {
  std::int32_t level = 0;
  std::int64_t needExpToNext = 0;
};

struct PlayerLevelConfig {
  std::vector<PlayerLevelData> levelList;
};

}  // namespace dreamweave
