// Reading the deployment settings resource.
#include "game/settings/deployment_settings.h"

#include <optional>

#include "ombrix/core/json_safe.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"

namespace dreamweave {
namespace {

// Loads the settings resource as one JSON object and answers lookups from the copy kept in memory.
// The object and the checked gift code share a single static Cache, so Reload drops both by
// assigning a fresh one. GetString reads through Settings, which loads on first use, and GiftCode
// adds a format check and keeps the result.
struct Cache {
  bool loaded = false;
  nlohmann::json settings = nlohmann::json::object();
  std::optional<std::string> giftCode;
};

Cache& State() {
  static Cache cache;
  return cache;
}

const nlohmann::json& Settings() {
  Cache& cache = State();
  if (cache.loaded) return cache.settings;
  // Set before loading is tried, so a missing or malformed resource is warned about once and then
  // counts as an empty object until Reload.
  cache.loaded = true;
  auto text = ombrix::Resources::LoadText(DeploymentSettings::RESOURCE);
  if (!text) {
    ombrix::Log::Warning(std::string("部署配置缺失：") + DeploymentSettings::RESOURCE + "，使用默认值");
    return cache.settings;
  }
  std::string error;
  auto parsed = ombrix::ParseJson(*text, &error);
  if (!parsed || !parsed->is_object()) {
    ombrix::Log::Warning(std::string("部署配置格式错误：") + DeploymentSettings::RESOURCE + "，使用默认值");
    return cache.settings;
  }
  cache.settings = std::move(*parsed);
  return cache.settings;
}

}  // namespace

bool DeploymentSettings::IsWellFormedGiftCode(std::string_view code) {
  if (code.size() != 10) return false;
  for (char c : code)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::string DeploymentSettings::GetString(std::string_view key, std::string_view fallback) {
  const nlohmann::json& settings = Settings();
  auto it = settings.find(std::string(key));
  if (it == settings.end()) return std::string(fallback);
  auto value = ombrix::AsString(*it);
  return value ? *value : std::string(fallback);
}

const std::string& DeploymentSettings::GiftCode() {
  Cache& cache = State();
  // Checking once also limits the warning to once. The returned reference points into the cache,
  // so callers must not hold it across Reload.
  if (!cache.giftCode) {
    std::string code = GetString("giftCode", DEFAULT_GIFT_CODE);
    if (!IsWellFormedGiftCode(code)) {
      ombrix::Log::Warning("部署配置 giftCode 格式不正确（应为10位大写字母或数字），使用默认口令");
      code = DEFAULT_GIFT_CODE;
    }
    cache.giftCode = std::move(code);
  }
  return *cache.giftCode;
}

void DeploymentSettings::Reload() { State() = Cache{}; }

}  // namespace dreamweave
