/*
 * Keeps the object tree and drives the life cycle of the components on it. A parent owns its
 * children and an object its components, while parent and scene pointers only point back. Changes
 * to the active flag, the parent or the component list lead to Activation or ComponentActivation,
 * which run Awake once, then OnEnable, and queue the start step with the scene; going inactive
 * runs OnDisable and stops routines. These steps can change the tree themselves, so state is
 * updated before a step runs and checked again after it. Path lookups share one walk over child
 * names.
 */
#include "platform/scene/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/base/Path.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/services/Fault.h"
#include "platform/time/Routines.h"
#include "platform/time/Timers.h"

namespace engine {

Object::Object(std::string name) : name_(std::move(name)) {}

Object::~Object() {
    // Children go first so that nothing below outlives its parent's components.
    children_.clear();
    components_.clear();
}

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

// Steps run only when the effective state changes. Switching on a child below an inactive parent
// just stores the flag, as the state is inactive before and after; activating the parent later
// reaches the child through Activation.
void Object::SetActive(bool active) {
    if (active_ == active) return;
    const bool was = ActiveInHierarchy();
    active_ = active;
    const bool now = ActiveInHierarchy();
    if (scene_ && was != now) Activation(now);
}

void Object::Activation(bool nowActive) {
    // The steps run here may add, remove, move or switch off components and children (a
    // creation step that moves its own object elsewhere); the walk goes over what was there
    // when it began, and each one only while its state is still the one being spread.
    std::vector<Ref<Component>> components;
    std::vector<Ref<Object>> children;
    for (const auto& c : components_) components.emplace_back(c.get());
    for (const auto& ch : children_) children.emplace_back(ch.get());
    for (const auto& ref : components) {
        Component* c = ref.get();
        // An earlier step may have destroyed this component, moved the object out of its scene or
        // flipped the active state again, in which case going on would run steps for a state that
        // no longer holds.
        if (c && c->object_ == this && scene_ && ActiveInHierarchy() == nowActive) ComponentActivation(*c, nowActive);
    }
    for (const auto& ref : children) {
        Object* ch = ref.get();
        // A child whose own flag is off is not active in the hierarchy, so activation passes it
        // and its whole subtree by.
        if (ch && ch->scene_ == scene_ && scene_ && ch->ActiveInHierarchy() == nowActive) ch->Activation(nowActive);
    }
}

void Object::ComponentActivation(Component& c, bool nowActive) {
    if (c.destroyed_) return;
    if (nowActive) {
        if (pendingDestroy_) return;
        if (!c.awoken_) {
            // Set before the call, so that an activation triggered from within Awake does not run
            // Awake a second time.
            c.awoken_ = true;
            RunGuardedLazy([&c] { c.Awake(); }, [this] { return "creation step of " + Path(); });
            // Awake may have deactivated or destroyed the object; nothing more then.
            if (!ActiveInHierarchy() || c.destroyed_ || pendingDestroy_) return;
        }
        // Awake runs even for a disabled component. The flag is read only afterwards, so Awake can
        // still decide whether the component gets enabled.
        if (c.enabled_) c.RunEnable();
    } else {
        c.RunDisable();
        // Deactivating the object stops the routines, whereas SetEnabled(false) by itself does
        // not.
        c.StopAllRoutines();
    }
}

// Only sets the scene pointer throughout the subtree and runs no steps; callers follow it with
// Activation where needed.
void Object::Attach(Scene* scene) {
    scene_ = scene;
    for (auto& ch : children_) ch->Attach(scene);
}

int Object::SiblingIndex() const {
    if (!parent_) return 0;
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return -1;
}

Object* Object::AddChild(std::unique_ptr<Object> child) {
    Object* c = child.get();
    c->parent_ = this;
    children_.push_back(std::move(child));
    const bool active = c->ActiveInHierarchy();
    if (scene_) {
        // The scene must be set before Activation, which skips components and children while there
        // is none.
        c->Attach(scene_);
        if (active) c->Activation(true);
    }
    return c;
}

// Moves the object to the end of the new parent's children. Moving between two active parents runs
// neither disable nor enable steps, since only a change of the effective state does.
void Object::SetParent(Object* parent, bool keepWorld) {
    if (parent == parent_) {
        // Still moves to the end, as a re-parent under the same parent does.
        if (parent_) {
            auto& sib = parent_->children_;
            for (auto it = sib.begin(); it != sib.end(); ++it)
                if (it->get() == this) {
                    auto self = std::move(*it);
                    sib.erase(it);
                    sib.push_back(std::move(self));
                    break;
                }
        }
        return;
    }
    if (!parent) throw std::logic_error("'" + name_ + "' needs a parent to move to; roots belong to the scene");
    // The walk begins at the new parent itself, so this also rejects an object as its own parent.
    // A cycle would leave the subtree owning itself and make each walk up the parents endless.
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) throw std::logic_error("cannot move '" + name_ + "' below itself");
    if (!parent_) throw std::logic_error("'" + name_ + "' is a root object; roots are not re-parented");

