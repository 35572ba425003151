// A heartbeat object that logs once per game second and quits on the "Quit" message.
#include "app/host_check_scene.h"

#include "ombrix/core/application.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/core/scene_manager.h"

namespace dreamweave {
namespace {

// Registering the scene hands over a builder that creates one object carrying this component.
// Awake ties the quit message to the application, then Start logs once and launches the routine
// that beats for as long as it is resumed.
class Heartbeat : public ombrix::Component {
 protected:
  void Awake() override {
    RegisterMessage("Quit", [](const std::string&) { ombrix::Application::Quit(); });
  }
  void Start() override {
    ombrix::Log::Info("HostCheck: started");
    StartRoutine(Beat());
  }

 private:
  ombrix::Routine Beat() {
    // The wait comes before the log, so the first line reads 1 s. The number counts finished
    // waits, not measured time.
    for (int second = 1;; ++second) {
      co_await ombrix::WaitForSeconds{1.0};
      ombrix::Log::Info("HostCheck: " + std::to_string(second) + " s, frame " +
                        std::to_string(ombrix::Time::frameCount()));
    }
  }
};

}  // namespace

void RegisterHostCheckScene() {
  ombrix::SceneManager::Register("HostCheck", [] {
    ombrix::GameObject::Create("HostCheck")->AddComponent<Heartbeat>();
  });
}

}  // namespace dreamweave
