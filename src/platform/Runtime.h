#pragma once
// The engine's frame loop and the services the game reaches through it. One runtime is
// current at a time (the game's, or a test's). A frame runs in a fixed order: input, host
// messages and completed web requests, start steps, per-frame work, timers, routines, tweens,
// end-of-frame destruction and scene loads, the store's waiting writes, layout, and (when there
// is a target) drawing.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets/Resources.h"
#include "platform/assets/WebRequest.h"
#include "platform/host/HostBridge.h"
#include "platform/ui/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/render/Painter.h"
#include "platform/scene/Scene.h"
#include "platform/services/Analytics.h"
#include "platform/services/Audio.h"
#include "platform/services/Random.h"
#include "platform/services/System.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Routines.h"
#include "platform/time/Timers.h"
#include "platform/time/Tweens.h"

namespace engine {

class Runtime {
public:
    explicit Runtime(std::filesystem::path assetsDir);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    // Services; each has a default fit for tests (in-memory store, no host, silence).
    void SetStore(std::unique_ptr<KeyValueStore> store) { store_ = std::move(store); }
    void SetHost(std::unique_ptr<HostBridge> host);
    void SetAudio(std::unique_ptr<AudioBackend> audio);
    void SetAnalytics(std::unique_ptr<Analytics> a) { analytics_ = std::move(a); }
    void SetFonts(FontMetrics* fonts);

    Scene& GetScene() { return scene_; }
    Clock& GetClock() { return clock_; }
    Timers& GetTimers() { return timers_; }
    Routines& GetRoutines() { return routines_; }
    Tweens& GetTweens() { return tweens_; }
    Input& GetInput() { return input_; }
    EventSystem& GetEvents() { return events_; }
    Resources& GetResources() { return resources_; }
    WebRequests& GetWebRequests() { return webRequests_; }
    KeyValueStore& GetStore() { return *store_; }
    HostBridge& GetHost() { return *host_; }
    AudioBackend& GetAudio() { return *audio_; }
    Analytics& GetAnalytics() { return *analytics_; }
    System& GetSystem() { return system_; }
    Random& GetRandom() { return random_; }
    FontMetrics* GetFonts() { return fonts_; }
    Vec2 ScreenSize() const { return system_.ScreenSize(); }

    // Scene loads by name happen at the end of the current frame ("Main" loads
    // Scenes/Main.scene.json); LoadSceneNow is for start-up. Load errors are LoadErrors.
    void LoadScene(std::string name) { pendingScene_ = std::move(name); }
    void LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const { return scene_.Name(); }

    // Copies a template as the last child of parent (a root when parent is null).
    Object* Instantiate(const Template& t, Object* parent);
    void Destroy(Object* object) { scene_.Destroy(object); }
    void Destroy(Component* component) { scene_.Destroy(component); }
    void KeepAcrossLoads(Object* object) { scene_.KeepAcrossLoads(object); }

    void Frame(float dt);
    // Game time of the next frame that can change anything without input: the current time
    // when the next frame is due anyway (work or a file request is queued, something moves,
    // a routine polls), infinity when only input or a host message can. The windowed loop
    // sleeps until then.
    double NextChange();
    void Draw(Painter& painter);
    // Runs the layout step alone over the whole scene, hidden screens included (dumps and
    // tests read placements without drawing). A frame lays out only what can be seen.
    void Layout();

private:
    // The scene's objects reach the services through their scene; it follows every change.
    void HandServicesToScene();
    static Runtime* current_;
    Resources resources_;
    WebRequests webRequests_{resources_.StreamingAssetsDir()};
    Scene scene_;
    Clock clock_;
    Timers timers_{clock_};
    Routines routines_{clock_};
    Tweens tweens_{clock_};
    Input input_;
    EventSystem events_;
    System system_;
    Random random_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<HostBridge> host_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<Analytics> analytics_;
    FontMetrics* fonts_ = nullptr;
    std::optional<std::string> pendingScene_;
    Runtime* previous_ = nullptr;
};

}  // namespace engine
