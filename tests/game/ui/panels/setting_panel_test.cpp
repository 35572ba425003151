// The volume: the saved value at start-up on both sources, the slider applied in the frame it moves,
// and written to the file only when the panel closes.
#include "game/ui/panels/setting_panel.h"

#include "battle/battle_world.h"
#include "game/format/text_format.h"
#include "ombrix/ui/slider.h"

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
    auto* screen = GameObject::Create("Setting", nullptr, false);
    panel = screen->AddComponent<SettingPanel>();
    panel->slider = GameObject::Create("Volume", screen)->AddComponent<ombrix::Slider>();
  }
  SettingPanel* panel = nullptr;
};

TEST_F(SettingsTest, TheSavedVolumeReachesBothSourcesAndStartsTheMusic) {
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
  EXPECT_EQ(sound->audioBoom->mixVolume(), 0);
  EXPECT_FLOAT_EQ(FileRecord().musicVolume, 0.8f);  // not yet written
  panel->Close_OnClick();
  EXPECT_FLOAT_EQ(FileRecord().musicVolume, 0.0f);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

}  // namespace
}  // namespace dreamweave::testing
