// Readers of the two table resources. Keys are the field names (case-sensitive); a row lacking a key
// has 0 for it and unknown keys are ignored. Relies on ombrix/core/json_safe.h for checked numbers.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/data/player_level_data.h"
#include "game/data/stage_hp_data.h"

namespace dreamweave {

// None, with the reason in error, for text that is not JSON, has no row list, or holds a row or value
// of the wrong kind or outside its field's range.
std::optional<StageHPConfig> ParseStageHPConfig(std::string_view text, std::string* error);
std::optional<PlayerLevelConfig> ParsePlayerLevelConfig(std::string_view text, std::string* error);

}  // namespace dreamweave
