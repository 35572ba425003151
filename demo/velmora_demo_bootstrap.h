// Starts the advertising demo: registers the empty scene "VelmoraAdDemo" and, once the app's first scene
// has loaded, creates the demo controller when that scene is the demo. Relies on ombrix start-up hooks.
#pragma once
#include <string>

namespace dreamweave::demo {

class VelmoraDemoBootstrap {
 public:
  static constexpr const char* DemoSceneName = "VelmoraAdDemo";
  static constexpr const char* DemoSceneFileName = "VelmoraAdDemo.ombrix";

  // Registers the scene and the after-load hook. Call once before the engine starts.
  static void Register();
  // Creates "VelmoraDemo" with its controller when the active scene is the demo and has none.
  static void EnsureDemo();
  // The scene name equals the demo's, or its file path ends with "/VelmoraAdDemo.ombrix".
  static bool IsDemoScene(const std::string& sceneName, const std::string& scenePath = {});
};

}  // namespace dreamweave::demo
