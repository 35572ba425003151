// Readers of the two table resources. Every row has exactly its table's keys (the field names,
// case-sensitive), each a whole number from 1 to its field's largest; rows go in ascending order of their
// stage or level, a repeat of the row before allowed (the loader warns), and every stage from 1 to 100 and
// every level from 1 to 99 has a row. Relies on ombrix/core/json_safe.h for checked numbers.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/data/player_level_data.h"
#include "game/data/stage_hp_data.h"

namespace dreamweave {

// None, with the reason in error, for text that is not JSON, has no row list, or breaks the schema; a
// schema error names the row and the key ("stageList[3].enemyHP 应为正整数（1 到 …，现为 0）"), its part
// before the details in brackets short enough for the start-up error page. error is in the log's
// words (the default language), shown (when given) the same in the player's language. Main thread.
std::optional<StageHPConfig> ParseStageHPConfig(std::string_view text, std::string* error, std::string* shown = nullptr);
std::optional<PlayerLevelConfig> ParsePlayerLevelConfig(std::string_view text, std::string* error,
                                                        std::string* shown = nullptr);

}  // namespace dreamweave
