// The save file's text: one compact JSON line {"data":{...}} with the record's keys in declaration order,
// and a checked reader (kinds and ranges) for text from disk. Relies on nlohmann/json through
// ombrix/core/json_safe.h.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/save_data.h"

namespace dreamweave {

// The largest save file the reader accepts, and so the largest the writer may write.
constexpr std::size_t kSaveFileMaxBytes = 1 << 20;

std::string SerializeSaveData(const SaveDataWrapper& wrapper);

// The keys of a read file that the format did not expect: record keys it lacked, record keys whose
// value has the wrong kind or does not fit the field, and keys it does not know (in the envelope or the
// record), in file order.
struct SaveDataKeyReport {
  std::vector<std::string> missing;
  std::vector<std::string> mistyped;
  std::vector<std::string> unknown;
};

// The envelope read from text: keys in any order, unknown keys ignored, absent keys and keys whose value
// has the wrong kind or is outside the field's range at their values in absent (all listed in keys when
// given). None, with the reason in error, for text over kSaveFileMaxBytes, that is not a JSON object with
// a "data" object holding at least one of the record's keys with a usable value.
std::optional<SaveDataWrapper> ParseSaveData(std::string_view text, std::string* error,
                                             SaveDataKeyReport* keys = nullptr, const SaveData& absent = SaveData{});

}  // namespace dreamweave
