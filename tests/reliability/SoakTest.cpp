// A long seeded run of random input against the real scene: taps anywhere, drags, pinches,
// back presses, clicks on whatever button is visible, and waits long enough for videos to
// pay out. After every frame the game must be sound: nothing in the log but the registry's
// own missing-screen errors, the cursor on a question the content has, and the counters moved
// only by the game's own steps (a miss charges 5 stamina as the verdict screen opens; a
// reward adds 50, and never more rewards than the host paid out), each change stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/GameDataManager.h"
#include "game_support/GameTestSupport.h"
#include "platform/host/DesktopHost.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/VisibilityGroup.h"

namespace {

using casebook::PanelName;
using casebook::UIGameManager;
using engine::Vec2;
using gamesupport::GameHarness;

constexpr int kFrames = 20000;
constexpr float kWidth = 640, kHeight = 1136;
constexpr float kFrame = 1.f / 60;

// Whether a person could see the object: active, and in no group that is hidden.
bool Visible(const engine::Object& o) {
    if (!o.ActiveInHierarchy()) return false;
    for (const engine::Object* p = &o; p; p = p->Parent())
        if (const auto* g = p->GetComponent<engine::VisibilityGroup>(); g && g->alpha <= 0) return false;
    return true;
}

void CollectButtons(engine::Object& o, std::vector<engine::Object*>& out) {
    if (!o.ActiveInHierarchy()) return;
    if (o.GetComponent<engine::Button>() && Visible(o)) out.push_back(&o);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) CollectButtons(*o.Child(i), out);
}

class Monkey {
public:
    Monkey(GameHarness& game, std::uint32_t seed) : game_(game), random_(seed) {}

    // Runs random actions until kFrames frames have passed; stops at the first unsound frame.
    void Run() {
        Observe(/*restart=*/true);
        while (frames_ < kFrames && !::testing::Test::HasFailure()) Act();
    }

    int Frames() const { return frames_; }
    int MissingScreens() const { return missingScreens_; }
    int Restarts() const { return restarts_; }
    int Misses() const { return misses_; }
    int Rewards() const { return credited_; }
    int Paid() const { return paid_; }
    int Advanced() const { return advanced_; }

private:
    engine::Runtime& Rt() { return game_.Rt(); }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    Vec2 ToScreen(Vec2 canvas) { return canvas * engine::Canvas::MainScale(Rt().GetScene()); }
    Vec2 AnyPoint() { return {Uniform(0, kWidth), Uniform(0, kHeight)}; }
    void Note(std::string what) {
        actions_.push_back(std::move(what));
        if (actions_.size() > 12) actions_.erase(actions_.begin());
    }

    void Act() {
        const int roll = Pick(100);
        auto* host = dynamic_cast<engine::DesktopHost*>(&Rt().GetHost());
        // Now and then a player sits a video out, so that rewards are paid.
        if (host && host->VideoPlaying() && host->VideoSecondsLeft() > 0 && roll < 40)
            return Pause(static_cast<int>(std::ceil(host->VideoSecondsLeft() * 60)) + Pick(30));
        if (roll < 42) ClickButton();
        else if (roll < 66) Tap(AnyPoint());
        else if (roll < 76) Drag();
        else if (roll < 84) Pinch();
        else if (roll < 87) Back();
        else Pause(roll < 97 ? 1 + Pick(90) : 300 + Pick(120));
    }

    void ClickButton() {
        std::vector<engine::Object*> buttons;
        for (engine::Object* root : Rt().GetScene().Roots()) CollectButtons(*root, buttons);
        if (buttons.empty()) return Pause(1);
        engine::Object* b = buttons[Pick(static_cast<int>(buttons.size()))];
        Note("click " + b->Path());
        // Through the hit test at the button's centre, as the automation's click does, but by
        // the object itself: entries copied from one template share their names.
        Rt().Layout();
        const engine::Bounds r = b->Rect().WorldBounds();
        Rt().GetEvents().Click({r.x + r.w / 2, r.y + r.h / 2}, Rt().GetScene());
        Step();
    }

    void Tap(Vec2 p) {
        std::ostringstream what;
        what << "tap " << p.x << " " << p.y;
        Note(what.str());
        Rt().GetInput().TouchDown(0, ToScreen(p));
        Step();
        Rt().GetInput().TouchUp(0, ToScreen(p));
        Step();
    }

    void Drag() {
        Vec2 p = AnyPoint();
        const Vec2 to = AnyPoint();
        const int steps = 2 + Pick(20);
        Note("drag over " + std::to_string(steps) + " frames");
        Rt().GetInput().TouchDown(0, ToScreen(p));
        Step();
        for (int i = 1; i <= steps; ++i) {
            Rt().GetInput().TouchMove(0, ToScreen(p + (to - p) * (static_cast<float>(i) / steps)));
            Step();
        }
        Rt().GetInput().TouchUp(0, ToScreen(to));
        Step();
    }

