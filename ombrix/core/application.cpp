// Application state shared between the host and the game.
#include "ombrix/core/application.h"

#include <map>

#include "ombrix/core/engine.h"
#include "ombrix/core/hash.h"
#include "ombrix/core/input.h"
#include "ombrix/core/log.h"
#include "ombrix/core/time.h"

namespace ombrix {
namespace {
// Holds the process-wide state behind Application's static functions. The run flags and frame
// pacing values are atomic, so other threads may read and set them; the strings and the cover and
// background state have no lock. Covering stops game time and captures input until it is lifted,
// while a background change is passed on to the registered listeners.
struct AppState {
  std::string dataPath = ".";
  std::string deviceId;
  std::atomic<bool> quit{false};
  std::atomic<bool> playing{false};
  std::atomic<int> targetFrameRate{-1};
  std::atomic<int> vSyncCount{1};
  bool covered = false;  // main thread
  float scaleBeforeCover = 1;
  bool background = false;  // main thread, as the listeners
  std::map<int, std::function<void(bool)>> backgroundListeners;
  int nextListenerId = 1;
};
AppState& State() {
  static AppState state;
  return state;
}
}  // namespace

const std::string& Application::persistentDataPath() { return State().dataPath; }
void Application::SetPersistentDataPath(std::string path) { State().dataPath = std::move(path); }
const std::string& Application::deviceUniqueIdentifier() { return State().deviceId; }
void Application::SetDeviceUniqueIdentifier(std::string id) { State().deviceId = std::move(id); }

std::string Application::DeriveDeviceId(std::string_view salt, std::string_view machineId, std::string_view user) {
  // Without a machine id the result is empty, not a hash of salt and user alone.
  if (machineId.empty()) return {};
  std::string material(salt);
  material += machineId;
  // The separator keeps pairs apart: "ab" with "c" and "a" with "bc" would otherwise give the same
  // hash.
  material += ':';
  material += user;
  return Sha256Hex(material);
}

void Application::Quit() { State().quit = true; }
bool Application::isQuitRequested() { return State().quit; }
bool Application::isPlaying() { return State().playing; }
int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
int Application::vSyncCount() { return State().vSyncCount; }
void Application::SetVSyncCount(int count) { State().vSyncCount = count; }
void Application::ResetForEngine() {
  State().quit = false;
  State().playing = false;
  // Written directly, so time scale and input capture are not touched here. The background flag
  // goes through its setter, so listeners hear of a change.
  State().covered = false;
  SetInBackground(false);
}

void Application::SetCovered(bool covered) {
  auto& state = State();
  // A second SetCovered(true) would save the scale of 0 set by the first, and uncovering would
  // then leave the game stopped.
  if (state.covered == covered) return;
  state.covered = covered;
  if (covered) {
    state.scaleBeforeCover = Time::timeScale();
    Time::set_timeScale(0);
  } else {
    // Replaces any time scale set while covered: a game at 2 before the cover returns to 2.
    Time::set_timeScale(state.scaleBeforeCover);
  }
  Input::SetCaptured(covered);
}

bool Application::isCovered() { return State().covered; }

void Application::SetInBackground(bool background) {
  auto& state = State();
  if (state.background == background) return;
  state.background = background;
  Log::Info(background ? "Application: in the background" : "Application: back in the foreground");
  // Listeners added or removed meanwhile: the ones still registered when their turn comes run.
  std::vector<int> ids;
  // The ids are copied because a listener that erases entries could invalidate an iterator over
  // the map.
  for (const auto& [id, listener] : state.backgroundListeners) ids.push_back(id);
  for (int id : ids)
    if (auto found = state.backgroundListeners.find(id); found != state.backgroundListeners.end()) {
      // A copy, so that a listener removing itself does not destroy the function while it runs.
      const auto listener = found->second;
      InvokeGuarded([&] { listener(background); });
    }
}

bool Application::isInBackground() { return State().background; }

int Application::AddBackgroundListener(std::function<void(bool background)> listener) {
  // Ids count up from 1 and are not reused, so a stale id cannot remove a later listener.
  const int id = State().nextListenerId++;
  State().backgroundListeners.emplace(id, std::move(listener));
  return id;
}

void Application::RemoveBackgroundListener(int id) { State().backgroundListeners.erase(id); }
void Application::SetPlaying(bool playing) { State().playing = playing; }

}  // namespace ombrix
