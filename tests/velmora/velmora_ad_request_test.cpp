// Request builder errors (kind, parameter, exact message), set/unset optional numbers, the ToBuilder
// round trip, show-option defaults and the payload maps handed to the platform bridge.
#include "velmora/velmora_ad_request.h"

#include <gtest/gtest.h>

#include "velmora/velmora_ad_show_options.h"
#include "velmora/velmora_ad_type.h"
#include "velmora/velmora_argument_error.h"
#include "velmora_bridge_payload.h"

namespace velmora {
namespace {

using Builder = VelmoraAdRequest::Builder;

// A refused value must throw and leave the earlier one in place, so a caller can catch the error
// and go on using the builder.
TEST(VelmoraAdRequestTest, WithSpaceIdRefusesNonPositiveAndLeavesBuilderUnchanged) {
  // Zero is the boundary itself, -1 the nearest value below it and INT64_MIN the far end of the
  // range.
  for (std::int64_t bad : {std::int64_t{0}, std::int64_t{-1}, INT64_MIN}) {
    SCOPED_TRACE(bad);
    Builder builder;
    // A valid id goes in first so that the final check can tell an untouched builder from one that
    // was reset.
    builder.WithSpaceId(5);
    try {
      builder.WithSpaceId(bad);
      FAIL() << "no error raised";
    } catch (const VelmoraArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.ParamName(), "value");
      EXPECT_STREQ(e.what(), "SpaceId must be greater than zero.");
    }
    EXPECT_EQ(builder.Build()->SpaceId(), 5);
  }
}

TEST(VelmoraAdRequestTest, BuildWithoutSpaceIdRaisesInvalidOperation) {
  try {
    // The user id shows that setting another field does not make up for the missing space id.
    Builder().WithUserId("u").Build();
    FAIL() << "no error raised";
  } catch (const VelmoraInvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "SpaceId must be set to a value greater than zero before building the request.");
  }
}

TEST(VelmoraAdRequestTest, ErrorKindsAreStandardLogicErrors) {
  // EXPECT_THROW also accepts derived types, so these lines require that callers can catch the
  // errors as standard exceptions without knowing the Velmora classes.
  EXPECT_THROW(Builder().WithSpaceId(0), std::out_of_range);
  EXPECT_THROW(Builder().Build(), std::logic_error);
}

TEST(VelmoraAdRequestTest, FreshRequestHasEveryOptionalUnset) {
  auto r = Builder().WithSpaceId(1).Build();
  // Unset must read as nullopt and not as 0, because 0 is a value a caller may set.
  EXPECT_EQ(r->RewardAmount(), std::nullopt);
  EXPECT_EQ(r->ExpressViewWidth(), std::nullopt);
  EXPECT_EQ(r->ExpressImageHeight(), std::nullopt);
  EXPECT_EQ(r->MinaId(), std::nullopt);
  EXPECT_EQ(r->UserId(), std::nullopt);
}

// The fields hold an empty string, zeros and negative numbers on purpose: a copy that treated such
// values as unset would lose them.
TEST(VelmoraAdRequestTest, ToBuilderRoundTripsEveryField) {
  auto original = Builder()
                      .WithSpaceId(77)
                      .WithExtra1("e")
                      .WithUserId("")
                      .WithRewardName("gold")
                      .WithRewardAmount(0)
                      .WithQuery("q")
                      .WithExpressViewSize(320, -5)
                      .WithExpressImageSize(0, 0)
                      .WithMinaId(-9)
                      .Build();
  auto copy = original->ToBuilder().Build();
  EXPECT_EQ(copy->SpaceId(), 77);
  EXPECT_EQ(copy->Extra1(), "e");
  // The explicit optional separates a user id set to "" from one that was not set.
  EXPECT_EQ(copy->UserId(), std::optional<std::string>(""));
  EXPECT_EQ(copy->RewardName(), "gold");
  EXPECT_EQ(copy->RewardAmount(), 0);
  EXPECT_EQ(copy->Query(), "q");
  EXPECT_EQ(copy->ExpressViewWidth(), 320);
  EXPECT_EQ(copy->ExpressViewHeight(), -5);
  EXPECT_EQ(copy->ExpressImageWidth(), 0);
  EXPECT_EQ(copy->ExpressImageHeight(), 0);
  EXPECT_EQ(copy->MinaId(), -9);
  // The opposite case: unset numbers must stay unset through the round trip and not come back as
  // 0.
  auto bare = Builder().WithSpaceId(1).Build()->ToBuilder().Build();
  EXPECT_EQ(bare->RewardAmount(), std::nullopt);
  EXPECT_EQ(bare->ExpressViewWidth(), std::nullopt);
  EXPECT_EQ(bare->MinaId(), std::nullopt);
}

