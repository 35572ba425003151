// Rows of the stage table (resource "ConfigJson/StageHP"): enemy health and kill experience per stage.
// Plain records; no dependencies.
#pragma once
#include <cstdint>
#include <vector>

namespace dreamweave {

struct StageHPData {
  std::int32_t stage = 0;
  std::int64_t enemyHP = 0;
  std::int64_t enemyExp = 0;
};

struct StageHPConfig {
  std::vector<StageHPData> stageList;
};

}  // namespace dreamweave
