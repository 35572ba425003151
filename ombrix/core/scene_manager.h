// Scenes by name: a builder per name creates the scene's objects. Registration is process-wide, so a
// program registers its scenes once before starting the engine. Main thread.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class OMBRIX_API SceneManager {
 public:
  using Builder = std::function<void()>;
  static void Register(const std::string& name, Builder builder);
  static bool HasScene(const std::string& name);
  static std::vector<std::string> SceneNames();
  // Loads the scene into the current engine (see Engine::LoadScene). False and an error entry when the
  // name is not registered or no engine runs.
  static bool LoadScene(const std::string& name);
  static std::string activeSceneName();

 private:
  friend class Engine;
  static const Builder* Find(const std::string& name);
};

}  // namespace ombrix