TEST(VelmoraAdRequestTest, PayloadCarriesSetValuesOnlyInDocumentedOrder) {
  // Two fields are set but one entry comes out, since an empty string is left out of the payload
  // even though the request itself keeps it.
  auto only = ToBridgePayload(*Builder().WithSpaceId(9).WithUserId("").Build());
  ASSERT_EQ(only.size(), 1u);
  EXPECT_EQ(only[0].first, "space_id");
  // std::get throws when the variant holds another type, so this fixes the width of the number as
  // well as its value.
  EXPECT_EQ(std::get<std::int64_t>(only[0].second), 9);

  // The setters run in a different order from the expected keys, so the order must come from
  // ToBridgePayload and not from the calls.
  auto full = ToBridgePayload(*Builder()
                                   .WithSpaceId(9)
                                   .WithMinaId(5)
                                   .WithExpressImageSize(3, 4)
                                   .WithExpressViewSize(1, 2)
                                   .WithQuery("q")
                                   .WithRewardAmount(0)
                                   .WithRewardName("r")
                                   .WithUserId("u")
                                   .WithExtra1("x")
                                   .Build());
  std::vector<std::string> keys;
  for (const auto& [key, value] : full) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"space_id", "extra1", "user_id", "reward_name", "reward_amount", "query",
                                            "express_width", "express_height", "express_image_width",
                                            "express_image_height", "mina_id"}));
  // Index 4 is reward_amount: a zero that was set is still sent, unlike an empty string. Indexes 6
  // and 10 are express_width and mina_id, the latter 64 bits wide.
  EXPECT_EQ(std::get<std::int32_t>(full[4].second), 0);
  EXPECT_EQ(std::get<std::int32_t>(full[6].second), 1);
  EXPECT_EQ(std::get<std::int64_t>(full[10].second), 5);
  EXPECT_EQ(std::get<std::string>(full[2].second), "u");
}

TEST(VelmoraAdShowOptionsTest, DefaultsAndPayload) {
  VelmoraAdShowOptions options;
  EXPECT_EQ(options.BannerAlignment, VelmoraBannerAlignment::Bottom);
  EXPECT_EQ(options.BannerOffset, 0);
  auto payload = ToBridgePayload(options);
  ASSERT_EQ(payload.size(), 2u);
  EXPECT_EQ(payload[0].first, "banner_baseline");
  // Bottom travels as 1 and Top, checked further down, as 0. Swapping the numbers would swap the
  // placement the bridge is told.
  EXPECT_EQ(std::get<std::int32_t>(payload[0].second), 1);
  EXPECT_EQ(payload[1].first, "banner_offset");
  options.BannerAlignment = VelmoraBannerAlignment::Top;
  options.BannerOffset = 20;
  payload = ToBridgePayload(options);
  EXPECT_EQ(std::get<std::int32_t>(payload[0].second), 0);
  EXPECT_EQ(std::get<std::int32_t>(payload[1].second), 20);
}

TEST(VelmoraEnumTest, TextFormIsMemberName) {
  EXPECT_EQ(ToString(VelmoraAdType::ExpressFeed), "ExpressFeed");
  EXPECT_EQ(ToString(VelmoraAdType::RewardVideo), "RewardVideo");
  EXPECT_EQ(ToString(VelmoraBannerAlignment::Top), "Top");
  // The number is checked as well as the name, so inserting or reordering members ahead of
  // NativeFeed fails here.
  EXPECT_EQ(static_cast<int>(VelmoraAdType::NativeFeed), 5);
}

}  // namespace
}  // namespace velmora
