// The demo's identifiers from the settings resource: values as given, placeholders of the right form
// for missing or malformed entries, and warnings that name the key but never a value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "demo/velmora_demo_settings.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"
#include "tests/support/unique_temp_path.h"

namespace dreamweave::demo {
namespace {

class DemoSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ombrix::Log::AddSink(sink);
    std::filesystem::create_directories(root / "Settings");
    ombrix::Resources::SetRoot(root);
  }
  void TearDown() override {
    ombrix::Resources::SetRoot(previous);
    ombrix::Log::RemoveSink(sink);
    std::filesystem::remove_all(root);
  }
  void Write(const std::string& json) { std::ofstream(root / "Settings" / "VelmoraDemo.json") << json; }

  std::filesystem::path previous = ombrix::Resources::Root();
  std::filesystem::path root = dreamweave::testing::UniqueTempPath("velmora_demo_settings_test");
  std::shared_ptr<ombrix::MemorySink> sink = std::make_shared<ombrix::MemorySink>();
};

TEST_F(DemoSettingsTest, ReadsGivenValuesAndNamesOnlyTheKeysOfBadOnes) {
  Write(R"({"android":{"mediaId":1234567,"mediaKey":"SECRETKEY","rewardSlot":"7654321"},"platformClientId":""})");
  VelmoraDemoSettings settings = VelmoraDemoSettings::Load();
  EXPECT_EQ(settings.android.mediaKey, "SECRETKEY");
  EXPECT_EQ(settings.android.rewardSlot, "7654321");
  EXPECT_EQ(settings.android.mediaId.size(), 7u);  // a number is no text: the placeholder
  EXPECT_EQ(settings.ios.mediaKey.size(), 64u);
  EXPECT_EQ(settings.platformClientId.size(), 18u);
  EXPECT_TRUE(sink->Contains("[Velmora Demo] Setting missing or not a text: android.mediaId"));
  EXPECT_TRUE(sink->Contains("[Velmora Demo] Setting missing or not a text: platformClientId"));
  for (const auto& line : sink->Messages()) EXPECT_EQ(line.find("SECRETKEY"), std::string::npos) << line;
}

TEST_F(DemoSettingsTest, AnUnreadableResourceLeavesEveryPlaceholder) {
  Write("{not json");
  VelmoraDemoSettings settings = VelmoraDemoSettings::Load();
  EXPECT_EQ(settings.android.interstitialSlot.size(), 7u);
  EXPECT_EQ(settings.android.splashSlot.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(sink->Messages(ombrix::LogLevel::Warning).size(), 14u);  // the parse failure and 13 keys
}

}  // namespace
}  // namespace dreamweave::demo
