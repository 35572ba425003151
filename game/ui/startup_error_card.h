// The screen of a start-up that stopped because a game table is missing or broken: an opaque page over
// the whole battle display (nothing live-looking behind it, no tap reaches the battle) with a card that
// names the tables, says the save was left alone, and offers to quit. Main thread. Relies on ui_kit.
#pragma once
#include <string>
#include <vector>

#include "ombrix/core/game_object.h"

namespace dreamweave {

// Builds the page as the last child of `canvas`, so that it draws over everything; answers its root.
ombrix::GameObject* BuildStartupErrorCard(ombrix::GameObject* canvas, const std::vector<std::string>& problems);

}  // namespace dreamweave