    // Two fingers about a centre, apart or together, and lifted in either order.
    void Pinch() {
        const Vec2 c = AnyPoint();
        const float from = Uniform(10, 300), to = Uniform(10, 300), angle = Uniform(0, 3.14159f);
        const Vec2 dir{std::cos(angle), std::sin(angle)};
        const int steps = 2 + Pick(20);
        Note("pinch over " + std::to_string(steps) + " frames");
        Rt().GetInput().TouchDown(1, ToScreen(c + dir * from));
        if (Pick(2)) Step();
        Rt().GetInput().TouchDown(2, ToScreen(c - dir * from));
        Step();
        for (int i = 1; i <= steps; ++i) {
            const float d = from + (to - from) * (static_cast<float>(i) / steps);
            Rt().GetInput().TouchMove(1, ToScreen(c + dir * d));
            Rt().GetInput().TouchMove(2, ToScreen(c - dir * d));
            Step();
        }
        const int first = 1 + Pick(2);
        Rt().GetInput().TouchUp(first, ToScreen(c));
        Step();
        Rt().GetInput().TouchUp(3 - first, ToScreen(c));
        Step();
    }

    void Back() {
        Note("key back");
        Rt().GetInput().PressKey(engine::Key::Back);
        Step();
    }

    void Pause(int frames) {
        Note("wait " + std::to_string(frames) + " frames");
        for (int i = 0; i < frames && !::testing::Test::HasFailure(); ++i) Step();
    }

    void Step() {
        if (frames_ >= kFrames || ::testing::Test::HasFailure()) return;
        Rt().Frame(kFrame);
        ++frames_;
        Observe();
        // A back press on the start menu ends the app; the player starts it again.
        if (Rt().GetSystem().QuitRequested()) {
            Note("restart");
            ++restarts_;
            game_.Restart();
            logWritten_ = 0;  // the new run's log starts empty
            Observe(/*restart=*/true);
        }
    }

    std::string Context() const {
        std::string out = "after frame " + std::to_string(frames_) + "; the last actions:";
        for (const auto& a : actions_) out += "\n  " + a;
        return out;
    }

    void Observe(bool restart = false) {
        // Closing the video after its countdown pays out: the close came since the last frame.
        auto* host = dynamic_cast<engine::DesktopHost*>(&Rt().GetHost());
        if (host && videoDue_ && !host->VideoPlaying()) ++paid_;
        videoDue_ = host && host->VideoPlaying() && host->VideoSecondsLeft() <= 0;
        UIGameManager* now = UIGameManager::TryInstance();
        if (!restart && now != manager_) {
            // A scene loaded at the end of this frame (the language switch): its start steps,
            // which read the progress back, run in the next one.
            manager_ = now;
            reloaded_ = true;
            return;
        }
        manager_ = now;
        restart = restart || std::exchange(reloaded_, false);
        UIGameManager& m = *now;
        engine::KeyValueStore& store = Rt().GetStore();
        // The record is bounded (old chatter goes first), so the new lines are the last ones.
        const auto& lines = engine::Log::Lines();
        const std::size_t written = engine::Log::Dropped() + lines.size();
        for (std::size_t i = lines.size() - std::min(written - logWritten_, lines.size()); i < lines.size(); ++i) {
            const auto& line = lines[i];
            if (line.level != engine::LogLevel::Error) continue;
            const bool missingScreen = line.text.rfind("面板", 0) == 0 && line.text.find("不存在") != std::string::npos;
            EXPECT_TRUE(missingScreen) << line.text << "\n" << Context();
            missingScreens_ += missingScreen ? 1 : 0;
        }
        logWritten_ = written;

        const auto& cases = casebook::GameDataManager::Instance().jsonDataList;
        const int json = m.CurrentJsonId(), stage = m.CurrentStageId(), section = m.CurrentSectionId();
        ASSERT_GE(json, 1) << Context();
        ASSERT_LE(json, static_cast<int>(cases.size())) << Context();
        ASSERT_GE(stage, 1) << Context();
        ASSERT_LE(stage, static_cast<int>(cases[json - 1].stage.size())) << Context();
        ASSERT_GE(section, 1) << Context();
        ASSERT_LE(section, static_cast<int>(cases[json - 1].stage[stage - 1].section.size())) << Context();
        if (!first_ && std::make_tuple(json, stage, section) > lastCursor_) ++advanced_;
        lastCursor_ = {json, stage, section};

        if (!first_ && !restart) {
            const int tili = m.tili - tili_, naozi = m.naozi - naozi_;
            // A miss and a stamina credit may land in one frame (each comes 1 s after its cause).
            const bool miss = tili == -5 || tili == 45, credit = tili == 50 || tili == 45;
            EXPECT_TRUE(tili == 0 || miss || credit) << "stamina " << tili_ << " -> " << m.tili << "\n" << Context();
            EXPECT_TRUE(naozi == 0 || naozi == 50) << "brain points " << naozi_ << " -> " << m.naozi << "\n" << Context();
            if (miss) {
                ++misses_;
                EXPECT_TRUE(m.GetPanel<casebook::BasePanel>(PanelName::NotPanel)->IsShow())
                    << "stamina charged without the verdict of a miss\n" << Context();
            }
            credited_ += (credit ? 1 : 0) + (naozi == 50 ? 1 : 0);
            EXPECT_LE(credited_, paid_) << "a reward without a video paid out\n" << Context();
        } else if (!first_) {
            EXPECT_EQ(m.tili, tili_) << "stamina changed across a restart or reload\n" << Context();
            EXPECT_EQ(m.naozi, naozi_) << "brain points changed across a restart or reload\n" << Context();
        }
        EXPECT_EQ(store.GetInt("tili"), m.tili) << "stamina not stored\n" << Context();
        EXPECT_EQ(store.GetInt("naozi"), m.naozi) << "brain points not stored\n" << Context();
        tili_ = m.tili;
        naozi_ = m.naozi;
        first_ = false;
    }

