// Reading the demo's identifiers from the settings resource "Settings/VelmoraDemo".
// Relies on ombrix Resources and the depth- and size-capped JSON reader.
#include "demo/velmora_demo_settings.h"

#include "ombrix/core/json_safe.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"

namespace dreamweave::demo {
namespace {

// Placeholders of the right form, used only when the deployment gives nothing.
VelmoraDemoPlatformIds PlaceholderIds() {
  // The values follow the field order of the struct, so reordering its fields, which are all
  // strings, would shift these without a compile error.
  return {"1000001", std::string(64, '0'), "2000001", "2000002", "2000003", "2000004"};
}

// Writes to into only for a non-empty JSON string. A number such as 1000001 without quotes is
// refused and the earlier value stays. A null object counts as a missing key, and path serves only
// the warning.
void ReadString(const nlohmann::json* object, const std::string& path, const char* key, std::string* into) {
  if (object && object->is_object()) {
    auto found = object->find(key);
    // The order matters: the iterator must not be read at end, and get<std::string> throws on
    // another type.
    if (found != object->end() && found->is_string() && !found->get<std::string>().empty()) {
      *into = found->get<std::string>();
      return;
    }
  }
  ombrix::Log::Warning("[Velmora Demo] Setting missing or not a text: " + path + key);
}

void ReadIds(const nlohmann::json* root, const char* platform, VelmoraDemoPlatformIds* ids) {
  const nlohmann::json* section = nullptr;
  // The contains test must come first, because operator[] on a const object does not insert and a
  // missing key is undefined behaviour.
  if (root && root->is_object() && root->contains(platform)) section = &(*root)[platform];
  const std::string path = std::string(platform) + ".";
  ReadString(section, path, "mediaId", &ids->mediaId);
  ReadString(section, path, "mediaKey", &ids->mediaKey);
  ReadString(section, path, "rewardSlot", &ids->rewardSlot);
  ReadString(section, path, "interstitialSlot", &ids->interstitialSlot);
  ReadString(section, path, "bannerSlot", &ids->bannerSlot);
  ReadString(section, path, "splashSlot", &ids->splashSlot);
}

}  // namespace

VelmoraDemoSettings VelmoraDemoSettings::Load() {
  VelmoraDemoSettings settings{PlaceholderIds(), PlaceholderIds(), "000000000000000000"};
  std::optional<nlohmann::json> root;
  if (auto text = ombrix::Resources::LoadText(RESOURCE)) {
    std::string error;
    root = ombrix::ParseJson(*text, &error);
    if (!root) ombrix::Log::Warning(std::string("[Velmora Demo] Settings resource unreadable: ") + error);
  } else {
    ombrix::Log::Warning(std::string("[Velmora Demo] Settings resource missing: ") + RESOURCE);
  }
  // Points into root, which outlives the reads. When null, all 13 reads (6 + 6 + 1) still run and
  // each logs its own key.
  const nlohmann::json* json = root ? &*root : nullptr;
  ReadIds(json, "android", &settings.android);
  ReadIds(json, "ios", &settings.ios);
  ReadString(json, "", "platformClientId", &settings.platformClientId);
  return settings;
}

}  // namespace dreamweave::demo
