// Frame-coherent key presses built from queued host events.
#include "ombrix/core/keyboard.h"

#include <array>
#include <bitset>
#include <mutex>
#include <utility>

#include "ombrix/core/input.h"

namespace ombrix {
namespace {

constexpr std::array<std::pair<std::string_view, KeyCode>, 2> kNames{{{"F2", KeyCode::F2}, {"Escape", KeyCode::Escape}}};
constexpr std::size_t kKeyCount = kNames.size();

struct KeyboardState {
  std::mutex mutex;  // the host may queue from its event thread
  std::bitset<kKeyCount> queued, down;
  std::function<void(KeyCode)> observer;
};

KeyboardState& State() {
  static KeyboardState state;
  return state;
}

std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

}  // namespace

// Captured with the pointer: nothing the app reads reaches it while something modal covers it. The
// debugging tools' keys are the exception, as their panels draw above everything, adverts included.
bool Keyboard::GetKeyDown(KeyCode key) {
  const bool toolKey = key == KeyCode::F2;
  return (toolKey || !Input::isCaptured()) && RawKeyDown(key);
}

bool Keyboard::RawKeyDown(KeyCode key) { return State().down.test(Index(key)); }

void Keyboard::QueueKeyDown(KeyCode key) {
  {
    std::lock_guard lock(State().mutex);
    State().queued.set(Index(key));
  }
  if (State().observer) State().observer(key);
}

void Keyboard::SetQueueObserver(std::function<void(KeyCode)> observer) { State().observer = std::move(observer); }

void Keyboard::BeginFrame() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.down = s.queued;
  s.queued.reset();
}

void Keyboard::Reset() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.queued.reset();
  s.down.reset();
}

std::optional<KeyCode> Keyboard::FromName(std::string_view name) {
  for (const auto& [text, key] : kNames)
    if (text == name) return key;
  return std::nullopt;
}

std::string Keyboard::Names() {
  std::string names;
  for (const auto& entry : kNames) names += (names.empty() ? "" : ", ") + std::string(entry.first);
  return names;
}

}  // namespace ombrix
