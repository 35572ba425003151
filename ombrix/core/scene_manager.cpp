// The scene registry.
#include "ombrix/core/scene_manager.h"

#include <map>

#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"

namespace ombrix {
namespace {
// Maps scene names to their builders and passes load requests to the current engine. The map is a
// local static, built on first use, so a registration made during static initialisation still
// finds it ready.
std::map<std::string, SceneManager::Builder>& Registry() {
  static std::map<std::string, SceneManager::Builder> scenes;
  return scenes;
}
}  // namespace

// A name registered again replaces its earlier builder.
void SceneManager::Register(const std::string& name, Builder builder) { Registry()[name] = std::move(builder); }
bool SceneManager::HasScene(const std::string& name) { return Registry().count(name) > 0; }

std::vector<std::string> SceneManager::SceneNames() {
  std::vector<std::string> names;
  for (auto& [name, _] : Registry()) names.push_back(name);
  return names;
}

// Map nodes do not move, so the pointer outlives later insertions of other names; registering the
// same name overwrites the builder it points to.
const SceneManager::Builder* SceneManager::Find(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

bool SceneManager::LoadScene(const std::string& name) {
  Engine* engine = Engine::Current();
  if (!engine) {
    Log::Error("Scene '" + name + "' cannot load: no engine is running");
    return false;
  }
  return engine->LoadScene(name);
}

std::string SceneManager::activeSceneName() {
  Engine* engine = Engine::Current();
  return engine ? engine->activeSceneName() : std::string();
}

}  // namespace ombrix
