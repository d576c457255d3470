/*
 * Owns the object trees of the running game and drives their start, update and destroy steps.
 * Roots live in three places, the scene's own list, the kept list and the overlay; path and name
 * lookups and the update pass see them merged by Roots(). Destroy only queues, and FlushDestroyed
 * later detaches and frees. The queues hold Ref handles that are tested for null before use,
 * because a step may remove objects while a pass is running.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/services/Log.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/services/Fault.h"

namespace engine {

Scene::~Scene() { Clear(); }

void Scene::Clear() {
    // Destroy steps still run, so that components can release what they hold.
    UnloadSceneObjects();
    // The list is emptied before any destroy step runs, so a step that asks for the roots no
    // longer sees the objects being taken down.
    auto kept = std::move(kept_);
    kept_.clear();
    for (auto& r : kept) DestroyNow(std::move(r));
    if (overlay_) DestroyNow(std::move(overlay_));
    pendingStart_.clear();
    destroyObjects_.clear();
    destroyComponents_.clear();
}

Object* Scene::AddRoot(std::unique_ptr<Object> root) {
    Object* r = root.get();
    std::vector<std::unique_ptr<Object>> one;
    one.push_back(std::move(root));
    AddRoots(std::move(one));
    return r;
}

void Scene::AddRoots(std::vector<std::unique_ptr<Object>> roots) {
    // Findable first, live second: a root joins the scene (and gets its creation steps) only
    // in the second pass, so that what an earlier creation step does to a later root (switch
    // it off, add to it) is simply there when that root's turn comes.
    std::vector<Ref<Object>> added;
    for (auto& root : roots) {
        root->parent_ = nullptr;
        added.emplace_back(root.get());
        roots_.push_back(std::move(root));
    }
    for (auto& ref : added) {
        Object* r = ref.get();
        // An earlier root's creation step may have destroyed this one. Iterating over handles also
        // keeps the loop valid when such a step adds roots and roots_ reallocates.
        if (!r) continue;
        r->Attach(this);
        if (r->ActiveSelf()) r->Activation(true);
    }
}

void Scene::SetOverlay(std::unique_ptr<Object> overlay) {
    if (overlay_) DestroyNow(std::move(overlay_));
    overlay_ = std::move(overlay);
    if (!overlay_) return;
    // An order of 0 counts as not given, so 0 becomes kOverlaySortOrder while 5 stays 5.
    if (overlay_->SortOrder() == 0) overlay_->SetSortOrder(kOverlaySortOrder);
    overlay_->Attach(this);
    if (overlay_->ActiveSelf()) overlay_->Activation(true);
}

std::vector<Object*> Scene::Roots() const {
    std::vector<Object*> out;
    out.reserve(roots_.size() + kept_.size() + 1);
    for (const auto& r : roots_)
        if (!r->pendingDestroy_) out.push_back(r.get());
    for (const auto& r : kept_)
        if (!r->pendingDestroy_) out.push_back(r.get());
    if (overlay_ && !overlay_->pendingDestroy_) out.push_back(overlay_.get());
    // Stability makes the order of the three blocks above decide ties: own roots A (0) and B (5)
    // with a kept root K (0) come out as A, K, B.
    std::stable_sort(out.begin(), out.end(), [](const Object* a, const Object* b) { return a->SortOrder() < b->SortOrder(); });
    return out;
}

Object* Scene::Find(std::string_view path) const { return FindByPath(Roots(), path); }

namespace {
Object* FindActiveIn(Object* o, std::string_view name) {
    // An inactive object hides its whole subtree, so testing ActiveSelf on the way down is enough.
    if (!o->ActiveSelf() || o->PendingDestroy()) return nullptr;
    if (o->Name() == name) return o;
    for (std::size_t i = 0; i < o->ChildCount(); ++i)
        if (Object* f = FindActiveIn(o->Child(i), name)) return f;
    return nullptr;
}
void Walk(Object& o, const std::function<void(Object&)>& fn) {
    fn(o);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Walk(*o.Child(i), fn);
}
}  // namespace

Object* Scene::FindActiveByName(std::string_view name) const {
    for (Object* r : Roots())
        if (Object* f = FindActiveIn(r, name)) return f;
    return nullptr;
}

void Scene::ForEachObject(const std::function<void(Object&)>& fn) const {
    for (Object* r : Roots()) Walk(*r, fn);
}

void Scene::Destroy(Object* object) {
    if (!object || object->pendingDestroy_) return;
    // The whole subtree is marked at once, but only its top is queued, since the children are
    // freed with it. A later Destroy on a marked child therefore does nothing.
    Walk(*object, [](Object& o) { o.pendingDestroy_ = true; });
    destroyObjects_.emplace_back(object);
}

// A component gets no pending mark, so it can be queued twice and keeps working until the flush;
// by the second entry its handle is null.
void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    destroyComponents_.emplace_back(component);
}

void Scene::KeepAcrossLoads(Object* object) {
    if (!object) return;
    if (object->Parent()) {
        Log::Error("keep across loads: '" + object->Path() + "' is not a root object; only roots are kept (it stays in its scene)");
        return;
    }
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == object) {
            kept_.push_back(std::move(*it));
            roots_.erase(it);
            return;
        }
}

bool Scene::IsKeptAcrossLoads(const Object* object) const {
    while (object && object->Parent()) object = object->Parent();
    for (const auto& k : kept_)
        if (k.get() == object) return true;
    return overlay_.get() == object && object;
}

void Scene::QueueStart(Component* c) { pendingStart_.emplace_back(c); }

void Scene::RunStartSteps() {
    // Start steps queued while start steps run (templates copied in a start step) still run
    // in this frame, before any update.
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            // A component that has died counts as order 0 here and is skipped below. The order
            // holds within one batch only: a component queued during this batch runs after it,
            // even with a lower start order.
            const int oa = a ? a->StartOrder() : 0, ob = b ? b->StartOrder() : 0;
            return oa < ob;
        });
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c || c->started_ || c->destroyed_ || c->object_->pendingDestroy_) continue;
            if (!c->IsActiveAndEnabled()) continue;  // queued again when it is switched on
            // Set before the call, so a component queued twice, or again from its own start step,
            // still starts once.
            c->started_ = true;
            RunGuardedLazy([c] { c->Start(); }, [c] { return "start step of " + c->GetObject()->Path(); });
        }
    }
}

void Scene::RunUpdates() {
    // The list is taken before any update runs, so updates may change the tree freely. What an
    // earlier update destroyed or switched off is caught by the checks in the second loop.
    std::vector<Ref<Component>> live;
    for (Object* r : Roots())
        Walk(*r, [&](Object& o) {
            for (const auto& c : o.components_)
                if (c->started_) live.emplace_back(c.get());
        });
    for (auto& ref : live) {
        Component* c = ref.get();
        if (c && c->IsActiveAndEnabled() && !c->object_->pendingDestroy_)
            RunGuardedLazy([c] { c->Update(); }, [c] { return "update of " + c->GetObject()->Path(); });
    }
}

// Hands ownership to the caller, or null if no list holds the object. The parent pointer is left
// as it was, so destroy steps can still build the full path.
std::unique_ptr<Object> Scene::Detach(Object* object) {
    auto take = [&](std::vector<std::unique_ptr<Object>>& list) -> std::unique_ptr<Object> {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == object) {
                auto p = std::move(*it);
                list.erase(it);
                return p;
            }
        return nullptr;
    };
    if (Object* parent = object->Parent()) return take(parent->children_);
    if (auto p = take(roots_)) return p;
    if (auto p = take(kept_)) return p;
    if (overlay_.get() == object) return std::move(overlay_);
    return nullptr;
}

void Scene::TearDown(Component& c) {
    if (c.destroyed_) return;
    c.RunDisable();
    c.StopAllRoutines();
    if (c.awoken_) RunGuardedLazy([&c] { c.OnDestroy(); }, [&c] { return "destroy step of " + c.Describe(); });
    // Set last, so GetComponent still finds the component during its own disable and destroy
    // steps.
    c.destroyed_ = true;
}

void Scene::DestroyNow(std::unique_ptr<Object> object) {
    if (!object) return;
    // All destroy steps of the subtree run, parents before children, before anything is freed, so
    // a step can still reach the other objects in it.
    Walk(*object, [](Object& o) {
        for (const auto& c : o.components_) TearDown(*c);
    });
    object.reset();
}

void Scene::FlushDestroyed() {
    // The queue is moved out first, so a component destroyed from one of these steps waits for the
    // next flush. An object destroyed from one is still handled below, because that queue is taken
    // only after this loop.
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& ref : comps) {
        Component* c = ref.get();
        if (!c || c->destroyed_) continue;
        TearDown(*c);
        auto& list = c->object_->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& ref : objs)
        if (Object* o = ref.get()) DestroyNow(Detach(o));
}

void Scene::UnloadSceneObjects() {
    auto old = std::move(roots_);
    roots_.clear();
    for (auto& r : old) DestroyNow(std::move(r));
    // Drops the entries of components that have just died, while kept objects waiting for their
    // start step stay queued.
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](const Ref<Component>& r) { return !r; }),
                        pendingStart_.end());
}

}  // namespace engine
