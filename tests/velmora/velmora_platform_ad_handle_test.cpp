// Advert handles: native ids kept, random fallback ids of 32 lower-case hex digits, null refused.
#include "velmora/velmora_platform_ad_handle.h"

#include <gtest/gtest.h>

#include "velmora/velmora_argument_error.h"

namespace velmora {
namespace {

// Checks which id a VelmoraPlatformAdHandle ends up with for each way of making it. Random ids are
// tested by shape, exactly 32 characters with none outside 0-9 and a-f, so an empty id or
// upper-case hex fails. FromNative replaces a missing or empty id, while the constructor throws on
// a missing one and keeps an empty one as it is.
bool IsLowerHex32(const std::string& id) {
  return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(VelmoraPlatformAdHandleTest, FromNativeKeepsIdOrMakesFreshRandomOne) {
  EXPECT_EQ(VelmoraPlatformAdHandle::FromNative("ad-7")->DebugId(), "ad-7");
  auto a = VelmoraPlatformAdHandle::FromNative("");
  auto b = VelmoraPlatformAdHandle::FromNative(std::nullopt);
  auto c = VelmoraPlatformAdHandle::CreateStub();
  EXPECT_TRUE(IsLowerHex32(a->DebugId())) << a->DebugId();
  EXPECT_TRUE(IsLowerHex32(b->DebugId())) << b->DebugId();
  EXPECT_TRUE(IsLowerHex32(c->DebugId())) << c->DebugId();
  // The shape check alone would accept one constant id, so the ids are also compared with each
  // other.
  EXPECT_NE(a->DebugId(), b->DebugId());
  EXPECT_NE(b->DebugId(), c->DebugId());
}

TEST(VelmoraPlatformAdHandleTest, NullIdIsRefusedAndTextFormNamesId) {
  try {
    VelmoraPlatformAdHandle handle(std::nullopt);
    FAIL() << "no error raised";
  } catch (const VelmoraArgumentNullError& e) {
    EXPECT_EQ(e.ParamName(), "debugId");
  }
  EXPECT_EQ(VelmoraPlatformAdHandle("h1").ToString(), "VelmoraPlatformAdHandle(DebugId=h1)");
  EXPECT_EQ(VelmoraPlatformAdHandle("").DebugId(), "");
}

}  // namespace
}  // namespace velmora
