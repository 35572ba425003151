// Save record to and from JSON, field by field through VisitSaveDataFields.
#include "game/data/save_data_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <type_traits>

#include "ombrix/core/json_safe.h"

namespace dreamweave {
namespace {

using ordered_json = nlohmann::ordered_json;

// The shortest decimal that reads back as the same float ("0.1", not "0.10000000149011612"). JSON has
// no infinity or NaN: those would write null and make the file unreadable, so they are pinned.
double ShortestFloatAsDouble(float value) {
  // NaN becomes 0, while an infinity keeps its sign as the largest finite float.
  if (std::isnan(value)) return 0.0;
  if (std::isinf(value)) return value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
  // Without a precision argument to_chars writes the fewest digits that identify the float, some
  // 15 characters at most, so 32 leave room for the terminator that strtod needs.
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  *end = '\0';
  double shortest = std::strtod(text, nullptr);
  // For 0.1f the text "0.1" gives the double 0.1, which narrows back to the same float and prints
  // short. If the parsed number does not narrow back, as when the C locale expects a decimal
  // comma, the plain widening is used: longer but exact.
  return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

template <class T>
ordered_json ToJsonValue(const T& value) {
  if constexpr (std::is_same_v<T, float>) {
    return ShortestFloatAsDouble(value);
  } else {
    return value;
  }
}

// One field from JSON; false, leaving the field as it was, when the value has the wrong kind or does not fit.
template <class Json>
bool ReadField(const Json& value, std::int32_t& field) {
  // The field is assigned only on success, so a refused value leaves it as it was; the overloads
  // below keep the same rule.
  auto v = ombrix::AsInt32(value);
  if (v) field = *v;
  return v.has_value();
}
template <class Json>
bool ReadField(const Json& value, std::int64_t& field) {
  auto v = ombrix::AsInt64(value);
  if (v) field = *v;
  return v.has_value();
}
template <class Json>
bool ReadField(const Json& value, float& field) {
  auto v = ombrix::AsFloat(value);
  if (v) field = *v;
  return v.has_value();
}
template <class Json>
bool ReadField(const Json& value, bool& field) {
  auto v = ombrix::AsBool(value);
  if (v) field = *v;
  return v.has_value();
}
template <class Json>
bool ReadField(const Json& value, std::string& field) {
  auto v = ombrix::AsString(value);
  if (v) field = std::move(*v);
  return v.has_value();
}
template <class Json, class Item>
bool ReadField(const Json& value, std::vector<Item>& field) {
  if (!value.is_array()) return false;
  // Items are read into a local list, so one bad element rejects the whole array without leaving
  // the field half filled. An empty array is valid and gives an empty list.
  std::vector<Item> items(value.size());
  for (std::size_t i = 0; i < value.size(); ++i)
    if (!ReadField(value[i], items[i])) return false;
  field = std::move(items);
  return true;
}

}  // namespace

std::string SerializeSaveData(const SaveDataWrapper& wrapper) {
  ordered_json record = ordered_json::object();
  // The ordered object keeps insertion order, so the visiting order becomes the key order in the
  // file.
  VisitSaveDataFields(wrapper.data, [&](const char* key, const auto& field) { record[key] = ToJsonValue(field); });
  ordered_json envelope = ordered_json::object();
  envelope["data"] = std::move(record);
  return envelope.dump();
}

std::optional<SaveDataWrapper> ParseSaveData(std::string_view text, std::string* error, SaveDataKeyReport* keys,
                                             const SaveData& absent) {
  std::string parseError;
  auto root = ombrix::ParseOrderedJson(text, &parseError, kSaveFileMaxBytes);
  if (!root) {
    *error = "不是有效的JSON（" + parseError + "）";
    return std::nullopt;
  }
  if (!root->is_object()) {
    *error = "顶层不是JSON对象";
    return std::nullopt;
  }
  auto data = root->find("data");
  if (data == root->end() || !data->is_object()) {
    *error = "缺少\"data\"对象";
    return std::nullopt;
  }
  SaveDataWrapper wrapper{absent};
  SaveDataKeyReport found;
  std::vector<std::string> known;
  std::size_t usable = 0;
  VisitSaveDataFields(wrapper.data, [&](const char* key, auto& field) {
    known.emplace_back(key);
    auto value = data->find(key);
    if (value == data->end()) {
      found.missing.emplace_back(key);
    } else if (ReadField(*value, field)) {
      ++usable;
    } else {
      found.mistyped.emplace_back(key);  // ReadField left the absent value in place
    }
  });
  // Not a record of any version: every version held the progress.
  if (usable == 0) {
    *error = found.mistyped.empty() ? "\"data\"对象中没有任何存档字段"
                                    : "字段\"" + found.mistyped.front() + "\"的类型错误或数值超出范围";
    return std::nullopt;
  }
  if (keys) {
    for (const auto& [key, value] : root->items())
      if (key != "data") found.unknown.push_back(key);
    for (const auto& [key, value] : data->items())
      if (std::find(known.begin(), known.end(), key) == known.end()) found.unknown.push_back(key);
    *keys = std::move(found);
  }
  return wrapper;
}

}  // namespace dreamweave
