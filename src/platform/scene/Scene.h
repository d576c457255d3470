#pragma once
// The live scene: its root objects, the objects kept across scene loads, and the bookkeeping
// of the frame steps that belong to objects (start steps, updates, end-of-frame destruction).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/SceneServices.h"

namespace engine {

class Scene {
public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const SceneServices& Services() const { return services_; }
    void SetServices(const SceneServices& services) { services_ = services; }

    // Adds a root object; its components get their creation step now if it is active.
    Object* AddRoot(std::unique_ptr<Object> root);
    // Adds the roots of a file; their creation steps run once all of them are in the scene,
    // so that a creation step finds every object of the file.
    void AddRoots(std::vector<std::unique_ptr<Object>> roots);
    // Roots in draw order (the last on top): by sort order, and where orders are equal the
    // scene's own roots, then those kept across loads, then the overlay. Roots marked for
    // destruction are left out.
    std::vector<Object*> Roots() const;
    // The host's ad cards: kept across loads, drawn at kOverlaySortOrder unless it was given
    // another sort order, so above the scene's roots and the kept ones by default.
    static constexpr int kOverlaySortOrder = 1000;
    void SetOverlay(std::unique_ptr<Object> overlay);
    Object* Overlay() const { return overlay_.get(); }

    // Path from the scene root: the first segment names a root object.
    Object* Find(std::string_view path) const;
    // The first active object with this name, anywhere in the tree (host messages use it).
    Object* FindActiveByName(std::string_view name) const;
    void ForEachObject(const std::function<void(Object&)>& fn) const;

    // Destruction takes effect at the end of the frame.
    void Destroy(Object* object);
    void Destroy(Component* component);
    // Keeps a root object when another scene loads. Anything else is refused with a log line
    // naming it: keeping the root above it would keep a whole interface by accident.
    void KeepAcrossLoads(Object* object);
    bool IsKeptAcrossLoads(const Object* object) const;

    // Frame steps, called by the runtime in its fixed order.
    void RunStartSteps();
    void RunUpdates();
    void FlushDestroyed();
    // Destroys every root that is not kept across loads, now, with their destroy steps.
    void UnloadSceneObjects();
    // Destroys everything, the kept objects and the overlay too.
    void Clear();

    void QueueStart(Component* c);
    std::size_t PendingStartCount() const { return pendingStart_.size(); }

    // A component that changes what is shown on its own, frame by frame (a list gliding
    // after a swipe), asks for the next frame in each of its updates; without such asks,
    // timers, routines or tweens, the windowed game sleeps until the next input.
    void RequestFrame() { frameRequested_ = true; }
    bool FrameRequested() const { return frameRequested_; }
    void ClearFrameRequest() { frameRequested_ = false; }

private:
    void DestroyNow(std::unique_ptr<Object> object);
    // A component's last steps: disabled if it was live, its routines stopped, its destroy
    // step if it was ever woken.
    static void TearDown(Component& c);
    std::unique_ptr<Object> Detach(Object* object);

    std::string name_;
    SceneServices services_;
    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<std::unique_ptr<Object>> kept_;
    std::unique_ptr<Object> overlay_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    bool frameRequested_ = false;
};

}  // namespace engine
