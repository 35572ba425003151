// A list of handlers that an advert raises on the main thread. Subscribing and unsubscribing are safe
// from any thread: the list is copied on write and swapped under a short lock, so raising never holds a
// lock while a handler runs and a handler may change subscriptions of the event it is called from.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace velmora {

/// Names one subscription, for removal. 0 is never issued.
using VelmoraEventToken = std::uint64_t;

/// Handlers run in the order they were added, on the thread that raises the event (the main thread for
/// every advert event). A change made while the event is being raised applies from the next raise.
template <class... Args>
class VelmoraEvent final {
 public:
  using Handler = std::function<void(Args...)>;

  VelmoraEvent() = default;
  VelmoraEvent(const VelmoraEvent&) = delete;
  VelmoraEvent& operator=(const VelmoraEvent&) = delete;

  /// Adds a handler; answers its token, or 0 (and adds nothing) for an empty handler.
  VelmoraEventToken Add(Handler handler) {
    if (!handler) return 0;
    std::lock_guard lock(mutex_);
    auto next = handlers_ ? std::make_shared<List>(*handlers_) : std::make_shared<List>();
    VelmoraEventToken token = nextToken_++;
    next->push_back({token, std::move(handler)});
    handlers_ = std::move(next);
    return token;
  }

  /// Removes the handler of `token`; false when it is not subscribed.
  bool Remove(VelmoraEventToken token) {
    std::lock_guard lock(mutex_);
    if (!handlers_) return false;
    auto next = std::make_shared<List>();
    for (const auto& entry : *handlers_)
      if (entry.token != token) next->push_back(entry);
    if (next->size() == handlers_->size()) return false;
    handlers_ = std::move(next);
    return true;
  }

  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return handlers_ ? handlers_->size() : 0;
  }

 private:
  friend class VelmoraAd;
  friend class VelmoraRewardAdBase;
  struct Entry {
    VelmoraEventToken token;
    Handler handler;
  };
  using List = std::vector<Entry>;

  // Calls every handler of the list as it stood when the raise began. A handler's failure propagates.
  void Raise(Args... args) const {
    std::shared_ptr<const List> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = handlers_;
    }
    if (!snapshot) return;
    for (const auto& entry : *snapshot) entry.handler(args...);
  }

  mutable std::mutex mutex_;
  std::shared_ptr<const List> handlers_;
  VelmoraEventToken nextToken_ = 1;
};

}  // namespace velmora
