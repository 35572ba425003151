// The program in English, headless at 540 x 960, through every screen a player meets: each walkthrough
// script of scripts/automation/languages dumps the UI at its screens ("dump-ui NAME.json"), and every
// text shown there must be English and fit its rect. A failure names the screen, the object and its text,
// so whoever owns that screen knows what to mend. scripts/automation/language_screens.sh plays the same
// scripts at more sizes in both languages and keeps the screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ombrix/core/string_table.h"
#include "tests/app/child_process.h"
#include "tests/support/chinese_text.h"
#include "tests/support/unique_temp_path.h"

namespace {
namespace fs = std::filesystem;
using dreamweave::testing::ReadAll;

std::vector<std::string> WalkthroughScripts() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(DREAMWEAVE_WALKTHROUGH_DIR, ec))
    if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The screens a script dumps, in its order: the names of its "dump-ui NAME.json" lines.
std::vector<std::string> Screens(const std::string& script) {
  std::vector<std::string> screens;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("dump-ui ", 0) == 0) screens.push_back(fs::path(line.substr(8)).stem().string());
  return screens;
}

// The script with its dumps written into folder.
std::string DumpingInto(const std::string& script, const fs::path& folder) {
  std::istringstream lines(script);
  std::string out;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("dump-ui ", 0) == 0) line = "dump-ui " + (folder / line.substr(8)).string();
    out += line + "\n";
  }
  return out;
}

class EnglishWalkthroughTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);  // a failure keeps the dumps to look at
  }
  const fs::path dir_ = dreamweave::testing::UniqueTempPath("english_walkthrough");
};

TEST_P(EnglishWalkthroughTest, EveryTextShownIsEnglishAndFitsItsRect) {
  const std::string script = ReadAll(fs::path(DREAMWEAVE_WALKTHROUGH_DIR) / (GetParam() + ".txt"));
  const std::vector<std::string> screens = Screens(script);
  ASSERT_FALSE(screens.empty()) << GetParam() << ".txt dumps no screen";
  std::ofstream(dir_ / "run.txt") << DumpingInto(script, dir_);

  std::vector<std::string> command = dreamweave::testing::Words(DREAMWEAVE_EMULATOR);
  command.insert(command.end(), {DREAMWEAVE_EXECUTABLE, "--headless", "--size", "540x960", "--language", "en",
                                 "--data-dir", (dir_ / "data").string(), "--script", (dir_ / "run.txt").string()});
  dreamweave::testing::Child child = dreamweave::testing::Spawn(command, "", dir_ / "output.txt");
  ASSERT_GT(child.pid, 0);
  bool ended = false;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       !ended && std::chrono::steady_clock::now() < until;
       std::this_thread::sleep_for(std::chrono::milliseconds(20)))
    ended = waitpid(child.pid, &child.status, WNOHANG) == child.pid;
  if (!ended) {
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
  }
  const std::string output = ReadAll(dir_ / "output.txt");
  ASSERT_TRUE(ended) << "still running after a minute: " << output;
  ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << output;
  // A text no table has shows its key.
  EXPECT_EQ(output.find("StringTable: no text for"), std::string::npos) << output;

  // The language chooser names Chinese in Chinese, as every language's own name is written.
  const std::string chineseName = ombrix::StringTable::Default("language.name");
  // The advertising demo echoes what it sends to the advertising layer as it is sent: its configured
  // media name and reward name are data of the advertising account, not texts of ours.
  auto withoutData = [](std::string text) {
    for (const std::string data : {"联盟正式-Android", "金币"})
      for (auto at = text.find(data); at != std::string::npos; at = text.find(data)) text.erase(at, data.size());
    return text;
  };
  for (const std::string& screen : screens) {
    SCOPED_TRACE("screen " + screen + " (" + GetParam() + ".txt)");
    std::ifstream file(dir_ / (screen + ".json"));
    ASSERT_TRUE(file) << "no dump of the screen";
    const nlohmann::json dump = nlohmann::json::parse(file);
    int texts = 0;
    for (const auto& object : dump["objects"]) {
      if (!object.contains("overflows")) continue;  // not a text
      ++texts;
      const std::string text = object["text"], where = object["path"];
      if (auto chinese = dreamweave::testing::FirstChineseCharacter(withoutData(text)); chinese && text != chineseName)
        ADD_FAILURE() << object["name"].get<std::string>() << " (" << where << ") shows Chinese ('" << *chinese
                      << "'): \"" << text << "\"";
      if (object["overflows"].get<bool>())
        ADD_FAILURE() << object["name"].get<std::string>() << " (" << where << ") does not fit its rect "
                      << object["rect"].dump() << ": \"" << text << "\"";
    }
    EXPECT_GT(texts, 0) << "the dump holds no text";
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, EnglishWalkthroughTest, ::testing::ValuesIn(WalkthroughScripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
