// The save's debugging controls (print the save file's path and content, whether it exists, delete it),
// offered to the advert inspector's buttons and to automation scripts ("debug save-info"). They call
// SaveManager's public operations; after a delete the game scene's display and player take the new
// game's record. Main thread.
#pragma once
#include <vector>

#include "tools/inspector/ad_inspector.h"

namespace dreamweave {

// The controls as inspector buttons; each answers what it did.
std::vector<tools::AdInspectorAction> SaveDebugActions();
// Registers "debug save-info", "debug has-save" and "debug delete-save" for automation scripts.
void RegisterSaveDebugCommands();

}  // namespace dreamweave
