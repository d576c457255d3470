#pragma once
// The harness for tests of the game: a runtime as the program builds it (every component
// class registered, the desktop host or none, an in-memory store that survives restarts),
// a scene loaded from the build's real asset folder or a fixture folder, frames, lookups and
// real input through the automation commands.
//
//   GameHarness game(RealAssets());          // or a TempAssets folder, see below
//   game.Start();                            // loads "Main" and runs its first frame
//   game.Click("Canvas/StartGamePanel/bg/StartBtn");
//   EXPECT_EQ(game.Manager().CurrentSectionId(), 1);
//   game.Restart();                          // a new run on the same store
//
// Stand-ins: TestScreen is a screen (BasePanel) for tests that need registered screens
// before the real ones exist; it registers under its `name`, hides itself unless `stayShown`,
// and writes every refresh the core calls on it ("QuestionPanel.ChangeInfo") to Calls().
// StandInScene() writes a main scene of stand-ins in the game's screen order.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BasePanel.h"
#include "core/PanelName.h"
#include "core/UIGameManager.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Runtime.h"
#include "platform/services/System.h"
#include "platform/store/MemoryStore.h"

namespace gamesupport {

namespace fs = std::filesystem;
using ptest::TempAssets;

// A store that writes through to another one, as the phone's store outlives the app; derive
// from it to make a store misbehave (fail a write, count batches).
class ForwardingStore : public engine::KeyValueStore {
public:
    explicit ForwardingStore(engine::KeyValueStore& s) : s_(s) {}
    int32_t GetInt(std::string_view k, int32_t f) override { return s_.GetInt(k, f); }
    void SetInt(std::string_view k, int32_t v) override { s_.SetInt(k, v); }
    std::string GetString(std::string_view k, std::string_view f) override { return s_.GetString(k, f); }
    void SetString(std::string_view k, std::string_view v) override { s_.SetString(k, v); }
    bool HasKey(std::string_view k) override { return s_.HasKey(k); }
    void DeleteKey(std::string_view k) override { s_.DeleteKey(k); }
    void DeleteAll() override { s_.DeleteAll(); }
    void Batch(const std::function<void()>& fn) override { s_.Batch(fn); }
    std::vector<engine::StoreEntry> Entries() override { return s_.Entries(); }

private:
    engine::KeyValueStore& s_;
};

// The asset folder the build assembled (the real scene, content, art and tables).
fs::path RealAssets();

// What every refresh of a stand-in screen wrote, in order; cleared by each harness.
std::vector<std::string>& Calls();

class TestScreen : public casebook::BasePanel {
public:
    casebook::PanelName name = casebook::PanelName::StartImage;
    bool stayShown = false;
    void Start() override;
    void Note(const std::string& what);
    // The refreshes the core calls up the layers, by the names the real screens offer.
    void ChangeInfo() { Note("ChangeInfo"); }
    void ChanegeHintInfo() { Note("ChanegeHintInfo"); }
    void ChangeRightImageAndText() { Note("ChangeRightImageAndText"); }
    void ChangeImage() { Note("ChangeImage"); }
    void ChangeAllText() { Note("ChangeAllText"); }
    void ChangeStageStartImage() { Note("ChangeStageStartImage"); }
};

// Registers the program's classes and the stand-ins, once per test program.
void RegisterForTests();
void RegisterStandIns();

// Runs the program in this process with the stand-ins registered, as `casebook ARGS...`
// would run (a fresh process's state, a real store in --data-dir); returns its exit status
// and, when asked, what it wrote to stderr.
int RunProgram(std::vector<std::string> args, std::string* errors = nullptr);

struct HarnessOptions {
    engine::Vec2 screen{1080, 1920};
    engine::SystemLanguage language = engine::SystemLanguage::English;
    bool host = true;  // the desktop host, as the program runs by default; false: no host
};

class GameHarness {
public:
    explicit GameHarness(fs::path assets, HarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    engine::Runtime& Rt() { return *rt_; }
    // The saved state, kept across Restart().
    engine::MemoryStore& Store() { return *store_; }
    casebook::UIGameManager& Manager() { return casebook::UIGameManager::Instance(); }
    HarnessOptions& Options() { return options_; }

    // From now on (this run and restarts) the runtime's store is the program's own on this
    // file, as `--data-dir` gives it; Store() is then not the runtime's store. Before Load.
    void UseStoreFile(const fs::path& file);

    // Loads the scene (its creation steps run) without running a frame.
    void Load(const std::string& scene = "Main");
    // Loads the scene and runs its first frame: every start step has run.
    void Start(const std::string& scene = "Main");
    // Ends this run as the process would end and starts a new one on the same store: the
    // content list and the log start empty, the runtime is built anew, Start(scene) runs.
    void Restart(const std::string& scene = "Main");

    void Frames(int n);
    void Wait(float seconds);
    // One automation command ("click PATH", "tap X Y", "key back", "host METHOD"...); a
    // failing command fails the test with its message.
    void Run(const std::string& command);
    void Click(const std::string& path) { Run("click " + path); }
    void Tap(float x, float y) { Run("tap " + std::to_string(x) + " " + std::to_string(y)); }

    engine::Object* Find(const std::string& path);
    template <class T>
    T* Get(const std::string& path) {
        engine::Object* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // The automation dump, as `--dump` writes it.
    nlohmann::json Dump();
    // PanelNames of the shown screens, in PanelName order.
    std::vector<std::string> Shown();
    std::vector<std::string> Errors() const;

    // Resets what outlives a scene in one process (the content list, the log, stand-in calls).
    static void ResetProcessState();

private:
    void Build();
    fs::path assets_;
    HarnessOptions options_;
    fs::path storeFile_;
    std::unique_ptr<engine::MemoryStore> store_;
    std::unique_ptr<engine::Runtime> rt_;
};

// ---- fixtures ---------------------------------------------------------------------------

// Content for a fixture folder: one case per entry, each with that many stages of four
// questions. Case c, stage s, question q is named "Q c.s.q" (answer point (c, s*10+q)),
// stage s of case c "Stage c.s"; the Cn files carry a "CN " prefix on every name.
// Returns the configuration text it wrote.
std::string WriteContent(const TempAssets& assets, const std::vector<int>& stagesPerCase);

struct StandInOptions {
    // Screens to leave out (to test a missing registration).
    std::vector<casebook::PanelName> without;
    // Extra JSON for the manager component ("\"Openlevel\": 2").
    std::string managerFields;
};
// A main scene: the manager, "Canvas" with a TestScreen for every registered name in the
// game's order, UICamera with its music, PlayButtonAudio and the title line.
std::string StandInScene(const StandInOptions& options = {});
// The sounds the stand-in scene names and small language tables ("common.close",
// "common.back"), in Resources and StreamingAssets, for a fixture folder.
void WriteStandInResources(const TempAssets& assets);
// All of it at once: content, resources and the stand-in scene as "Main".
void WriteStandInGame(const TempAssets& assets, const std::vector<int>& stagesPerCase, const StandInOptions& options = {});

}  // namespace gamesupport
