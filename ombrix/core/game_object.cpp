// Game object hierarchy, activation and component attachment.
#include "ombrix/core/game_object.h"

#include <algorithm>
#include <stdexcept>

#include "ombrix/core/component.h"
#include "ombrix/core/engine.h"

namespace ombrix {
namespace {
Engine& RequireEngine() {
  Engine* engine = Engine::Current();
  if (!engine) throw std::logic_error("no engine is running");
  return *engine;
}
}  // namespace

GameObject* GameObject::Create(std::string name, GameObject* parent, bool active) {
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  object->active_self_ = active;
  // The engine takes ownership before any parent link is made, so raw points to an object that
  // objects_ already holds.
  GameObject* raw = RequireEngine().AddObject(std::move(object));
  raw->parent_ = parent;
  if (parent) parent->children_.push_back(raw);
  StructureChanged();
  // Set directly rather than through UpdateActiveInHierarchy, because a new object has no
  // components to refresh. With active true under an inactive parent, activeSelf is true and
  // activeInHierarchy false.
  raw->active_in_hierarchy_ = active && (!parent || parent->activeInHierarchy());
  return raw;
}

GameObject* GameObject::Find(std::string_view name) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  for (auto& object : engine->objects_)
    if (object->name() == name && object->activeInHierarchy() && !object->isDestroyRequested()) return object.get();
  return nullptr;
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->game_object_ = this;
  components_.push_back(std::move(component));
  // GetComponent also remembers misses, so a null kept for this type would otherwise hide the new
  // component.
  ForgetLookups();
  StructureChanged();
  // The creation-order number must be set before Refresh, which can run the component's first
  // callbacks.
  if (auto* engine = Engine::Current()) engine->RegisterBehaviour(raw);
  raw->Refresh();
}

void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  UpdateActiveInHierarchy();
}

void GameObject::UpdateActiveInHierarchy() {
  bool now = active_self_ && (!parent_ || parent_->activeInHierarchy());
  // Descendants depend on this object only through its effective state, so an unchanged one ends
  // the walk here.
  if (now == active_in_hierarchy_) return;
  // Stored before the callbacks and the children's turn, since each child reads its parent's flag
  // to work out its own.
  active_in_hierarchy_ = now;
  // Snapshots: a callback may add components or children.
  std::vector<Component*> components;
  for (auto& c : components_) components.push_back(c.get());
  for (auto* c : components) c->Refresh();
  auto children = children_;
  for (auto* child : children) child->UpdateActiveInHierarchy();
}

void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_ || parent == this) return;
  for (auto* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  StructureChanged();
  // The new parent may differ in activity from the old one, so this can enable or disable the
  // whole moved subtree.
  UpdateActiveInHierarchy();
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  // Each pass consumes one path part and takes the first child of that name, without backtracking:
  // if two children are called "a" and only the second has a "b", "a/b" gives null.
  while (!path.empty() && at) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto* child : at->children_)
      if (child->name() == part) {
        next = child;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // at is still this only when the path was empty, which counts as not found.
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

GameObject* GameObject::root() {
  GameObject* at = this;
  while (at->parent_) at = at->parent_;
  return at;
}

bool GameObject::survivesSceneLoad() const {
  const GameObject* at = this;
  while (at->parent_) at = at->parent_;
  // Only the root's mark and the DontSave flags of the root and this object count; objects in
  // between are not consulted.
  return at->dont_destroy_on_load_ || HasFlag(at->hide_flags_, HideFlags::DontSave) ||
         HasFlag(hide_flags_, HideFlags::DontSave);
}

void Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  if (auto* engine = Engine::Current()) engine->RequestDestroy(object, delaySeconds);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object) object->root()->dont_destroy_on_load_ = true;
}

GameObject* Instantiate(const Template& objectTemplate, GameObject* parent) {
  return objectTemplate ? objectTemplate(parent) : nullptr;
}

}  // namespace ombrix
