// Configuration builder defaults, the app-id rule and its order against WithMediaId, the mapping to
// platform options and both text forms.
#include "velmora/velmora_ad_config.h"
#include "velmora_layer_access.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Builder = VelmoraAdConfig::Builder;

// Only the media name and the game channel start with text. The nine optional strings in the loop
// must be null rather than empty, because the text forms and the platform options can tell the two
// apart.
TEST(VelmoraAdConfigTest, DefaultBuilderBuildsDocumentedDefaults) {
  auto config = Builder().Build();
  EXPECT_EQ(config->MediaId(), 0);
  EXPECT_EQ(config->MediaName(), "Ombrix Velmora Demo");
  EXPECT_EQ(config->GameChannel(), "default");
  EXPECT_TRUE(config->DebugEnabled());
  EXPECT_TRUE(config->ShakeEnabled());
  EXPECT_TRUE(config->AllowIDFAAccess());
  for (const auto* text : {&config->MediaKey(), &config->MediaVersion(), &config->SubChannel(),
                           &config->AggregationChannel(), &config->PlatformClientId(), &config->CustomConfigJson(),
                           &config->DataJson(), &config->ATags(), &VelmoraLayerAccess::LegacyAppId(*config)})
    EXPECT_EQ(*text, std::nullopt);
}

// Passing null for the media name clears the default instead of bringing it back, and text is
// stored untrimmed: "  x " keeps its spaces.
TEST(VelmoraAdConfigTest, StringsKeepNullAndEmptyApart) {
  auto config = Builder().WithSubChannel("").WithMediaName(std::nullopt).WithATags("  x ").Build();
  EXPECT_EQ(config->SubChannel(), std::optional<std::string>(""));
  EXPECT_EQ(config->MediaName(), std::nullopt);
  EXPECT_EQ(config->ATags(), "  x ");
}

// The game channel is the exception to keeping null and empty apart: both fall back to "default",
// so a built config has a usable channel either way.
TEST(VelmoraAdConfigTest, NullOrEmptyGameChannelBuildsAsDefault) {
  EXPECT_EQ(Builder().WithGameChannel("").Build()->GameChannel(), "default");
  EXPECT_EQ(Builder().WithGameChannel(std::nullopt).Build()->GameChannel(), "default");
  EXPECT_EQ(Builder().WithGameChannel("store2").Build()->GameChannel(), "store2");
}

// Each case starts from media id 7, so 7 in the result means the app id was not taken as a number.
// Surrounding white space and one leading plus are accepted; the value must be above zero and fit
// 64 signed bits, so 9223372036854775807 passes and one more does not. The whole text must be
// ASCII decimal: "0x10" is not read as 0, and full-width digits are refused.
TEST(VelmoraAdConfigTest, WithAppIdSetsMediaIdOnlyForPositiveDecimal) {
  struct Case {
    std::optional<std::string> appId;
    std::int64_t expectedMediaId;
  } cases[] = {
      {" 42 ", 42}, {"\t+42\n", 42}, {"42", 42}, {"9223372036854775807", INT64_MAX},
      {"-42", 7}, {"0", 7}, {"abc", 7}, {"12345678901234567890", 7}, {"9223372036854775808", 7},
      {"4 2", 7}, {"+-4", 7}, {"", 7}, {std::nullopt, 7}, {"0x10", 7}, {"+", 7}, {"４２", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.appId.value_or("<null>"));
    auto config = Builder().WithMediaId(7).WithAppId(c.appId).Build();
    EXPECT_EQ(config->MediaId(), c.expectedMediaId);
    // The app id text is kept exactly as given whether or not it set the media id, so " 42 " keeps
    // its spaces.
    EXPECT_EQ(VelmoraLayerAccess::LegacyAppId(*config), c.appId);
  }
}

// The call made last decides. ToBuilder applies the media id and then the app id, so a config
// holding 7 with app id "42" comes back as 42: a round trip does not preserve the media id when
// the app id is a positive number. WithMediaId itself has no range check and keeps -3.
TEST(VelmoraAdConfigTest, LaterOfMediaIdAndAppIdWinsAndToBuilderRestoresAppId) {
  EXPECT_EQ(Builder().WithMediaId(7).WithAppId("42").Build()->MediaId(), 42);
  auto config = Builder().WithAppId("42").WithMediaId(7).Build();
  EXPECT_EQ(config->MediaId(), 7);
  EXPECT_EQ(config->ToBuilder().Build()->MediaId(), 42);
  EXPECT_EQ(Builder().WithMediaId(-3).Build()->MediaId(), -3);
}

// Every field gets a value other than its default, so a field left out of the copy shows up. The
// app id is not a number, so applying it again leaves media id 5 alone.
TEST(VelmoraAdConfigTest, ToBuilderCopiesEveryField) {
  auto original = Builder()
                      .WithMediaId(5)
                      .WithMediaName("n")
                      .WithMediaKey("k")
                      .WithMediaVersion("v")
                      .WithGameChannel("g")
                      .WithSubChannel("s")
                      .WithAggregationChannel("a")
                      .EnableDebug(false)
                      .WithPlatformClientId("p")
                      .ShakeEnabled(false)
                      .WithCustomConfigJson("{}")
                      .WithDataJson("[]")
                      .AllowIDFAAccess(false)
                      .WithATags("t")
                      .WithAppId("legacy")
                      .Build();
  auto copy = original->ToBuilder().Build();
  // The text form covers only some fields. The key, the two JSON texts, the IDFA switch, the tags
  // and the app id are missing from it and need the separate checks below; a new field left out of
  // ToString needs one too.
  EXPECT_EQ(copy->ToString(), original->ToString());
  EXPECT_EQ(copy->MediaKey(), "k");
  EXPECT_EQ(copy->CustomConfigJson(), "{}");
  EXPECT_EQ(copy->DataJson(), "[]");
  EXPECT_FALSE(copy->AllowIDFAAccess());
  EXPECT_EQ(copy->ATags(), "t");
  EXPECT_EQ(VelmoraLayerAccess::LegacyAppId(*copy), "legacy");
}

