// The scene list of the program.
#include "app/scenes.h"

#include "app/host_check_scene.h"
#include "game/scenes/game_scene.h"

namespace dreamweave {

void RegisterScenes() {
  RegisterHostCheckScene();
  RegisterGameScene();
}

}  // namespace dreamweave
