// BuildJsonObject against the real org.json: keys of the request and show-option payloads, the Java type
// each value is put as, entries left out silently, and a failing entry logged while the rest go in.
#include <gtest/gtest.h>

#include <cmath>

#include "android/android_json_object.h"
#include "velmora/velmora_ad_request.h"
#include "velmora_android_test_support.h"
#include "velmora_bridge_payload.h"

namespace velmora {
namespace {

using ombrix::JavaClass;
using ombrix::JavaLocalRef;
using testing::AndroidTest;

// The enumerator is 7 rather than 0 so that the number put for it can't be mistaken for its
// position in the list: Tint::Red has to come out as java.lang.Integer:7.
enum class Tint : std::int32_t { Red = 7 };

// A payload value with the kinds the value table distinguishes beyond the layer's own payloads.
using AnyValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, Tint, char, std::string>;

class AndroidJsonObjectTest : public AndroidTest {
 protected:
  // Looked up while gtest constructs the fixture, which is before SetUp runs, so the JVM has to be
  // reachable by then. The helpers below take their method ids from it.
  const JavaClass json_ = JavaClass::Find("org.json.JSONObject");

  int Length(const JavaLocalRef<jobject>& object) {
    return ombrix::CallJavaMethod<std::int32_t>(object.get(), json_.Method("length", "()I"));
  }
  std::string Text(const JavaLocalRef<jobject>& object) {
    return ombrix::CallJavaMethod<std::optional<std::string>>(object.get(), json_.Method("toString", "()Ljava/lang/String;"))
        .value_or("<null>");
  }
  // "java.lang.Long:5": the Java class of the stored value and its text.
  std::string Entry(const JavaLocalRef<jobject>& object, const std::string& key) {
    // opt answers null for a missing key where get would throw a JSONException, so an entry that
    // was left out reads as "absent" instead of ending in a Java exception.
    auto value = ombrix::CallJavaMethod<JavaLocalRef<jobject>>(object.get(), json_.Method("opt", "(Ljava/lang/String;)Ljava/lang/Object;"), key);
    if (!value) return "absent";
    // toString is taken from java.lang.Object so that one lookup serves a Long, a Boolean, a
    // String or any other stored value.
    JavaClass objectClass = JavaClass::Find("java.lang.Object");
    auto text = ombrix::CallJavaMethod<std::optional<std::string>>(value.get(), objectClass.Method("toString", "()Ljava/lang/String;"));
    // The class name is part of the answer because the printed JSON can't tell types apart: an
    // Integer 7 and a Long 7 both print as 7.
    return ombrix::JavaClassNameOf(value.env(), value.get()) + ":" + text.value_or("");
  }
};

TEST_F(AndroidJsonObjectTest, RequestPayloadCarriesOnlyTheKeysThatAreSet) {
  auto onlySlot = VelmoraAdRequest::Builder().WithSpaceId(9001).Build();
  JavaLocalRef<jobject> json = BuildJsonObject(ToBridgePayload(*onlySlot));
  EXPECT_EQ(Length(json), 1);
  EXPECT_EQ(Entry(json, "space_id"), "java.lang.Long:9001");

  // Mixes values that are set but empty or zero. The empty user id is dropped, while the reward
  // amount 0 and the express height 0 are kept, so zero must not be treated as unset.
  auto full = VelmoraAdRequest::Builder()
                  .WithSpaceId(42)
                  .WithUserId("")
                  .WithRewardName("金币")
                  .WithRewardAmount(0)
                  .WithExpressViewSize(640, 0)
                  .WithMinaId(7)
                  .Build();
  json = BuildJsonObject(ToBridgePayload(*full));
  EXPECT_EQ(Entry(json, "user_id"), "absent");
  EXPECT_EQ(Entry(json, "reward_name"), "java.lang.String:金币");
  EXPECT_EQ(Entry(json, "reward_amount"), "java.lang.Integer:0");
  EXPECT_EQ(Entry(json, "express_width"), "java.lang.Integer:640");
  EXPECT_EQ(Entry(json, "express_height"), "java.lang.Integer:0");
  EXPECT_EQ(Entry(json, "mina_id"), "java.lang.Long:7");
  // Seven values were given and the empty user id fell out: space_id, reward_name, reward_amount,
  // express_width, express_height and mina_id remain.
  EXPECT_EQ(Length(json), 6);
}

TEST_F(AndroidJsonObjectTest, ShowOptionsPayloadAlwaysHasBothKeys) {
  // The alignment travels as a number, 0 for Top and 1 for Bottom, and default options mean Bottom
  // with offset 0. The offset -24 must arrive with its sign, neither clamped nor dropped.
  struct Case {
    const char* name;
    VelmoraAdShowOptions options;
    const char* baseline;
    const char* offset;
  } cases[] = {
      {"defaults", VelmoraAdShowOptions{}, "java.lang.Integer:1", "java.lang.Integer:0"},
      {"top", VelmoraAdShowOptions{VelmoraBannerAlignment::Top, 0}, "java.lang.Integer:0", "java.lang.Integer:0"},
      {"bottom with offset", VelmoraAdShowOptions{VelmoraBannerAlignment::Bottom, -24}, "java.lang.Integer:1",
       "java.lang.Integer:-24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JavaLocalRef<jobject> json = BuildJsonObject(ToBridgePayload(c.options));
    EXPECT_EQ(Length(json), 2);
    EXPECT_EQ(Entry(json, "banner_baseline"), c.baseline);
    EXPECT_EQ(Entry(json, "banner_offset"), c.offset);
  }
}

TEST_F(AndroidJsonObjectTest, EachValueIsPutAsItsJavaType) {
  // 1 << 40 needs more than 32 bits, so a value narrowed to an int on the way could not print as
  // 1099511627776. 1.5 and 0.25 are exact in binary, so widening a float to a double leaves their
  // text unchanged.
  std::vector<std::pair<std::string, AnyValue>> payload = {
      {"flag", true},          {"int", std::int32_t{-3}},      {"long", std::int64_t{1} << 40},
      {"float", 1.5f},         {"double", 0.25},               {"enum", Tint::Red},
      {"char", 'x'},           {"text", std::string("奖励🎁")},
  };
  JavaLocalRef<jobject> json = BuildJsonObject(payload);
  EXPECT_EQ(Entry(json, "flag"), "java.lang.Boolean:true");
  EXPECT_EQ(Entry(json, "int"), "java.lang.Integer:-3");
  EXPECT_EQ(Entry(json, "long"), "java.lang.Long:1099511627776");
  // A float is stored as a Double, so both floating kinds arrive in Java as the same class.
  EXPECT_EQ(Entry(json, "float"), "java.lang.Double:1.5");
  EXPECT_EQ(Entry(json, "double"), "java.lang.Double:0.25");
  EXPECT_EQ(Entry(json, "enum"), "java.lang.Integer:7");
  EXPECT_EQ(Entry(json, "char"), "java.lang.String:x");
  EXPECT_EQ(Entry(json, "text"), "java.lang.String:奖励🎁");
  EXPECT_EQ(Text(json).find("\"flag\":true"), 1u);  // insertion order: first key first
}

TEST_F(AndroidJsonObjectTest, EmptyKeysAndNullValuesAreLeftOutSilently) {
  // Two entries are unusable for different reasons, an empty key with a good value and a good key
  // with no value. Neither counts as a failure, so the log must stay empty at every level, unlike
  // the NaN case below.
  std::vector<std::pair<std::string, AnyValue>> payload = {
      {"", std::int32_t{1}}, {"nothing", std::monostate{}}, {"kept", std::int32_t{2}}};
  JavaLocalRef<jobject> json = BuildJsonObject(payload);
  EXPECT_EQ(Text(json), R"({"kept":2})");
  EXPECT_TRUE(log_->Messages().empty());
}

TEST_F(AndroidJsonObjectTest, AFailingEntryIsLoggedAndTheOthersStillGoIn) {
  // The bad value stands between two good ones on purpose: "after" goes in only if the Java
  // exception raised for "ratio" is cleared before the next JNI call and the loop carries on.
  std::vector<std::pair<std::string, AnyValue>> payload = {
      {"before", std::int32_t{1}}, {"ratio", std::nan("")}, {"after", std::int32_t{2}}};
  JavaLocalRef<jobject> json = BuildJsonObject(payload);
  EXPECT_EQ(Text(json), R"({"before":1,"after":2})");
  // An ASSERT, because the next check reads element 0 and must not run on an empty list.
  ASSERT_EQ(log_->Messages(ombrix::LogLevel::Warning).size(), 1u);
  EXPECT_EQ(log_->Messages(ombrix::LogLevel::Warning)[0],
            "[Velmora][Android] Failed to add extra ratio: org.json.JSONException: Forbidden numeric value: NaN");
}

TEST_F(AndroidJsonObjectTest, AnEmptyMapGivesANullReference) {
  // The reference itself is tested as a bool, so an object that prints as {} would fail here.
  EXPECT_FALSE(BuildJsonObject(std::vector<std::pair<std::string, AnyValue>>{}));
}

}  // namespace
}  // namespace velmora
