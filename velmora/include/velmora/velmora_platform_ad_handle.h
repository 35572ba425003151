// The opaque handle of a loaded advert: the id the platform returned for it, which names the advert in
// every later bridge call and in its native events.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "velmora/velmora_export.h"

namespace velmora {

class VelmoraPlatformAdHandle;
/// Handles are shared: the advert object and the platform bridge may both hold one.
using VelmoraPlatformAdHandlePtr = std::shared_ptr<const VelmoraPlatformAdHandle>;

/// Immutable; safe to share between threads. Equality is identity: two handles with the same id are
/// different objects, so the type is neither copyable nor comparable by value.
class VELMORA_API VelmoraPlatformAdHandle final {
 public:
  /// Throws VelmoraArgumentNullError naming "debugId" when `debugId` is null. For platform bridges.
  explicit VelmoraPlatformAdHandle(std::optional<std::string> debugId);
  VelmoraPlatformAdHandle(const VelmoraPlatformAdHandle&) = delete;
  VelmoraPlatformAdHandle& operator=(const VelmoraPlatformAdHandle&) = delete;

  /// A handle named `handleId`, or a fresh random id when it is null or empty. For platform bridges.
  static VelmoraPlatformAdHandlePtr FromNative(const std::optional<std::string>& handleId);
  /// A handle with a fresh random id. For bridges without a native side.
  static VelmoraPlatformAdHandlePtr CreateStub();
  /// 32 lower-case hexadecimal digits of a random 128-bit value. Safe from any thread.
  static std::string NewRandomId();

  /// Never null.
  const std::string& DebugId() const { return debugId_; }
  /// "VelmoraPlatformAdHandle(DebugId=<id>)".
  std::string ToString() const;

 private:
  std::string debugId_;
};

}  // namespace velmora
