// Every scene the program can open, registered by name before the first load.
#pragma once

namespace dreamweave {
void RegisterScenes();
}
