// A list of listeners invoked in the order added (the UI's click, value-changed and end-edit events).
// Listeners may add or remove listeners while it runs; those changes apply from the next invocation.
#pragma once
#include <functional>
#include <vector>

namespace ombrix {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& listener : copy)
      if (listener) listener(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace ombrix