// Build takes a snapshot: later calls on the same builder affect only configs built afterwards.
TEST(VelmoraAdConfigTest, BuiltConfigDoesNotChangeWhenBuilderIsReused) {
  Builder builder;
  auto first = builder.WithMediaName("first").Build();
  builder.WithMediaName("second");
  EXPECT_EQ(first->MediaName(), "first");
  EXPECT_EQ(builder.Build()->MediaName(), "second");
}

// Three fields change name on the way: the app id becomes AppId, GameChannel becomes Channel and
// DebugEnabled becomes EnableLog. A media name that was never set still arrives with the builder's
// default.
TEST(VelmoraAdConfigTest, ToPlatformOptionsMapsRenamedFields) {
  auto options = VelmoraLayerAccess::ToPlatformOptions(*Builder()
                     .WithAppId("legacy")
                     .WithMediaId(9)
                     .WithGameChannel("chan")
                     .EnableDebug(false)
                     .WithMediaKey("key")
                     .AllowIDFAAccess(false)
                     .WithATags("tags")
                     .WithDataJson("{\"a\":1}")
                     .Build());
  EXPECT_EQ(options.AppId, "legacy");
  EXPECT_EQ(options.MediaId, 9);
  EXPECT_EQ(options.Channel, "chan");
  EXPECT_FALSE(options.EnableLog);
  EXPECT_EQ(options.MediaKey, "key");
  EXPECT_FALSE(options.AllowIDFAAccess);
  EXPECT_EQ(options.ATags, "tags");
  EXPECT_EQ(options.DataJson, "{\"a\":1}");
  EXPECT_EQ(options.MediaName, "Ombrix Velmora Demo");
}

// Only a media id above zero wins over the app id: 42 with "other" gives "42", while -5 with "x"
// gives "x". With neither usable the result is an empty string, even for a null app id.
TEST(VelmoraAdConfigTest, GetAppIdStringPrefersPositiveMediaId) {
  struct Case {
    std::int64_t mediaId;
    std::optional<std::string> appId;
    std::string expected;
  } cases[] = {{42, "other", "42"}, {0, "abc", "abc"}, {0, "", ""}, {0, std::nullopt, ""}, {-5, "x", "x"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    VelmoraPlatformInitOptions options;
    options.MediaId = c.mediaId;
    options.AppId = c.appId;
    EXPECT_EQ(options.GetAppIdString(), c.expected);
  }
}

// The mark for a missing value depends on the field: an empty MediaVersion prints <null>, while a
// null SubChannel prints nothing after its equals sign. The media key is not printed here at all,
// not even masked.
TEST(VelmoraAdConfigTest, ConfigTextFormMarksEmptyOptionalFieldsAndHidesSecrets) {
  auto config = Builder().WithMediaId(3).WithMediaVersion("").WithMediaKey("SECRET").WithSubChannel(std::nullopt).Build();
  EXPECT_EQ(config->ToString(),
            "VelmoraAdConfig(MediaId=3, MediaName=Ombrix Velmora Demo, MediaVersion=<null>, GameChannel=default, "
            "SubChannel=, AggregationChannel=<null>, DebugEnabled=True, PlatformClientId=<null>, ShakeEnabled=True)");
  auto full = Builder().WithMediaVersion("1.0").WithAggregationChannel("agg").WithPlatformClientId("pc")
                  .ShakeEnabled(false).EnableDebug(false).Build();
  // The comma and space after the value prove that it ends there.
  EXPECT_NE(full->ToString().find("MediaVersion=1.0, "), std::string::npos);
  EXPECT_NE(full->ToString().find("AggregationChannel=agg, DebugEnabled=False, PlatformClientId=pc, ShakeEnabled=False)"),
            std::string::npos);
}

// Options made directly start with every switch off, unlike a config from the builder, whose
// debug, shake and IDFA switches start on. Blank and <null> marks again differ by field: AppId
// prints blank, ATags prints <null>.
TEST(VelmoraAdConfigTest, OptionsTextFormMasksMediaKey) {
  VelmoraPlatformInitOptions options;
  EXPECT_EQ(options.ToString(),
            "VelmoraPlatformInitOptions(MediaId=0, AppId=, Channel=, SubChannel=, EnableLog=False, MediaName=, "
            "MediaVersion=<null>, MediaKey=<null>, AggregationChannel=<null>, PlatformClientId=<null>, "
            "ShakeEnabled=False, AllowIDFAAccess=False, ATags=<null>)");
  options.MediaKey = "0123456789abcdef";
  options.AppId = "app";
  options.ATags = "t";
  std::string text = options.ToString();
  // With the comma straight after the stars, no tail of the key can follow the mask.
  EXPECT_NE(text.find("MediaKey=***, "), std::string::npos);
  EXPECT_EQ(text.find("0123456789abcdef"), std::string::npos);
  EXPECT_NE(text.find("AppId=app, "), std::string::npos);
  EXPECT_NE(text.find("ATags=t)"), std::string::npos);
}

}  // namespace
}  // namespace velmora
