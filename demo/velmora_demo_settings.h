// The demo's advertising identifiers (media id and key, slot ids, the game platform's client id), read
// from the build's settings resource "Settings/VelmoraDemo" so that no deployment value lives in code.
// Relies on ombrix Resources and the safe JSON reader. Main thread.
#pragma once
#include <string>

namespace dreamweave::demo {

// One platform's identifiers, all decimal or alphanumeric texts as the deployment gives them.
struct VelmoraDemoPlatformIds {
  std::string mediaId;
  std::string mediaKey;
  std::string rewardSlot;
  std::string interstitialSlot;
  std::string bannerSlot;
  std::string splashSlot;
};

struct VelmoraDemoSettings {
  static constexpr const char* RESOURCE = "Settings/VelmoraDemo";

  VelmoraDemoPlatformIds android;
  VelmoraDemoPlatformIds ios;
  std::string platformClientId;

  // Reads the resource; a missing resource or entry leaves that value as a well-formed placeholder and
  // logs a warning naming the key (never the value).
  static VelmoraDemoSettings Load();
};

}  // namespace dreamweave::demo
