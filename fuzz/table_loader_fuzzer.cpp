// The stage and level tables from any bytes, through the loader the game runs (its resource files), then
// every lookup and the levelling arithmetic over what was loaded: refusals are logged, never a crash or an
// overflow, whatever numbers the table holds.
#include <cstdint>
#include <limits>

#include "fuzz/fuzz_support.h"
#include "fuzz/scratch_folder.h"
#include "game/managers/config_manager.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"

namespace {

constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();

std::string ShippedTable(const char* name) {
  return ombrix::ReadFileText(std::filesystem::path(DREAMWEAVE_SOURCE_RESOURCES) / "ConfigJson" / name).value_or("");
}

void UseEveryLookup(const dreamweave::ConfigManager& config) {
  for (std::int32_t n : {std::numeric_limits<std::int32_t>::min(), -1, 0, 1, 2, 49, 50, 51, 99, 100, 101,
                         std::numeric_limits<std::int32_t>::max()}) {
    (void)config.GetStageHP(n);
    (void)config.GetStageExp(n);
    (void)config.GetLevelUpExp(n);
    (void)config.FindStageHP(n);
    for (std::int64_t exp : {std::int64_t{0}, std::int64_t{1}, kMax64}) (void)config.AddPlayerExp(n, exp, kMax64 - exp);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dreamweave;
  static const std::string stage = ShippedTable("StageHP.json"), level = ShippedTable("PlayerLevelExp.json");
  static const bool quiet = [] {
    ombrix::Log::ClearSinks();
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  // The first byte chooses the table that gets the rest; the other is the shipped one.
  const auto bytes = fuzz::AsText(data + 1, size - 1);
  const bool fuzzStages = data[0] & 1;
  const auto& folder = fuzz::FreshScratchFolder();
  fuzz::WriteFile(folder / "ConfigJson" / "StageHP.json", fuzzStages ? bytes : std::string_view(stage));
  fuzz::WriteFile(folder / "ConfigJson" / "PlayerLevelExp.json", fuzzStages ? std::string_view(level) : bytes);
  ombrix::Resources::SetRoot(folder);
  ombrix::Engine engine;
  auto* config = ombrix::GameObject::Create("ConfigManager")->AddComponent<ConfigManager>();
  config->Init();
  UseEveryLookup(*config);
  return 0;
}
