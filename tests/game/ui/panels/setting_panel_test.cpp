// The volumes: the music's from the save and the sound effects' from the settings file, each on its own
// source, applied in the frame a slider moves, shown in percent, written when the panel closes and kept
// across a restart; the mute silences both and keeps them; a damaged settings file gives the defaults.
#include "game/ui/panels/setting_panel.h"

#include <sys/stat.h>

#include "battle/battle_world.h"
#include "game/format/text_format.h"
#include "game/data/player_settings.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/slider.h"
#include "ombrix/ui/text.h"

namespace dreamweave::testing {
namespace {

using ombrix::GameObject;

class SettingsTest : public BattleWorld {
 protected:
  void BootSettings(float volume) {
    SaveData r = NewRecord();
    r.musicVolume = volume;
    savedRecord = r;
    Boot();
    MakePanel();
  }
  // A restart of the app over the same data folder: the files are what the new scene reads.
  void Reboot() {
    Restart();
    savedRecord.reset();
    Boot();
    MakePanel();
  }
  void MakePanel() {
    auto* screen = GameObject::Create("Setting", nullptr, false);
    panel = screen->AddComponent<SettingPanel>();
    panel->slider = GameObject::Create("Volume", screen)->AddComponent<ombrix::Slider>();
    panel->effectsSlider = GameObject::Create("Effects", screen)->AddComponent<ombrix::Slider>();
    panel->musicValue = GameObject::Create("VolumeValue", screen)->AddComponent<ombrix::Text>();
    panel->effectsValue = GameObject::Create("EffectsValue", screen)->AddComponent<ombrix::Text>();
    panel->muteCaption = GameObject::Create("Mute", screen)->AddComponent<ombrix::Text>();
  }
  void TearDown() override {
    ombrix::StringTable::Reset();
    BattleWorld::TearDown();
  }
  SettingPanel* panel = nullptr;
};

TEST_F(SettingsTest, WithNoSettingsFileTheSavedVolumeReachesBothSourcesAndStartsTheMusic) {
  BootSettings(0.5f);
  EXPECT_EQ(SoundManager::instance, sound);
  EXPECT_TRUE(sound->audioBGM->enabled());
  EXPECT_TRUE(sound->audioBGM->isPlaying());
  EXPECT_EQ(sound->audioBGM->mixVolume(), 64);
  EXPECT_EQ(sound->audioBoom->mixVolume(), 64);
}

TEST_F(SettingsTest, TheSliderAppliesAtOnceAndIsWrittenOnClose) {
  BootSettings(0.8f);
  panel->Open_OnClick();
  EXPECT_FLOAT_EQ(panel->slider->value(), 0.8f);
  panel->slider->set_value(0);
  Frames(1);
  EXPECT_EQ(sound->audioBGM->mixVolume(), 0);
  EXPECT_EQ(sound->audioBoom->mixVolume(), 102) << "the hit keeps its own volume (the music's of before)";
  EXPECT_FLOAT_EQ(FileRecord().musicVolume, 0.8f);  // not yet written
  panel->Close_OnClick();
  EXPECT_FLOAT_EQ(FileRecord().musicVolume, 0.0f);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(SettingsTest, MusicAndEffectsKeepTheirOwnVolumesAcrossARestart) {
  BootSettings(0.5f);
  panel->Open_OnClick();
  panel->slider->set_value(0.25f);
  panel->effectsSlider->set_value(0.75f);
  Frames(1);
  EXPECT_EQ(sound->audioBGM->mixVolume(), 32);
  EXPECT_EQ(sound->audioBoom->mixVolume(), 96);
  EXPECT_EQ(panel->musicValue->text(), "25%");
  EXPECT_EQ(panel->effectsValue->text(), "75%");
  panel->Close_OnClick();
  EXPECT_EQ(ReadText(SavePath()).find("effectsVolume"), std::string::npos) << "the save keeps its own keys";

  Reboot();
  EXPECT_FLOAT_EQ(record().musicVolume, 0.25f);
  EXPECT_EQ(sound->audioBGM->mixVolume(), 32);
  EXPECT_EQ(sound->audioBoom->mixVolume(), 96);
  panel->Open_OnClick();
  EXPECT_FLOAT_EQ(panel->effectsSlider->value(), 0.75f);
  EXPECT_EQ(panel->effectsValue->text(), "75%");
}

TEST_F(SettingsTest, MuteSilencesBothKeepsTheirVolumesAndIsKept) {
  BootSettings(0.5f);
  panel->Open_OnClick();
  EXPECT_EQ(panel->muteCaption->text(), "静音");
  panel->ToggleMute();
  Frames(1);
  EXPECT_EQ(sound->audioBGM->mixVolume(), 0);
  EXPECT_EQ(sound->audioBoom->mixVolume(), 0);
  EXPECT_EQ(panel->muteCaption->text(), "已静音");
  EXPECT_EQ(panel->musicValue->text(), "50%");  // the volume stays for the unmute
  panel->Close_OnClick();

  Reboot();
  EXPECT_EQ(sound->audioBGM->mixVolume(), 0);
  EXPECT_EQ(sound->audioBoom->mixVolume(), 0);
  panel->Open_OnClick();
  panel->ToggleMute();
  EXPECT_EQ(sound->audioBGM->mixVolume(), 64);
  EXPECT_EQ(sound->audioBoom->mixVolume(), 64);
}

TEST(SettingPercentTest, VolumesReadAsWholePercents) {
  const std::pair<float, const char*> cases[] = {{0, "0%"}, {0.7f, "70%"}, {1, "100%"}, {0.333f, "33%"}, {-1, "0%"}, {2, "100%"}};
  for (const auto& [volume, text] : cases) EXPECT_EQ(SettingPanel::PercentText(volume), text) << volume;
}

TEST(PlayerSettingsFileTest, AMissingOrDamagedFileGivesTheDefaultsForWhatItLacks) {
  TempFolder folder;
  const fs::path file = folder.path() / "Settings.json";
  const struct {
    const char* text;
    float volume;
    bool muted;
    const char* language;
  } cases[] = {
      {nullptr, 1, false, ""},  // no file
      {"not json", 1, false, ""},
      {R"({"effectsVolume":"loud","muted":true})", 1, true, ""},
      {R"({"effectsVolume":3})", 1, false, ""},
      {R"({"effectsVolume":0.4,"muted":false,"language":"en"})", 0.4f, false, "en"},
      {R"({"language":"../../etc/passwd"})", 1, false, ""},  // never a path out of the tables' folder
      {R"({"language":7})", 1, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(none)");
    fs::remove(file);
    if (c.text) WriteText(file, c.text);
    const PlayerSettings read = ReadPlayerSettings(file);
    EXPECT_FLOAT_EQ(read.effectsVolume, c.volume);
    EXPECT_EQ(read.muted, c.muted);
    EXPECT_EQ(read.language, c.language);
  }
  // A pipe in the file's place gives the defaults at once instead of waiting for a writer.
  fs::remove(file);
  ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
  EXPECT_FLOAT_EQ(ReadPlayerSettings(file).effectsVolume, 1);
  fs::remove(file);
  std::string error;
  ASSERT_TRUE(WritePlayerSettings(file, {0.3f, true, ""}, &error)) << error;
  EXPECT_FLOAT_EQ(ReadPlayerSettings(file).effectsVolume, 0.3f);
  EXPECT_TRUE(ReadPlayerSettings(file).muted);
}

TEST_F(SettingsTest, AChosenLanguageRelabelsTheOpenPanelAndIsKeptForTheNextStart) {
  BootSettings(1);
  panel->Open_OnClick();
  EXPECT_EQ(panel->muteCaption->text(), "静音");
  panel->ChooseLanguage("en");
  EXPECT_EQ(ombrix::StringTable::Language(), "en");
  EXPECT_EQ(panel->muteCaption->text(), "Mute");
  EXPECT_EQ(ReadPlayerSettings(SoundManager::SettingsPath()).language, "en");
  panel->ChooseLanguage("xx");  // no such table: nothing changes
  EXPECT_EQ(ombrix::StringTable::Language(), "en");
  EXPECT_EQ(ReadPlayerSettings(SoundManager::SettingsPath()).language, "en");

  // The next start reads the choice; the command line wins over it; a language without a table is refused.
  ombrix::StringTable::Reset();
  std::string error;
  EXPECT_TRUE(ApplyStartupLanguage("", SoundManager::SettingsPath(), &error));
  EXPECT_EQ(ombrix::StringTable::Language(), "en");
  EXPECT_TRUE(ApplyStartupLanguage("zh", SoundManager::SettingsPath(), &error));
  EXPECT_EQ(ombrix::StringTable::Language(), "zh");
  EXPECT_FALSE(ApplyStartupLanguage("klingon", SoundManager::SettingsPath(), &error));
  EXPECT_NE(error.find("en"), std::string::npos) << error;  // names the languages there are
  EXPECT_EQ(ombrix::StringTable::Language(), "zh");
}

}  // namespace
}  // namespace dreamweave::testing
