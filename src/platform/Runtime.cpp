/*
 * Owns the engine's services, lends them to the scene and advances them all one frame at a time.
 * The scene holds plain pointers to the services, so replacing one means handing the set over
 * again. Frame does the work, and NextChange tells the caller how long it may wait before the next
 * one.
 */
#include "platform/Runtime.h"

#include <algorithm>
#include <stdexcept>

#include "platform/assets/LoadError.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/Fault.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/UiTree.h"

namespace engine {

Runtime* Runtime::current_ = nullptr;

Runtime::Runtime(std::filesystem::path assetsDir)
    : resources_(std::move(assetsDir)),
      store_(std::make_unique<MemoryStore>()),
      host_(std::make_unique<NoHost>()),
      audio_(std::make_unique<SilentAudio>()),
      analytics_(std::make_unique<Analytics>()) {
    // Runtimes nest: the destructor restores the one that was current before, so they must be
    // destroyed in reverse order of creation.
    previous_ = current_;
    current_ = this;
    HandServicesToScene();
    host_->Connect(scene_, clock_);
}

void Runtime::HandServicesToScene() {
    scene_.SetServices({&clock_, &timers_, &routines_, &tweens_, audio_.get(), fonts_, &system_});
}

void Runtime::SetAudio(std::unique_ptr<AudioBackend> audio) {
    audio_ = std::move(audio);
    // The assignment above destroyed the old backend, so the scene's pointer to it must be
    // replaced before anything uses it.
    HandServicesToScene();
}

void Runtime::SetFonts(FontMetrics* fonts) {
    fonts_ = fonts;
    HandServicesToScene();
}

void Runtime::SetHost(std::unique_ptr<HostBridge> host) {
    host_ = std::move(host);
    host_->Connect(scene_, clock_);
}

Runtime::~Runtime() {
    // Components' destroy steps may still reach the runtime; it stays current until then.
    scene_.Clear();
    routines_.Clear();
    current_ = previous_;
}

Runtime& Runtime::Current() {
    if (!current_) throw std::logic_error("no engine runtime is running");
    return *current_;
}

bool Runtime::HasCurrent() { return current_ != nullptr; }

void Runtime::LoadSceneNow(const std::string& name) {
    // Objects kept across loads stay; everything else is replaced.
    SceneLoader::LoadInto(scene_, resources_, name, [&] {
        scene_.UnloadSceneObjects();
        events_.Reset();
    });
}

Object* Runtime::Instantiate(const Template& t, Object* parent) { return SceneLoader::Instantiate(t, parent, scene_, resources_); }

void Runtime::Frame(float dt) {
    // The clock moves first, so that everything below sees this frame's time.
    clock_.Advance(dt);
    scene_.ClearFrameRequest();
    input_.BeginFrame();
    host_->DeliverMessages(scene_);
    webRequests_.Run(clock_.Frame());
    events_.Process(input_, scene_);
    scene_.RunStartSteps();
    scene_.RunUpdates();
    host_->Frame(scene_);
    timers_.Run();
    routines_.Run();
    tweens_.Advance(dt);
    scene_.FlushDestroyed();
    if (pendingScene_) {
        // The request is taken out before loading, so a failed load is not retried each frame, and
        // a scene requested during the load waits for the next frame.
        const std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        RunGuarded("loading scene " + name, [&] { LoadSceneNow(name); });
        host_->Frame(scene_);  // the host's cards follow the new scene's canvas before drawing
    }
    store_->Maintain(clock_.Time());
    LayoutTree(scene_);
}

double Runtime::NextChange() {
    const double now = clock_.Time();
    const bool busy = pendingScene_ || scene_.FrameRequested() || scene_.PendingStartCount() > 0 || input_.HasQueued() ||
                      input_.TouchCount() > 0 || tweens_.Count() > 0 || host_->HasMessages() || webRequests_.Pending() > 0;
    if (busy) return now;
    // With a timer due at 12.5, a routine waking at 11 and nothing from the host, the answer is
    // 11.
    return std::min({timers_.NextDue(), routines_.NextWake(), host_->NextChange(now)});
}

void Runtime::Layout() { LayoutTree(scene_, LayoutScope::All); }

void Runtime::Draw(Painter& painter) { DrawTree(scene_, painter); }

}  // namespace engine
