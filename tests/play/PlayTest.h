#pragma once
// What the play tests share: the real scene with stand-ins (see PlayFixture.h) in a folder of
// its own, a harness on it, and the picture's geometry for taps and pinches in canvas units.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "core/UIGameManager.h"
#include "platform/host/DesktopHost.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/VisibilityGroup.h"
#include "play/QXGamePanel.h"
#include "play/QXYouXiImage.h"
#include "play_support/PlayFixture.h"

namespace playtest {

using casebook::PanelName;
using casebook::QXYouXiImage;
using engine::Vec2;

inline constexpr const char* kGame = "Canvas/GamePanel";
inline constexpr const char* kPicture = "Canvas/GamePanel/UI/GameImageMask/GameImage";
inline constexpr const char* kMarker = "Canvas/GamePanel/UI/GameImageMask/GameImage/RedPoint";

class PlayTest : public ::testing::Test {
protected:
    PlayTest() {
        RegisterPlayStandIns();
        dir_ = fs::temp_directory_path() / ("casebook-play-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_));
        WritePlayFixture(dir_);
    }
    ~PlayTest() override {
        game_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A run of the game with the tutorial already seen, unless the store says otherwise.
    gamesupport::GameHarness& Start(Vec2 screen = {640, 1136}, bool tutorialSeen = true) {
        gamesupport::HarnessOptions options;
        options.screen = screen;
        game_.reset();  // one runtime at a time
        game_ = std::make_unique<gamesupport::GameHarness>(dir_, options);
        if (tutorialSeen) game_->Store().SetInt("First", 1);
        game_->Start();
        hostCallsSeen_ = 0;
        return *game_;
    }
    // Start() and the game screen opened, as the start menu opens it.
    gamesupport::GameHarness& StartPlaying(Vec2 screen = {640, 1136}) {
        Start(screen);
        EndIntro();
        Manager().OpenPanel(PanelName::GamePanel);
        game_->Frames(1);
        return *game_;
    }

    gamesupport::GameHarness& Game() { return *game_; }
    casebook::UIGameManager& Manager() { return casebook::UIGameManager::Instance(); }
    QXYouXiImage& Picture() { return *game_->Get<QXYouXiImage>(kPicture); }
    engine::Object& Marker() { return *game_->Find(kMarker); }
    engine::RectTransform& PictureRect() { return game_->Find(kPicture)->Rect(); }
    float Scale() { return engine::Canvas::MainScale(game_->Rt().GetScene()); }
    bool Active(const std::string& path) {
        engine::Object* o = game_->Find(path);
        return o && o->ActiveInHierarchy();
    }
    bool Shown(PanelName name) { return Manager().GetPanel<casebook::BasePanel>(name)->IsShow(); }

    // Where a point of the picture's own frame is on the canvas now (canvas units).
    Vec2 CanvasPointOf(Vec2 pictureLocal) { return PictureRect().LocalToWorld().Apply(pictureLocal) / Scale(); }
    void TapCanvas(Vec2 p) { game_->Tap(p.x, p.y); }
    void TapPicture(Vec2 pictureLocal) { TapCanvas(CanvasPointOf(pictureLocal)); }
    // The current question's answer point, in the picture's frame.
    Vec2 Answer() {
        const auto& s = *Manager().currentSection;
        return {static_cast<float>(s.answer_x), static_cast<float>(s.answer_y)};
    }
    void Submit() { game_->Click(std::string(kGame) + "/UI/AnswerBtn"); }
    // The host calls made since the last call of this, by method name.
    std::vector<std::string> NewHostCalls() {
        std::vector<std::string> out;
        const auto& calls = game_->Rt().GetHost().Calls();
        for (std::size_t i = hostCallsSeen_; i < calls.size(); ++i) out.push_back(calls[i].method);
        hostCallsSeen_ = calls.size();
        return out;
    }
    // Watches the desktop host's rewarded video to its end and closes it: the reward follows.
    void WatchVideo() {
        game_->Wait(engine::DesktopHost::kVideoSeconds + 0.05f);
        game_->Click("HostOverlay/RewardVideo/CloseBtn");
    }
    // Puts the cursor on a question as the lists do.
    void GoTo(int json, int stage, int section) {
        Manager().SetCurrentJsonId(json, casebook::CursorMove::Browse);
        Manager().SetCurrentStageId(stage, casebook::CursorMove::Browse);
        Manager().SetCurrentSectionId(section, casebook::CursorMove::Browse);
    }
    std::string TextAt(const std::string& path) { return game_->Get<engine::Text>(path)->GetText(); }
    // Back to the picture after a verdict, the way the player goes: the verdict screen's close
    // button (which takes the rectangle ad away again), then the screen it led to closed.
    void DismissVerdict() {
        if (Shown(PanelName::RigthtPanel)) {
            game_->Click("Canvas/RigthtPanel/CloseBtn");
            Manager().ClosePanel(PanelName::SolvePanel);
        } else if (Shown(PanelName::NotPanel)) {
            game_->Click("Canvas/NotPanel/CloseBtn");
            Manager().ClosePanel(PanelName::WrongPanel);
        }
    }

    // A raw touch change in canvas units; it takes effect in the next frame.
    void Touch(const std::string& change, int finger, Vec2 p) {
        game_->Run("touch " + change + " " + std::to_string(finger) + " " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    void Frame() { game_->Frames(1); }
    // Two fingers down around the picture's centre, spread apart by `from` pixels, then moved
    // to each spread in turn, one frame each (the first move only measures).
    void Pinch(float from, std::initializer_list<float> spreads, bool lift = true) {
        const Vec2 c = CanvasPointOf({0, 0});
        const float s = Scale();
        Touch("down", 1, c - Vec2{from / s / 2, 0});
        Touch("down", 2, c + Vec2{from / s / 2, 0});
        Frame();
        for (float d : spreads) {
            Touch("move", 1, c - Vec2{d / s / 2, 0});
            Touch("move", 2, c + Vec2{d / s / 2, 0});
            Frame();
        }
        if (lift) {
            Touch("up", 1, c);
            Touch("up", 2, c);
            Frame();
        }
    }
    void ZoomTo(float zoom) {
        // A first move that only measures, then one that spreads by the zoom wanted.
        Pinch(200, {200, 200 + (zoom - PictureRect().localScale.x) * 100});
    }
    // One finger down at a canvas point, moved by the steps (canvas units), lifted.
    void Drag(Vec2 from, std::initializer_list<Vec2> steps) {
        Touch("down", 0, from);
        Frame();
        Vec2 at = from;
        for (Vec2 step : steps) {
            at = at + step;
            Touch("move", 0, at);
            Frame();
        }
        Touch("up", 0, at);
        Frame();
    }

private:
    static inline int counter_ = 0;
    std::size_t hostCallsSeen_ = 0;
    fs::path dir_;
    std::unique_ptr<gamesupport::GameHarness> game_;
};

}  // namespace playtest
