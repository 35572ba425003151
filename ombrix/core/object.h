// The base of everything the engine owns (game objects and components): a name and a life token, so
// that a non-owning Ref can tell whether its target still exists.
#pragma once
#include <memory>
#include <string>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class OMBRIX_API Object {
 public:
  explicit Object(std::string name = {}) : name_(std::move(name)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // Expires when the object is deleted.
  std::weak_ptr<const int> lifeToken() const { return life_; }
  // Destroy was called; the object goes at the end of the frame (or its timer).
  bool isDestroyRequested() const { return destroy_requested_; }

 private:
  friend class Engine;
  std::string name_;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
  bool destroy_requested_ = false;
};

// A non-owning reference that answers null once its target has been deleted.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : target_(target) {  // NOLINT: implicit on purpose, like a pointer
    if (target) token_ = target->lifeToken();
  }
  T* get() const { return token_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const int> token_;
};

}  // namespace ombrix
