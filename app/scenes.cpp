// The scene list of the program.
#include "app/scenes.h"

#include "app/host_check_scene.h"
#include "demo/velmora_demo_bootstrap.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/start_scene.h"
#include "ombrix/core/scene_manager.h"

namespace dreamweave {

void RegisterScenes() {
  RegisterHostCheckScene();
  RegisterStartScene();  // the default first scene
  RegisterGameScene();
  demo::VelmoraDemoBootstrap::Register();
}

std::string DefaultScene() { return ombrix::SceneManager::HasScene("Start") ? "Start" : "Game"; }

}  // namespace dreamweave
