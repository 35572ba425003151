// The save file's text: one compact JSON line {"data":{...}} with the record's keys in declaration order,
// and a checked reader (kinds and ranges) for text from disk. Relies on nlohmann/json through
// ombrix/core/json_safe.h.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/data/save_data.h"

namespace dreamweave {

std::string SerializeSaveData(const SaveDataWrapper& wrapper);

// The envelope read from text: keys in any order, unknown keys ignored, absent keys at the constructor
// values. None, with the reason in error, for text that is not a JSON object with a "data" object, or
// whose fields hold a value of the wrong kind or outside the field's range.
std::optional<SaveDataWrapper> ParseSaveData(std::string_view text, std::string* error);

}  // namespace dreamweave
