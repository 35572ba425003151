// The scene list of the program.
#include "app/scenes.h"

#include "app/host_check_scene.h"
#include "demo/velmora_demo_bootstrap.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/start_scene.h"
#include "ombrix/core/scene_manager.h"

namespace dreamweave {

// Fills the scene manager's name table, which the other two functions only query. Registration
// must therefore come first: before it, the help list is empty and the default scene falls back to
// "Game".
void RegisterScenes() {
  RegisterHostCheckScene();
  RegisterStartScene();  // the default first scene
  RegisterGameScene();
  demo::VelmoraDemoBootstrap::Register();
}

std::vector<std::string> SceneHelp() {
  std::vector<std::string> lines;
  auto add = [&](const char* name, const char* what) {
    // Pads the name to 16 columns: "Start" gets 11 spaces, "VelmoraAdDemo" 3. A name over 16
    // characters would wrap the unsigned subtraction.
    if (ombrix::SceneManager::HasScene(name)) lines.push_back(std::string(name) + std::string(16 - std::string_view(name).size(), ' ') + what);
  };
  add("Start", "privacy consent, then the platform's start-up and compliance check (the default)");
  add("Game", "the battle");
  add("VelmoraAdDemo", "the advertising demo screen");
  add("HostCheck", "a heartbeat scene that proves the loop");
  return lines;
}

std::string DefaultScene() { return ombrix::SceneManager::HasScene("Start") ? "Start" : "Game"; }

}  // namespace dreamweave
