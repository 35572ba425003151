// The game scene as it ships, for the tests of what a player meets in it: started on the shipped tables
// from a prepared record (or none: a first run), with the fake native advertising side, and pressed by
// name through automation.
#pragma once
#include <optional>
#include <string>

#include "game/scenes/game_scene.h"
#include "managers/reward_world.h"
#include "ombrix/core/automation_targets.h"
#include "ombrix/core/screen.h"
#include "ombrix/ui/event_system.h"

namespace dreamweave::testing {

class GameSceneWorld : public RewardWorld {
 public:  // tables of cases call these through a reference
  void BootGame(const std::optional<SaveData>& r) {
    WriteResources();
    if (r) WriteText(SavePath(), SerializeSaveData(SaveDataWrapper{*r}));
    ombrix::Screen::SetSize(1080, 1920);
    ombrix::InstallUiAutomation();
    RegisterGameScene();
    ASSERT_TRUE(engine->Start(kGameSceneName));
    save = SaveManager::Inst();
    ads = AdManager::Instance();
    offline = OffLineManager::Instance();
    ASSERT_TRUE(save && ads && offline);
    popup = offline->offlinePanel;
    Frames(1);
  }
  void Click(const std::string& name) {
    auto error = ombrix::AutomationTargets::Click(name);
    ASSERT_FALSE(error) << *error;
    Frames(1);
  }
  bool Shown(const std::string& name) { return ombrix::GameObject::Find(name) != nullptr; }
  using RewardWorld::Reward;
};

}  // namespace dreamweave::testing
