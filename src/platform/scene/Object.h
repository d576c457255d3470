#pragma once
// A named node of the scene tree: an active flag, a rect transform, ordered children and
// components. Parents own their children; the scene owns the roots.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"
#include "platform/base/Ref.h"

namespace engine {

class Scene;

class Object : public Lifetime {
public:
    explicit Object(std::string name);
    ~Object() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    RectTransform& Rect() { return rect_; }
    const RectTransform& Rect() const { return rect_; }

    Object* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    Object* Child(std::size_t i) const { return children_[i].get(); }
    int SiblingIndex() const;
    // Moves this object under a new parent as its last child. keepWorld keeps its world
    // placement (position, rotation and scale are recomputed); otherwise its local values
    // are kept and now count relative to the new parent.
    void SetParent(Object* parent, bool keepWorld);
    Object* AddChild(std::unique_ptr<Object> child);  // appends, keeping local values

    // Slash-separated path of child names below this object; the first match wins at each
    // level, inactive children included, objects marked for destruction passed by. An empty
    // path is this object.
    Object* Find(std::string_view path) const;
    Object* FindChild(std::string_view name) const;  // one level of Find
    // The same for game code that cannot go on without the object: a path that leads
    // nowhere raises a Fault naming this object and the path, which ends the handler with a
    // log line. FindOrFail<T> also needs a component T (enabled or not) on the object found.
    Object& FindOrFail(std::string_view path) const;
    template <class T>
    T& FindOrFail(std::string_view path) const;
    std::string Path() const;  // from the scene root, e.g. "Canvas/GamePanel/UI"

    // Where a root object draws and takes touches among the scene's roots: higher is on top;
    // with equal orders the scene's own roots come first, then the kept ones. The host's
    // overlay draws at Scene::kOverlaySortOrder. Only roots use it.
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren() const;  // this object first, then depth-first
    // A component added in code gets its registered type (start order, methods) as one read
    // from a file does. Adding a kind of which an object holds at most one (a visibility
    // group) where there is one already returns the one there.
    template <class T>
    T* AddComponent();
    Component* AddComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    Scene* GetScene() const { return scene_; }
    bool PendingDestroy() const { return pendingDestroy_; }

private:
    friend class Scene;
    friend class Component;
    void Attach(Scene* scene);                // called when the subtree joins a live scene
    void Activation(bool nowActive);          // propagate a change of activeInHierarchy
    void ComponentActivation(Component& c, bool nowActive);
    [[noreturn]] void FailNoComponent(std::string_view path, std::type_index type) const;

    std::string name_;
    bool active_ = true;
    bool pendingDestroy_ = false;
    int sortOrder_ = 0;
    RectTransform rect_{this};
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// A path whose first segment names one of the roots (the first of that name), the rest a
// path below it, as scene paths are written.
Object* FindByPath(const std::vector<Object*>& roots, std::string_view path);

template <class T>
T* Object::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
}

template <class T>
T* Object::GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
        if (T* t = ch->GetComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T>
T* Object::AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
}

template <class T>
T& Object::FindOrFail(std::string_view path) const {
    Object& o = FindOrFail(path);
    if (T* t = o.GetComponent<T>()) return *t;
    FailNoComponent(path, typeid(T));
}

template <class T>
T* Component::GetComponent() const {
    return object_ ? object_->GetComponent<T>() : nullptr;
}

template <class T>
T& Component::FindOrFail(std::string_view path) const {
    Object& o = FindOrFail(path);
    if (T* t = o.GetComponent<T>()) return *t;
    object_->FailNoComponent(path, typeid(T));
}

}  // namespace engine
