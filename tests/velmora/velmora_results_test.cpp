// Result and error records: construction rules and the exact text form.
#include <gtest/gtest.h>

#include "velmora/velmora_error.h"
#include "velmora/velmora_init_result.h"

namespace velmora {
namespace {

// Pins down what VelmoraError and VelmoraInitResult hold when parts are missing, and the text that
// ToString writes. A missing or empty code becomes "unknown" and a missing message becomes an
// empty string, whereas adapter and network stay nullopt and merely print as nothing. An init
// result keeps its message optional, so Ok() has none instead of an empty one.
TEST(VelmoraErrorTest, CodeAndMessageNormalisation) {
  struct Case {
    std::optional<std::string> code, message;
    std::string expectedCode, expectedMessage;
  } cases[] = {
      {std::nullopt, std::nullopt, "unknown", ""},
      {"", "", "unknown", ""},
      {"invalid_config", "VelmoraAdConfig cannot be null", "invalid_config", "VelmoraAdConfig cannot be null"},
  };
  for (const auto& c : cases) {
    // The first two cases both expect "unknown", so this trace does not tell them apart when one
    // fails.
    SCOPED_TRACE(c.expectedCode);
    VelmoraError error(c.code, c.message);
    EXPECT_EQ(error.Code(), c.expectedCode);
    EXPECT_EQ(error.Message(), c.expectedMessage);
    EXPECT_EQ(error.Adapter(), std::nullopt);
    EXPECT_EQ(error.Network(), std::nullopt);
  }
}

TEST(VelmoraErrorTest, TextFormWritesNullsAsNothing) {
  EXPECT_EQ(VelmoraError("bridge_error", "Initialization failed").ToString(),
            "VelmoraError(Code=bridge_error, Message=Initialization failed, Adapter=, Network=)");
  EXPECT_EQ(VelmoraError("c", std::nullopt, "ad", "net").ToString(),
            "VelmoraError(Code=c, Message=, Adapter=ad, Network=net)");
}

TEST(VelmoraInitResultTest, Factories) {
  EXPECT_TRUE(VelmoraInitResult::Ok().Success());
  EXPECT_EQ(VelmoraInitResult::Ok().Message(), std::nullopt);
  EXPECT_EQ(VelmoraInitResult::Ok("android_bridge").Message(), "android_bridge");
  EXPECT_FALSE(VelmoraInitResult::Failed("x").Success());
  EXPECT_EQ(VelmoraInitResult::Failed("x").Message(), "x");
  // A repeated initialisation counts as a success, and only the message sets it apart from a first
  // one.
  EXPECT_TRUE(VelmoraInitResult::AlreadyInitialized().Success());
  EXPECT_EQ(VelmoraInitResult::AlreadyInitialized().Message(), "already_initialized");
}

}  // namespace
}  // namespace velmora
