// Scene objects: a name, an own active flag, a place in the hierarchy (parent and children), a transform,
// its components, hide flags and the mark that lets it survive scene loads. The engine owns every
// object; pointers to them are non-owning (use Ref to check they still exist). Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "ombrix/core/math.h"
#include "ombrix/core/object.h"
#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class Component;

enum class HideFlags : unsigned {
  None = 0,
  HideInHierarchy = 1,
  DontSave = 2,  // not part of any scene: survives scene loads
  HideAndDontSave = 3,
};
constexpr bool HasFlag(HideFlags flags, HideFlags flag) {
  return (static_cast<unsigned>(flags) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

// Placement relative to the parent.
struct Transform {
  Vector3 localPosition;
  Vector3 localScale{1, 1, 1};
  float localRotationZ = 0;  // degrees
};

class OMBRIX_API GameObject final : public Object {
 public:
  // A new object in the engine's current scene, under parent when given.
  static GameObject* Create(std::string name, GameObject* parent = nullptr, bool active = true);
  // The first object by that name, in creation order, that is active in the hierarchy and not being
  // destroyed; null when there is none.
  static GameObject* Find(std::string_view name);

  ~GameObject() override;

  // Adds a component; its Awake and OnEnable run at once when the object is active in the hierarchy,
  // otherwise on first activation.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  // The first component of type T, or null. Drawing and hit testing ask every object for the same few
  // types every frame, so answers (misses included) are kept until the object's components change.
  template <class T>
  T* GetComponent() const {
    const std::type_info* type = &typeid(T);
    for (const auto& known : lookups_)
      if (known.type == type) return static_cast<T*>(known.component);
    T* match = nullptr;
    for (const auto& c : components_)
      if ((match = dynamic_cast<T*>(c.get()))) break;
    if (lookups_.size() >= kMaxLookups) lookups_.clear();
    lookups_.push_back({type, match});
    return match;
  }
  // This object's or a descendant's, depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* own = GetComponent<T>()) return own;
    for (auto* child : children_)
      if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  void SetActive(bool active);
  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }

  GameObject* parent() const { return parent_; }
  // Whether this object is `ancestor` or lies anywhere below it.
  bool IsWithin(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (o == ancestor) return true;
    return false;
  }
  // Moves whenever any object gains or loses a child or a component, or a component is enabled or
  // disabled, so that an answer drawn from the hierarchy's make-up can be kept until then. Main thread.
  static std::uint64_t structureVersion() { return structure_version_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Moves this object under parent (null: to the root), keeping its local transform.
  void SetParent(GameObject* parent);
  // A descendant by "name" or "a/b/c" path, active or not.
  GameObject* FindChild(std::string_view path) const;
  GameObject* root();

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  HideFlags hideFlags() const { return hide_flags_; }
  void set_hideFlags(HideFlags flags) { hide_flags_ = flags; }
  // Marked to survive scene loads (itself or through its root).
  bool survivesSceneLoad() const;

 private:
  friend class Engine;
  friend class Component;
  friend void DontDestroyOnLoad(GameObject* object);
  explicit GameObject(std::string name) : Object(std::move(name)) {}
  void Attach(std::unique_ptr<Component> component);
  void ForgetLookups() { lookups_.clear(); }
  void UpdateActiveInHierarchy();
  static void StructureChanged() { ++structure_version_; }
  static inline std::uint64_t structure_version_ = 1;

  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool dont_destroy_on_load_ = false;
  HideFlags hide_flags_ = HideFlags::None;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
  // GetComponent's answers; cleared whenever components_ changes.
  struct Lookup {
    const std::type_info* type;
    void* component;  // a T* of that type
  };
  static constexpr std::size_t kMaxLookups = 16;
  mutable std::vector<Lookup> lookups_;
};

// Destroys an object (with its children) or a component at the end of the frame, or delaySeconds of
// game time later. Safe to call twice and on null.
OMBRIX_API void Destroy(Object* object, float delaySeconds = 0);
// Marks an object's root to survive scene loads.
OMBRIX_API void DontDestroyOnLoad(GameObject* object);

// A template ("prefab"): builds an object tree under parent and answers its root.
using Template = std::function<GameObject*(GameObject* parent)>;
OMBRIX_API GameObject* Instantiate(const Template& objectTemplate, GameObject* parent = nullptr);

}  // namespace ombrix
