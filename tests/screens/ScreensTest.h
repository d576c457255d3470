#pragma once
// What the tests of the navigation screens share: the real main scene on the build's assets
// or on content of the test's own, an audio backend that says what would be heard, the
// progress as the store holds it, and the paths of the screens' controls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BasePanel.h"
#include "core/UIGameManager.h"
#include "game_support/GameTestSupport.h"
#include "platform/services/Audio.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace screenstest {

using casebook::PanelName;
using gamesupport::GameHarness;

inline constexpr const char* kMenu = "Canvas/StartGamePanel/bg";
inline constexpr const char* kChoice = "Canvas/ChoiceLevelPanel";
inline constexpr const char* kCases = "Canvas/ChoiceLevelPanel/Stage Scroll View/Viewport/Content";
inline constexpr const char* kSections = "Canvas/SectionPanel/bg/Section Scroll View/Viewport/Content";
inline constexpr const char* kQuestions = "Canvas/ShowSectionQuestionPanel/Question Scroll View/Viewport/Content";
inline constexpr const char* kSettings = "Canvas/ConfigPanel/bg/IsConfigBG";
inline constexpr const char* kLog = "Canvas/LogPanel";
inline constexpr const char* kGameUi = "Canvas/GamePanel/UI";

// Every voice the game started, with the volume it is at now.
class RecordingAudio : public engine::AudioBackend {
public:
    struct Voice {
        std::string clip;
        bool loop = false;
        float volume = 0;
        bool playing = true;
    };
    int Play(const engine::AudioClip& clip, bool loop, float volume) override;
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;

    // How loud the clip is heard now: its loudest voice that plays, 0 when none does.
    float Heard(const std::string& clip) const;
    int Started(const std::string& clip) const;

    std::vector<Voice> voices;
};

struct Progress {
    int json = 1, stage = 1, section = 1;
};

// The build's assets in a folder of the test's: the resources linked, the scenes copied, and
// the cases either the build's or WriteContent's (one entry per case with that many stages).
void WriteGame(const ptest::TempAssets& assets, const std::vector<int>* stagesPerCase);

class ScreensTest : public ::testing::Test {
protected:
    // The build's own assets unless the test wrote content of its own first.
    void UseContent(const std::vector<int>& stagesPerCase);
    // The build's game with one screen's file left out of the main scene.
    void UseSceneWithout(const std::string& screen);
    const ptest::TempAssets& Fixture() { return fixture_; }
    // What the store holds before the game starts: the cursor and the highest progress.
    void SaveProgress(Progress cursor, Progress max);

    // Loads the scene without running a frame; the tutorial counts as seen.
    GameHarness& Load(gamesupport::HarnessOptions options = {});
    // Load() and the first frame.
    GameHarness& Start(gamesupport::HarnessOptions options = {});
    // Start() and the intro played to its end: the start menu is shown.
    GameHarness& StartAtMenu(gamesupport::HarnessOptions options = {});

    GameHarness& Game() { return *game_; }
    casebook::UIGameManager& Manager() { return casebook::UIGameManager::Instance(); }
    RecordingAudio& Audio() { return *audio_; }
    bool Shown(PanelName name) { return Manager().GetPanel<casebook::BasePanel>(name)->IsShow(); }
    bool Active(const std::string& path);
    engine::Object& Obj(const std::string& path);
    std::string TextOf(const std::string& path);
    std::string SpriteOf(const std::string& path);
    engine::Button& ButtonOf(const std::string& path);
    void Click(const std::string& path) { game_->Click(path); }
    // The host calls of this run with that method.
    int HostCalls(const std::string& method);

    // From the start menu into the game screen at the cursor, with nothing over it.
    void ContinueIntoGame();
    // From the start menu through the game screen to the choice screen, as a player goes.
    void OpenChoice();

private:
    std::function<void(engine::KeyValueStore&)> pending_;
    ptest::TempAssets fixture_;
    bool ownContent_ = false;
    gamesupport::GameHarness* Make(gamesupport::HarnessOptions options);
    std::unique_ptr<GameHarness> game_;
    RecordingAudio* audio_ = nullptr;
};

}  // namespace screenstest
