// Advert handles: construction checks, native ids with a random fallback, and the text form.
#include "velmora/velmora_platform_ad_handle.h"

#include <random>

#include "velmora/velmora_argument_error.h"

namespace velmora {

VelmoraPlatformAdHandle::VelmoraPlatformAdHandle(std::optional<std::string> debugId) {
  if (!debugId) throw VelmoraArgumentNullError("debugId");
  debugId_ = std::move(*debugId);
}

std::string VelmoraPlatformAdHandle::NewRandomId() {
  // One generator per thread, seeded from the system's entropy, so ids never collide across threads.
  thread_local std::mt19937_64 generator{[] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }()};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id(32, '0');
  for (int half = 0; half < 2; ++half) {
    std::uint64_t bits = generator();
    for (int i = 0; i < 16; ++i) id[half * 16 + i] = kHex[(bits >> (60 - 4 * i)) & 0xF];
  }
  return id;
}

VelmoraPlatformAdHandlePtr VelmoraPlatformAdHandle::FromNative(const std::optional<std::string>& handleId) {
  if (!handleId || handleId->empty()) return CreateStub();
  return std::make_shared<const VelmoraPlatformAdHandle>(handleId);
}

VelmoraPlatformAdHandlePtr VelmoraPlatformAdHandle::CreateStub() {
  return std::make_shared<const VelmoraPlatformAdHandle>(NewRandomId());
}

std::string VelmoraPlatformAdHandle::ToString() const { return "VelmoraPlatformAdHandle(DebugId=" + debugId_ + ")"; }

}  // namespace velmora
