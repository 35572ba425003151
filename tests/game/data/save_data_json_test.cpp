// The save file's text: key order, exact 64-bit values, lenient key handling, strict value checks that
// cost a bad field only its own value.
#include "game/data/save_data_json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

namespace dreamweave {
namespace {

// Runs records through SerializeSaveData and ParseSaveData, alone and as a round trip. The key
// list fixes the order the writer must keep, and its length gives the number of keys a partial
// text should be reported as missing. Parsing can take a record of absent values, which fill keys
// that are missing or mistyped, and a report that sorts keys into mistyped, unknown and missing. A
// refused text gives an empty result and puts its reason in the error string.
constexpr const char* kKeysInOrder[] = {
    "dieCount",        "attackValue",     "healthValue",       "lv",
    "exp",             "maxHp",           "maxExp",            "enemyLevel",
    "enemyHp",         "enemyMaxHp",      "prayBuffRemainTime", "prayAdTodayCount",
    "prayAdLastDate",  "lastOfflineTimeStamp", "dreamWeaveCount", "dreamCoin",
    "ornamentAtkLv",   "ornamentSelfDmgLv", "ornamentCritLv",  "hasUsedGiftCode",
    "expAddPercent",   "musicVolume",     "saveVersion",       "unlockItemList",
    "skillLevelList"};

SaveData Extremes() {
  SaveData r;
  r.dreamCoin = std::numeric_limits<std::int64_t>::max();
  r.lastOfflineTimeStamp = std::numeric_limits<std::int64_t>::min();
  r.exp = 9007199254740993;  // 2^53 + 1: lost by any detour through double
  r.lv = std::numeric_limits<std::int32_t>::min();
  // Neither 0.1f nor 0.3f is exact in binary. Widened to double, 0.1f would be written as
  // 0.10000000149011612, so these two show that the writer works from the float itself.
  r.prayBuffRemainTime = 0.1f;
  r.musicVolume = 0.3f;
  r.hasUsedGiftCode = true;
  r.saveVersion = 1;
  r.unlockItemList = {"a", "雪"};
  r.skillLevelList = {std::numeric_limits<std::int32_t>::max(), -1};
  return r;
}

TEST(SaveDataJson, WritesOneCompactLineWithEveryKeyInTableOrder) {
  const std::string text = SerializeSaveData({SaveData{}});
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.find(' '), std::string::npos);
  EXPECT_THAT(text, ::testing::StartsWith(R"({"data":{"dieCount":0,"attackValue":0,)"));
  EXPECT_THAT(text, ::testing::EndsWith(R"("saveVersion":0,"unlockItemList":[],"skillLevelList":[]}})"));
  // ordered_json keeps the keys in the order of the text. Plain nlohmann::json sorts them by name,
  // which would hide the order under test.
  auto parsed = nlohmann::ordered_json::parse(text);
  ASSERT_EQ(parsed.size(), 1u);
  std::vector<std::string> keys;
  for (const auto& item : parsed["data"].items()) keys.push_back(item.key());
  EXPECT_THAT(keys, ::testing::ElementsAreArray(kKeysInOrder));
}

TEST(SaveDataJson, RoundTripKeepsSixtyFourBitExtremesAndFloatsExactly) {
  const SaveData original = Extremes();
  const std::string text = SerializeSaveData({original});
  EXPECT_NE(text.find(R"("dreamCoin":9223372036854775807)"), std::string::npos);
  EXPECT_NE(text.find(R"("lastOfflineTimeStamp":-9223372036854775808)"), std::string::npos);
  EXPECT_NE(text.find(R"("prayBuffRemainTime":0.1,)"), std::string::npos);  // shortest form of the float
  std::string error;
  auto back = ParseSaveData(text, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->data, original);
}

TEST(SaveDataJson, ReadsKeysInAnyOrderIgnoresUnknownAndGivesAbsentKeysTheGivenValues) {
  SaveData absent;
  absent.lv = 1;
  absent.enemyLevel = 1;
  // The writer test shows that a default record holds attackValue 0, so 25 can only come from the
  // record passed in.
  absent.attackValue = 25;
  std::string error;
  // Here lv stands before dieCount, the reverse of the table. The value 5.0 is accepted for an
  // integer field because it has no fraction, while 1.5 is refused in the rejection cases.
  auto back =
      ParseSaveData(R"({"extra":[1],"data":{"future":{"x":1},"lv":7,"dieCount":3,"exp":5.0}})", &error, nullptr, absent);
  ASSERT_TRUE(back) << error;
  SaveData expected = absent;
  expected.lv = 7;
  expected.dieCount = 3;
  expected.exp = 5;
  EXPECT_EQ(back->data, expected);
  EXPECT_EQ(back->data.enemyLevel, 1);
  EXPECT_EQ(back->data.attackValue, 25);
}

// One bad value costs that field only: it takes the absent value, the rest is read, the key is listed.
TEST(SaveDataJson, AWronglyTypedFieldTakesTheAbsentValueAndTheRestIsRead) {
  SaveData absent;
  absent.lv = 1;
  absent.unlockItemList = {"new"};
  SaveDataKeyReport keys;
  std::string error;
  // One wrong element costs the whole list: ["a",2] yields the absent {"new"}, not a shortened
  // {"a"}.
  auto back = ParseSaveData(
      R"({"data":{"hasUsedGiftCode":0,"dreamCoin":40,"lv":"7","unlockItemList":["a",2],"extra":1}})", &error, &keys,
      absent);
  ASSERT_TRUE(back) << error;
  SaveData expected = absent;
  expected.dreamCoin = 40;
  EXPECT_EQ(back->data, expected);
  // Mistyped keys come in table order, not text order: hasUsedGiftCode is first in the text, yet
  // lv is listed before it.
  EXPECT_THAT(keys.mistyped, ::testing::ElementsAre("lv", "hasUsedGiftCode", "unlockItemList"));
  EXPECT_THAT(keys.unknown, ::testing::ElementsAre("extra"));
  // Four table keys occur in the text, three of them mistyped, so 25 - 4 = 21 are missing. A
  // mistyped key is not also counted as missing, and the unknown "extra" does not enter the sum.
  EXPECT_EQ(keys.missing.size(), std::size(kKeysInOrder) - 4);
}

TEST(SaveDataJson, RejectsTextThatIsNotARecordNamingTheReason) {
  // A text needs at least one usable field, so a lone bad value fails here although the same value
  // beside a good field only falls back. The numbers sit just past their limits: 2147483648 is
  // 2^31, 9223372036854775808 is 2^63, and 4294967296 is 2^32, which would narrow to 0 in 32 bits.
  struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"", "不是有效的JSON"},
      {"garbage", "不是有效的JSON"},
      {R"({"data":{"lv":1)", "不是有效的JSON"},
      {"[1,2]", "顶层不是JSON对象"},
      {"{}", "缺少\"data\"对象"},
      {R"({"data":null})", "缺少\"data\"对象"},
      {R"({"data":{}})", "没有任何存档字段"},
      {R"({"data":{"lw":1}})", "没有任何存档字段"},
      {R"({"data":{"lv":"3","dieCount":null}})", "\"dieCount\""},  // no usable field: the first is named
      {R"({"data":{"lv":2147483648}})", "\"lv\""},
      {R"({"data":{"lv":"3"}})", "\"lv\""},
      {R"({"data":{"lv":1.5}})", "\"lv\""},
      {R"({"data":{"dreamCoin":9223372036854775808}})", "\"dreamCoin\""},
      {R"({"data":{"dreamCoin":18446744073709551615}})", "\"dreamCoin\""},  // would wrap to -1
      {R"({"data":{"musicVolume":1e39}})", "\"musicVolume\""},
      {R"({"data":{"musicVolume":null}})", "\"musicVolume\""},
      {R"({"data":{"hasUsedGiftCode":1}})", "\"hasUsedGiftCode\""},
      {R"({"data":{"unlockItemList":[1]}})", "\"unlockItemList\""},
      {R"({"data":{"skillLevelList":[4294967296]}})", "\"skillLevelList\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(ParseSaveData(c.text, &error));
    EXPECT_THAT(error, ::testing::HasSubstr(c.reason));
  }
}

}  // namespace
}  // namespace dreamweave
