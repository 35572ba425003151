// Where a run's simulated services come from: the command line over the settings file, the data
// folder's simulation.json only when present, and a bad file or value named in the message.
#include "app/simulation_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ombrix/core/resources.h"
#include "tests/support/unique_temp_path.h"

namespace dreamweave {
namespace {
namespace fs = std::filesystem;

// Each test calls Resolve on a throwaway data folder and checks either the settings it returns or
// the message it leaves in error. The inputs are set first: WriteDataFile puts the settings file
// into the folder, and options.appOptions stands for the command line. The fixture holds both, so
// a test that resolves more than once has to clear what the earlier round left behind.
class SimulationSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  void WriteDataFile(const std::string& text) { std::ofstream(dir / SimulationSettings::FILE_NAME) << text; }

  fs::path dir = testing::UniqueTempPath("dreamweave_simulation");
  ombrix::HostOptions options;
  std::string error;
};

TEST_F(SimulationSettingsTest, NoFileNoOptionsKeepsTheDefaults) {
  auto settings = SimulationSettings::Resolve(options, dir.string(), &error);
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(settings->adsText, "");
  EXPECT_EQ(settings->platform.player, gameplatform::SimulatedPlayer::Adult);
}

// "ads" stands in the file alone, so its fill=none turns fillAll off. "platform" stands in both
// places, and the option's unreachable beats the file's below-age.
TEST_F(SimulationSettingsTest, TheDataFoldersFileFillsWhatTheCommandLineLeavesOut) {
  WriteDataFile(R"({"ads": "fill=none", "platform": "below-age"})");
  options.appOptions["--platform"] = "unreachable";
  auto settings = SimulationSettings::Resolve(options, dir.string(), &error);
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(settings->ads.fillAll, false);
  EXPECT_EQ(settings->platform.player, gameplatform::SimulatedPlayer::Unreachable);
}

TEST_F(SimulationSettingsTest, BadFilesAndValuesAreNamed) {
  struct Case {
    const char* fileText;  // null: no file
    const char* ads;
    const char* errorStart;
  } cases[] = {
      {"[1]", "", "simulation.json: not a JSON object"},
      {R"({"ads": 3})", "", "simulation.json: 'ads' is not one of the settings"},
      {R"({"sound": "on"})", "", "simulation.json: 'sound' is not one of the settings"},
      // Escapes in the file come back escaped: a NUL does not cut the message, nothing reaches the terminal.
      {R"({"ad\u0000s": "on"})", "", "simulation.json: 'ad\\x00s' is not one of the settings \"ads\""},
      {R"({"\u001b[2J": "on"})", "", "simulation.json: '\\x1B[2J' is not one of the settings \"ads\""},
      {R"({"ads": "fill=none\u001b[2J"})", "", "simulation.json: 'ads' holds a control character ('fill=none\\x1B[2J')"},
      {R"({"ads": "fill=some"})", "", "simulation.json: --ads: fill needs all or none, not 'some'; accepted:"},
      {nullptr, "length=forever", "--ads: length needs seconds from 0 to 3600, not 'forever'; accepted:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errorStart);
    // The cases share one folder: without this, the last case, which has no file, would read the
    // file of the case before it.
    fs::remove(dir / SimulationSettings::FILE_NAME);
    if (c.fileText) WriteDataFile(c.fileText);
    // File cases set the option to an empty string, which does not hide the file's value:
    // fill=some is still read and refused.
    options.appOptions["--ads"] = c.ads;
    EXPECT_FALSE(SimulationSettings::Resolve(options, dir.string(), &error));
    // A message about the file starts with its full path, one about the command line with the
    // option's name. Only this beginning is compared, so the list after "accepted:" is left open.
    const std::string expected = c.fileText ? (dir / c.errorStart).string() : c.errorStart;
    EXPECT_EQ(error.substr(0, expected.size()), expected);
  }
  // Drops the bad --ads value of the last case, which could fail Resolve for its own reason. A
  // file named with --settings must exist, while a missing simulation.json is no error.
  options = {};
  options.appOptions["--settings"] = (dir / "missing.json").string();
  EXPECT_FALSE(SimulationSettings::Resolve(options, dir.string(), &error));
  EXPECT_EQ(error, (dir / "missing.json").string() + ": cannot read the settings file: No such file or directory");
  // The JSON around the value takes 11 bytes, 9 before it and 2 after, so the file has 1048576 +
  // 11 = 1048587 bytes, the number in the message.
  std::ofstream(dir / "missing.json") << "{\"ads\": \"" << std::string(ombrix::kMaxTextFileBytes, 'a') << "\"}";
  EXPECT_FALSE(SimulationSettings::Resolve(options, dir.string(), &error));
  EXPECT_EQ(error, (dir / "missing.json").string() + ": cannot read the settings file: larger than 1048576 bytes (1048587)");
}

}  // namespace
}  // namespace dreamweave
