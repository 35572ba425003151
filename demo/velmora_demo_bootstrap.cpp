// The demo's scene registration and its start-up hook, which adds the controller to the demo scene.
// Relies on ombrix SceneManager and StartupHooks.
#include "demo/velmora_demo_bootstrap.h"

#include "demo/velmora_demo_controller.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/scene_manager.h"
#include "tools/inspector/ad_inspector.h"

namespace dreamweave::demo {
namespace {

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool ControllerExists() {
  auto* engine = ombrix::Engine::Current();
  if (!engine) return false;
  for (auto* object : engine->Objects())
    if (!object->isDestroyRequested() && object->GetComponent<VelmoraDemoController>()) return true;
  return false;
}

}  // namespace

void VelmoraDemoBootstrap::Register() {
  // The controller builds the screen; the scene itself holds only the advert inspector (F2).
  ombrix::SceneManager::Register(DemoSceneName, [] { tools::AdInspector::Install(); });
  ombrix::StartupHooks::Register(ombrix::StartupPhase::AfterSceneLoad, "VelmoraDemoBootstrap", EnsureDemo);
}

bool VelmoraDemoBootstrap::IsDemoScene(const std::string& sceneName, const std::string& scenePath) {
  if (sceneName.empty() && scenePath.empty()) return false;  // no valid scene
  if (sceneName == DemoSceneName) return true;
  return !scenePath.empty() && EndsWith(scenePath, std::string("/") + DemoSceneFileName);
}

void VelmoraDemoBootstrap::EnsureDemo() {
  if (!IsDemoScene(ombrix::SceneManager::activeSceneName())) return;
  if (ControllerExists()) return;
  ombrix::GameObject::Create("VelmoraDemo")->AddComponent<VelmoraDemoController>();
}

}  // namespace dreamweave::demo
