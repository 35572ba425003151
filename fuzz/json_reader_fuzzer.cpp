// The bounded JSON reader on any bytes: it answers a value or a reason, never throws, and every checked
// conversion of what it read stays in range; a value it accepted reads back from its own text.
#include "fuzz/fuzz_support.h"
#include "ombrix/core/json_safe.h"

namespace {

template <class Json>
void ReadEveryValue(const Json& value, int depth) {
  using namespace ombrix;
  if (auto wide = AsInt64(value); wide && value.is_number_float())
    dreamweave::fuzz::Check(static_cast<double>(*wide) == value.template get<double>(), "AsInt64 changed a whole float");
  if (auto narrow = AsInt32(value)) dreamweave::fuzz::Check(AsInt64(value) == *narrow, "AsInt32 disagrees with AsInt64");
  (void)AsFloat(value);
  (void)AsDouble(value);
  (void)AsBool(value);
  (void)AsString(value);
  if (depth > 8 || !value.is_structured()) return;
  for (const auto& child : value) ReadEveryValue(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = dreamweave::fuzz::AsText(data, size);
  std::string error;
  auto value = ombrix::ParseJson(text, &error);
  dreamweave::fuzz::Check(value || !error.empty(), "a refusal without a reason");
  auto ordered = ombrix::ParseOrderedJson(text);
  dreamweave::fuzz::Check(value.has_value() == ordered.has_value(), "the two readers disagree");
  if (!value) return 0;
  ReadEveryValue(*value, 0);
  const std::string again = value->dump();
  if (again.size() <= ombrix::kJsonMaxBytes) {
    auto reread = ombrix::ParseJson(again);
    dreamweave::fuzz::Check(reread && *reread == *value, "a value does not read back from its own text");
  }
  return 0;
}
