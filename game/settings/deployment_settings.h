// Settings of the deployment (the build's settings resource "Settings/Deployment"): values that differ
// between builds and must not be constants in code, such as the gift code. Read once, on first use.
// Values are never logged: a missing or malformed entry is reported by its key only. Main thread.
// Relies on ombrix Resources and the safe JSON reader.
#pragma once
#include <string>
#include <string_view>

namespace dreamweave {

class DeploymentSettings {
 public:
  static constexpr const char* RESOURCE = "Settings/Deployment";
  static constexpr const char* DEFAULT_GIFT_CODE = "QUILLMOSS7";

  // The accepted gift code: 10 upper-case letters and digits. The default when the resource lacks a
  // well-formed one (a warning names the key, never the value).
  static const std::string& GiftCode();
  // A string setting, or fallback when it is absent or not a string.
  static std::string GetString(std::string_view key, std::string_view fallback);
  // Forgets what was read, so the next read sees the current resources (tests, a changed root).
  static void Reload();

  static bool IsWellFormedGiftCode(std::string_view code);
};

}  // namespace dreamweave
