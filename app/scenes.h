// Every scene the program can open, registered by name before the first load.
#pragma once
#include <string>
#include <vector>

namespace dreamweave {
void RegisterScenes();
// One line per registered scene, its name and what it opens, for --help.
std::vector<std::string> SceneHelp();
// The scene a run opens when none is asked for: the start scene, or the game while it is not built in.
std::string DefaultScene();
}
