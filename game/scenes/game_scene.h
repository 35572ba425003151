// The game scene "Game", built in code: the managers' objects, their references, and the root whose
// GameManager runs the start-up once everything is wired. Relies on ombrix SceneManager.
#pragma once

namespace dreamweave {

inline constexpr const char* kGameSceneName = "Game";

// Registers the builder under "Game". Call once before the engine starts.
void RegisterGameScene();
// Builds the scene's objects into the current engine (the registered builder).
void BuildGameScene();

}  // namespace dreamweave
