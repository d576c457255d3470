// The case and stage choice screen: its counter, the case entries' open rule, the back
// button, and what touches on the scrolling list do.
#include "screens/ScreensTest.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollView.h"

namespace screenstest {
namespace {

using nlohmann::json;

// Drives the choice screen of a running game by object path and checks labels, buttons and shown
// panels against the content and progress in force. Order matters: UseContent lays down the cases,
// EditConfig changes their configuration, SaveProgress sets how far the player is, and StartAtMenu
// loads it all, so a later change needs another StartAtMenu. OpenChoice then goes from the menu to
// the screen. Progress triples read case, stage, question: first the cursor, then the highest
// point reached.
class ChoiceScreenTest : public ScreensTest {
protected:
    // Changes the fixture's stage configuration.
    void EditConfig(const std::function<void(json&)>& edit) {
        const auto file = Fixture().Dir() / "Resources/Json/StageNum/StageConfig.json";
        // The reading stream is a temporary, closed at the end of this statement, before the same
        // file is truncated and written below.
        json config = json::parse(std::ifstream(file));
        edit(config);
        std::ofstream(file, std::ios::trunc) << config.dump(2);
    }
    std::string Counter() { return TextOf(std::string(kChoice) + "/RigthtNum/RightNumText"); }
    std::string Entry(int c) { return std::string(kCases) + "/Stage" + std::to_string(c); }
};

// Three cases of four stages with four questions give 3 x 4 x 4 = 48; counting the added row as
// well would give 64.
TEST_F(ChoiceScreenTest, CountsFourQuestionsPerConfiguredStageAndWhatTheProgressHasSolved) {
    UseContent({4, 4, 4});
    // A row past stageNum is not a configured case.
    EditConfig([](json& c) { c["stage"].push_back({{"stageId", 4}, {"CnStagePath", "x"}, {"EnStagePath", "x"}, {"sectionNum", 4}}); });
    StartAtMenu();
    EXPECT_EQ(Counter(), "0/48");
    EXPECT_EQ(Manager().GetPanel<casebook::BasePanel>(PanelName::ChoiceLevelPanel)->IsShow(), false);

    // Question 3 of stage 2 is reached but not solved, so the count is 4 + 2 = 6, not 7.
    SaveProgress({1, 2, 3}, {1, 2, 3});
    StartAtMenu();
    EXPECT_EQ(Counter(), "6/48") << "stage 1 and two questions of stage 2";
    // The solution screen's first-time solve, by name as it reaches the choice screen.
    Manager().CallPanel(PanelName::ChoiceLevelPanel, "AddRigthNum");
    EXPECT_EQ(Counter(), "7/48");
}

TEST_F(ChoiceScreenTest, StagesPastTheConfiguredNumberAreNotCounted) {
    UseContent({5, 4});
    // sectionNum is a number of stages: the content holds five for case 1, the configuration
    // admits four. The total is (4 + 4) x 4 = 32, and the solved count stops at 4 x 4 = 16, where
    // the fifth stage would make it 20.
    EditConfig([](json& c) { c["stage"][0]["sectionNum"] = 4; });
    SaveProgress({2, 1, 1}, {2, 1, 1});  // all of case 1, its fifth stage included, solved
    StartAtMenu();
    EXPECT_EQ(Counter(), "16/32");
}

TEST_F(ChoiceScreenTest, CasesTwoAndThreeAreOpenAndProgressNeverOpensCaseFour) {
    UseContent({4, 4, 4, 4, 4});
    for (const int maxCase : {1, 4}) {
        SCOPED_TRACE("highest case " + std::to_string(maxCase));
        SaveProgress({maxCase, 1, 1}, {maxCase, 1, 1});
        StartAtMenu();
        OpenChoice();
        for (int c = 1; c <= 5; ++c) {
            const bool open = c <= 3;
            EXPECT_EQ(Active(Entry(c) + "/StageTitle/bg"), !open) << "case " << c;
            EXPECT_EQ(ButtonOf(Entry(c) + "/StageTitle").interactable, open) << "case " << c;
            EXPECT_EQ(ButtonOf(Entry(c) + "/ContinueBtn").interactable, open) << "case " << c;
            // Cases 4 and 5 have no title picture: theirs stays empty.
            EXPECT_EQ(SpriteOf(Entry(c) + "/StageTitle"), c <= 3 ? "Texture/stage/title_" + std::to_string(c - 1) : "");
            EXPECT_EQ(Obj(Entry(c) + "/StageTitle").GetComponent<engine::Image>()->Enabled(), c <= 3);
        }
        // The slots follow their own stages, in a locked entry too.
        EXPECT_EQ(ButtonOf(Entry(4) + "/Section1").interactable, maxCase == 4);
        EXPECT_EQ(ButtonOf(Entry(4) + "/Section2").interactable, false);
    }
}

TEST_F(ChoiceScreenTest, BackGoesToTheMenuOrFromAStagesQuestionsToTheCasesAndHidesTheBannerEachTime) {
    StartAtMenu();
    const std::string back = std::string(kChoice) + "/BackBtn";
    struct Case {
        const char* what;
        std::function<void()> before;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"no list", [] {}, {"StartGamePanel"}},
        {"the section list", [&] { Click(Entry(1) + "/ContinueBtn"); }, {"StartGamePanel"}},
        {"the question list", [&] { Click(Entry(1) + "/Section1"); }, {"ChoiceLevelPanel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenChoice();
        c.before();
        // Counted after the row's own clicks, so the difference of one belongs to the back press
        // alone.
        const int hidden = HostCalls("CloseBanner600_90");
        Click(back);
        EXPECT_EQ(Game().Shown(), c.shown);
        EXPECT_TRUE(Active(std::string(kChoice) + "/Stage Scroll View")) << "the case list is back";
        EXPECT_EQ(HostCalls("CloseBanner600_90"), hidden + 1);
        // Only the question row still shows the choice screen here; a second press brings it to
        // the menu, where OpenChoice begins.
        if (Shown(PanelName::ChoiceLevelPanel)) Click(back);
    }
}

TEST_F(ChoiceScreenTest, EachShowingKeepsOneActionPerTap) {
    StartAtMenu();
    for (int i = 0; i < 3; ++i) {
        OpenChoice();
        Click(std::string(kChoice) + "/BackBtn");
    }
    // The fourth showing: listeners added each time without dropping the old ones would count 4
    // here, and one tap would act four times.
    OpenChoice();
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(ButtonOf(Entry(1) + "/Section" + std::to_string(slot)).onClick.ListenerCount(), 1u) << slot;
    EXPECT_EQ(ButtonOf(Entry(1) + "/ContinueBtn").onClick.ListenerCount(), 1u);
    EXPECT_EQ(ButtonOf(Entry(1) + "/StageTitle").onClick.ListenerCount(), 1u);
}

TEST_F(ChoiceScreenTest, AFingerScrollsTheCasesAndADragIsNeverATapOnAnEntry) {
    StartAtMenu();
    OpenChoice();
    auto& list = *Game().Get<engine::ScrollView>(std::string(kChoice) + "/Stage Scroll View");
    ASSERT_GT(list.MaxScroll(), 0.f) << "three cases do not fit";
    // World bounds are divided by the canvas scale to get the units that the touch commands and
    // Tap take.
    const float scale = engine::Canvas::MainScale(Game().Rt().GetScene());
    const engine::Bounds b = Obj(Entry(1) + "/ContinueBtn").Rect().WorldBounds();
    const float x = (b.x + b.w / 2) / scale, y = (b.y + b.h / 2) / scale;
    auto touch = [&](const char* phase, float ty) { Game().Run("touch " + std::string(phase) + " 0 " + std::to_string(x) + " " + std::to_string(ty)); };
    touch("down", y);
    Game().Frames(1);
    for (int step = 1; step <= 6; ++step) {
        touch("move", y + step * 40.f);
        Game().Frames(1);
    }
    Game().Frames(1);  // held still: nothing to glide on
    // Let go where the last move ended. The list moved along, so the finger is still over the
    // button it pressed, and only the drag keeps this release from being a tap.
    touch("up", y + 240);
    Game().Frames(1);
    EXPECT_NEAR(list.ScrollPosition(), 240, 1) << "the list followed the finger";
    EXPECT_FALSE(Shown(PanelName::SectionPanel)) << "the drag opened nothing";

    list.SetScrollPosition(0);
    Game().Frames(1);
    Game().Tap(x, y);
    EXPECT_TRUE(Shown(PanelName::SectionPanel)) << "a tap on the same place does";
}

}  // namespace
}  // namespace screenstest