    // Both values depend on the old ancestors, so they are taken before parent_ changes.
    const bool was = ActiveInHierarchy();
    const Affine world = rect_.LocalToWorld();
    std::unique_ptr<Object> self;
    auto& sib = parent_->children_;
    for (auto it = sib.begin(); it != sib.end(); ++it)
        if (it->get() == this) {
            self = std::move(*it);
            sib.erase(it);
            break;
        }
    parent_ = parent;
    parent->children_.push_back(std::move(self));
    if (keepWorld) {
        // Re-express the old world placement in the new parent's space.
        const Affine local = parent->rect_.WorldToLocal() * world;
        const Vec2 s = local.AxisScale();
        // A negative determinant means the placement is mirrored, and the flip is put on y. With a
        // = -2, b = 0 and axis scales 2 and 1, the scale becomes (2, -1) and the rotation 180
        // degrees, which together again give -2 along x and 1 along y.
        rect_.localScale = {s.x, s.y * (local.Determinant() < 0 ? -1.f : 1.f), rect_.localScale.z};
        rect_.rotation = std::atan2(local.b, local.a) * 180.f / 3.14159265358979f;
        rect_.SetLocalPosition({local.tx, local.ty});
    }
    if (scene_ != parent->scene_) Attach(parent->scene_);
    const bool now = ActiveInHierarchy();
    if (scene_ && was != now) Activation(now);
}

// Children waiting to be destroyed are passed over, so a replacement of the same name is found at
// once. Among equal names the first in order wins.
Object* Object::FindChild(std::string_view name) const {
    for (const auto& ch : children_)
        if (ch->name_ == name && !ch->pendingDestroy_) return ch.get();
    return nullptr;
}

namespace {
// Follows segments from an object as far as they lead; returns how many it followed.
std::size_t Follow(const Object*& cur, const std::vector<std::string_view>& segments, std::size_t from) {
    std::size_t i = from;
    for (; i < segments.size(); ++i) {
        // There is no backtracking: with two children of the same name, only the first is searched
        // for the rest of the path.
        const Object* next = cur->FindChild(segments[i]);
        if (!next) break;
        cur = next;
    }
    return i;
}
}  // namespace

Object* Object::Find(std::string_view path) const {
    const auto segments = PathSegments(path);
    const Object* cur = this;
    // A path without segments yields the object itself.
    return Follow(cur, segments, 0) == segments.size() ? const_cast<Object*>(cur) : nullptr;
}

Object* FindByPath(const std::vector<Object*>& roots, std::string_view path) {
    const auto segments = PathSegments(path);
    if (segments.empty()) return nullptr;
    for (Object* r : roots)
        if (r->Name() == segments[0]) {
            // The root has used up segment 0, so the walk goes on from segment 1. Only the first
            // root of that name is tried.
            const Object* cur = r;
            return Follow(cur, segments, 1) == segments.size() ? const_cast<Object*>(cur) : nullptr;
        }
    return nullptr;
}

Object& Object::FindOrFail(std::string_view path) const {
    const auto segments = PathSegments(path);
    const Object* cur = this;
    const std::size_t reached = Follow(cur, segments, 0);
    if (reached == segments.size()) return const_cast<Object&>(*cur);
    // Name the deepest object that is there, so that a misspelt level stands out.
    std::string message = "'" + Path() + "' has no object at '" + std::string(path) + "'";
    // For "Menu/Titel/Text" with only "Menu" present, reached is 1 and the message adds that
    // "Menu" has no child "Titel". If not even the first level was found, the addition would only
    // repeat the message.
    if (cur != this) message += " ('" + cur->Path() + "' has no child '" + std::string(segments[reached]) + "')";
    throw Fault(message);
}

namespace {
// The registered name of a component class, or its C++ name for one never registered.
std::string ComponentName(std::type_index type) {
    if (const ComponentType* t = ComponentRegistry::Instance().FindByType(type)) return t->name;
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}
}  // namespace

