// The correct-answer, incorrect-answer and wrong-answer screens.
#include "PlayTest.h"

#include <set>

#include "platform/Runtime.h"

namespace {

using namespace playtest;
using Calls = std::vector<std::string>;

class VerdictTest : public PlayTest {
protected:
    // Plays the current question: a tap on the answer point or far from it, and the answer button.
    void Answer(bool hit) {
        // The base class's Answer() gives the point, and it has to be named in full because this
        // method hides it. A miss lies 150 units above that point, beyond what counts as near.
        TapPicture(PlayTest::Answer() + (hit ? Vec2{} : Vec2{0, 150}));
        Submit();
        // The verdict opens with a delay after the answer button, so callers can check for it as
        // soon as this returns.
        Game().Wait(1.05f);
    }
    // The wrong-answer screen, reached as a player reaches it.
    void ToWrongScreen() {
        StartPlaying();
        Answer(false);
        Game().Click("Canvas/NotPanel/CloseBtn");
        ASSERT_TRUE(Shown(PanelName::WrongPanel));
    }
};

TEST_F(VerdictTest, BothVerdictScreensPutTheRectangleInTheBannersPlaceWhileTheyAreOpen) {
    struct Case {
        bool hit;
        PanelName verdict;
        const char* close;
        PanelName next;
    } const cases[] = {
        {true, PanelName::RigthtPanel, "Canvas/RigthtPanel/CloseBtn", PanelName::SolvePanel},
        {false, PanelName::NotPanel, "Canvas/NotPanel/CloseBtn", PanelName::WrongPanel},
    };
    for (const Case& c : cases) {
        StartPlaying();
        Game().Wait(1.1f);  // the bridge has prepared the host
        // Drops the calls of the start-up, so that the lists below hold only those of the verdict
        // screen.
        NewHostCalls();
        Answer(c.hit);
        EXPECT_TRUE(Shown(c.verdict));
        // The order matters: the banner is closed before the rectangle is asked for, so the two
        // never share the screen. Closing the verdict goes the same way back, rectangle first and
        // then banner.
        EXPECT_EQ(NewHostCalls(), (Calls{"CloseBanner600_90", "BannerloadExpressAd_600_500_custom"}));
        EXPECT_TRUE(Active("HostOverlay/Rect"));
        Game().Click(c.close);
        EXPECT_EQ(NewHostCalls(), (Calls{"CloseBanner600_500_custom", "BannerloadExpressAd_600_90"}));
        EXPECT_FALSE(Shown(c.verdict));
        EXPECT_TRUE(Shown(c.next));
        EXPECT_FALSE(Active("HostOverlay/Rect"));
    }
}

TEST_F(VerdictTest, EveryShowingOfTheWrongAnswerScreenDrawsOneOfItsFourMessages) {
    ToWrongScreen();
    std::set<std::string> seen;
    // If the four messages are drawn evenly, 40 showings miss one of them with a chance of about 4
    // x 0.75^40, or 4 in 100,000, so the check on all four below fails by chance very rarely.
    for (int i = 0; i < 40; ++i) {
        // The screen is already open and is not closed in between, so opening it again must itself
        // draw a new message.
        Manager().OpenPanel(PanelName::WrongPanel);
        int shown = 0;
        for (int k = 1; k <= 4; ++k) {
            const std::string path = "Canvas/WrongPanel/Text" + std::to_string(k);
            if (Active(path)) {
                ++shown;
                seen.insert(path);
            }
        }
        // Exactly one: the message of the showing before has to be hidden when another is drawn.
        EXPECT_EQ(shown, 1) << "showing " << i;
    }
    EXPECT_EQ(seen.size(), 4u) << "the same draw every time";
}

TEST_F(VerdictTest, TheWrongAnswerScreensWaysOn) {
    ToWrongScreen();
    Game().Click("Canvas/WrongPanel/AgainBtn");
    EXPECT_TRUE(Shown(PanelName::QuestionPanel));
    EXPECT_FALSE(Shown(PanelName::WrongPanel));
    EXPECT_TRUE(Shown(PanelName::GamePanel));

    // The button before has left the wrong-answer screen, so each way on starts by playing a fresh
    // miss.
    ToWrongScreen();
    Game().Click("Canvas/WrongPanel/ListBtn");
    EXPECT_TRUE(Shown(PanelName::ChoiceLevelPanel));
    EXPECT_FALSE(Shown(PanelName::GamePanel));
    EXPECT_FALSE(Shown(PanelName::WrongPanel));

    ToWrongScreen();
    // A hint left open would cover the solution, so the answer button has to close it along with
    // the wrong-answer screen.
    Manager().OpenPanel(PanelName::HintPanel);
    Game().Click("Canvas/WrongPanel/AnswerBtn");
    EXPECT_TRUE(Shown(PanelName::SolvePanel));
    EXPECT_FALSE(Shown(PanelName::WrongPanel));
    EXPECT_FALSE(Shown(PanelName::HintPanel));
    EXPECT_FALSE(Manager().openAnswer);
}

TEST_F(VerdictTest, TheVideoIsReportedWhenAskedForAndItsRewardShowsTheSolutionInTheWrongScreensPlace) {
    ToWrongScreen();
    // Drops the calls made on the way here, so that the click's only call can be checked to be the
    // video request.
    NewHostCalls();
    Game().Click("Canvas/WrongPanel/VideoBtn");
    EXPECT_EQ(NewHostCalls(), (Calls{"VRewardVideo"}));
    const auto& events = Game().Rt().GetAnalytics().Events();
    // back() on an empty list is undefined, so the test stops here if nothing was reported.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, "event");
    // The report is already there before the video is watched: it counts the request, not the
    // reward.
    EXPECT_EQ(events.back().name, "OpenAnswer");
    EXPECT_EQ(events.back().params, (std::map<std::string, std::string>{{"OpenAnswer", "OpenAnswer"}}));
    EXPECT_FALSE(Shown(PanelName::SolvePanel)) << "nothing before the reward";

    // Only now does the reward arrive, and it has to swap the two screens in one go.
    WatchVideo();
    EXPECT_TRUE(Shown(PanelName::SolvePanel));
    EXPECT_FALSE(Shown(PanelName::WrongPanel));
    // Next then leads to the question screen with nothing left over it.
    Game().Click("Canvas/SolvePanel/NextBtn");
    EXPECT_TRUE(Shown(PanelName::QuestionPanel));
    EXPECT_FALSE(Shown(PanelName::WrongPanel));
}

}  // namespace