    GameHarness& game_;
    std::mt19937 random_;
    int frames_ = 0;
    std::size_t logWritten_ = 0;
    bool first_ = true;
    UIGameManager* manager_ = nullptr;
    bool reloaded_ = false;
    bool videoDue_ = false;
    int tili_ = 0, naozi_ = 0;
    std::tuple<int, int, int> lastCursor_{0, 0, 0};
    int restarts_ = 0, misses_ = 0, credited_ = 0, paid_ = 0, advanced_ = 0, missingScreens_ = 0;
    std::vector<std::string> actions_;
};

struct Run {
    std::uint32_t seed;
    // Stamina and progress at the start; a fresh install when not set. Little stamina at the
    // last question of the game reaches the out-of-stamina lock and the end of the content.
    bool nearTheEnd = false;
};

void PrintTo(const Run& r, std::ostream* out) { *out << r.seed << (r.nearTheEnd ? " near the end" : ""); }

// The last stage of the last case, from the content's own configuration.
void StartNearTheEnd(GameHarness& game) {
    std::ifstream in(gamesupport::RealAssets() / "Resources/Json/StageNum/StageConfig.json");
    const auto config = nlohmann::json::parse(in);
    const int cases = config["stageNum"], stages = config["stage"][cases - 1]["sectionNum"];
    auto& store = game.Store();
    for (const char* key : {"pd", "First"}) store.SetInt(key, 1);
    store.SetInt("tili", 10);
    store.SetInt("naozi", 0);
    for (const std::string prefix : {"KIVRAN73", "KIVRAN73max"}) {
        store.SetInt(prefix + "JsonId", cases);
        store.SetInt(prefix + "StageId", stages);
        store.SetInt(prefix + "SectionId", 4);
    }
}

class Soak : public ::testing::TestWithParam<Run> {};

TEST_P(Soak, TwentyThousandFramesOfRandomInputLeaveTheGameSound) {
    gamesupport::HarnessOptions options;
    options.screen = {1080, 2340};
    GameHarness game(gamesupport::RealAssets(), options);
    if (GetParam().nearTheEnd) StartNearTheEnd(game);
    game.Start();
    Monkey monkey(game, GetParam().seed);
    monkey.Run();
    EXPECT_EQ(monkey.Frames(), kFrames);
    // A run that never got into the game would prove little.
    EXPECT_GT(monkey.Misses() + monkey.Advanced() + monkey.Rewards(), 0);
    std::cout << "seed " << ::testing::PrintToString(GetParam()) << ": " << monkey.Misses() << " misses, " << monkey.Advanced()
              << " moves on, " << monkey.Paid() << " videos paid, " << monkey.Rewards() << " rewards, "
              << monkey.Restarts() << " restarts, " << monkey.MissingScreens() << " missing-screen errors"
              << (game.Rt().GetStore().HasKey("Over") ? ", the game finished" : "") << "\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Values(Run{1}, Run{2}, Run{3, true}, Run{4, true}),
                         [](const auto& info) {
                             return "Seed" + std::to_string(info.param.seed) + (info.param.nearTheEnd ? "NearTheEnd" : "");
                         });

}  // namespace