// The path must lead to an existing object, because the result of Find is dereferenced unchecked.
void Object::FailNoComponent(std::string_view path, std::type_index type) const {
    const Object& o = *Find(path);
    throw Fault("'" + o.Path() + "' has no " + ComponentName(type) + " component" +
                (path.empty() ? std::string() : " (looked up from '" + Path() + "' as '" + std::string(path) + "')"));
}

std::string Object::Path() const {
    std::string p = name_;
    for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

// Takes ownership and returns the component now in place. For a type limited to one per object
// that can be the existing one, and the new one is then destroyed on return, so callers must go on
// with the returned pointer.
Component* Object::AddComponent(std::unique_ptr<Component> c) {
    // typeid of a plain reference: through the smart pointer's operator* Clang warns that
    // the call is evaluated.
    const Component& added = *c;
    if (!c->type_) c->type_ = ComponentRegistry::Instance().FindByType(typeid(added));
    if (c->type_ && c->type_->onePerObject)
        for (const auto& existing : components_)
            if (existing->type_ == c->type_ && !existing->destroyed_) return existing.get();
    Component* raw = c.get();
    raw->object_ = this;
    components_.push_back(std::move(c));
    // Comes last because Awake and OnEnable may use the object or look through its components.
    if (scene_ && ActiveInHierarchy()) ComponentActivation(*raw, true);
    return raw;
}

// Component members that need the object or the runtime live here, beside Object.

Component::~Component() = default;

RectTransform& Component::Rect() const { return object_->Rect(); }

const std::string& Component::Name() const { return object_->Name(); }

std::string Component::Describe() const { return object_ ? object_->Path() : std::string("a component without an object"); }

Object& Component::FindOrFail(std::string_view path) const {
    if (!object_) throw Fault("a component without an object has no object at '" + std::string(path) + "'");
    return object_->FindOrFail(path);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->ActiveInHierarchy();
}

// live_ records that OnEnable has run without a matching OnDisable. It is set before the call, so
// a nested enable does nothing and the two steps stay paired.
void Component::RunEnable() {
    if (live_ || destroyed_) return;
    live_ = true;
    RunGuardedLazy([this] { OnEnable(); }, [this] { return "enabling " + Describe(); });
    // A component enabled again after its start step is not queued a second time.
    if (!started_ && object_ && object_->scene_) object_->scene_->QueueStart(this);
}

void Component::RunDisable() {
    if (!live_) return;
    live_ = false;
    RunGuardedLazy([this] { OnDisable(); }, [this] { return "disabling " + Describe(); });
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Outside an active object, or before Awake, only the flag is stored; ComponentActivation
    // reads it when the object becomes active.
    if (!object_ || !object_->scene_ || !object_->ActiveInHierarchy() || !awoken_) return;
    if (enabled) {
        if (!object_->pendingDestroy_) RunEnable();
    } else {
        RunDisable();
    }
}

const SceneServices* Component::Services() const {
    const Scene* scene = object_ ? object_->scene_ : nullptr;
    return scene ? &scene->Services() : nullptr;
}

std::function<std::string()> Component::Describer() const {
    // Holds a Ref instead of this, because the text may be asked for after the component is gone.
    // It is built at that time and so shows the current path.
    return [self = Ref<const Component>(this)] { return self ? self->Describe() : std::string("a destroyed component"); };
}

// Starting a routine or timer outside a running scene throws, while the stop, cancel and query
// methods below quietly do nothing or return false, so they can be called at any stage of the
// component's life.
RoutineHandle Component::StartRoutine(Routine routine) {
    const SceneServices* s = Services();
    if (!s || !s->routines) throw Fault("'" + Describe() + "' is not in a running scene; it cannot start a routine");
    return s->routines->Start(this, std::move(routine), Describer());
}

void Component::StopAllRoutines() {
    if (const SceneServices* s = Services(); s && s->routines) s->routines->StopAll(this);
}

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
    const SceneServices* s = Services();
    if (!s || !s->timers) throw Fault("'" + Describe() + "' is not in a running scene; it cannot set the timer " + name);
    s->timers->Add(this, std::move(name), delay, std::move(fn), Describer());
}

void Component::CancelInvoke(std::string_view name) {
    if (const SceneServices* s = Services(); s && s->timers) s->timers->Cancel(this, name);
}

bool Component::IsInvoking(std::string_view name) const {
    const SceneServices* s = Services();
    return s && s->timers && s->timers->Has(this, name);
}

}  // namespace engine
