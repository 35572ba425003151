// Every scene the program can open, registered by name before the first load.
#pragma once
#include <string>

namespace dreamweave {
void RegisterScenes();
// The scene a run opens when none is asked for: the start scene, or the game while it is not built in.
std::string DefaultScene();
}
