#pragma once
// Behaviour attached to an object. The engine calls the steps in a fixed order: Awake when
// the object first becomes active in the scene (its "creation step"), OnEnable/OnDisable as
// it is switched on and off, Start once before its first frame (ordered per class, see
// ComponentRegistry), Update every frame while it is active and enabled, OnDestroy at the
// end of the frame in which it is destroyed. Each of them runs at most once per switch: a
// component is woken once, enabled once per time it is switched on, and started once. An
// object marked for destruction gets no further step but its disable and destroy steps.
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Ref.h"
#include "platform/time/Routines.h"

namespace engine {

class Object;
class RectTransform;
struct ComponentType;
struct SceneServices;

class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override;

    Object* GetObject() const { return object_; }
    RectTransform& Rect() const;
    const std::string& Name() const;  // the object's name
    template <class T>
    T* GetComponent() const;
    // The checked lookups of Object, from this component's object (see Object::FindOrFail).
    Object& FindOrFail(std::string_view path) const;
    template <class T>
    T& FindOrFail(std::string_view path) const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // The engine services of the scene this component's object is in; null outside a scene.
    const SceneServices* Services() const;

    const ComponentType* Type() const { return type_; }
    int StartOrder() const;
    bool Started() const { return started_; }

    // Routines run across frames and belong to this component: they stop when it is
    // destroyed or its object is deactivated. The handle stops one of them alone.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& routine) { routine.Stop(); }
    void StopAllRoutines();
    // A one-shot timer that calls fn after delay seconds of game time; the name is what logs
    // show and what CancelInvoke matches. It dies with the component.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Object;
    friend class Scene;
    friend class ComponentRegistry;
    // The enable and disable steps as the engine runs them: each at most once per switch,
    // guarded, naming the object in the log line of a fault.
    void RunEnable();
    void RunDisable();
    std::string Describe() const;
    std::function<std::string()> Describer() const;

    Object* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // its enable step ran and its disable step has not since
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace engine

// Component::GetComponent and FindOrFail<T> are defined in Object.h, which every user of them
// includes.
