// The answer button: the marker's state machine, the hit circle, the verdict's frame, the
// reset of the picture and the stamina it costs.
#include "PlayTest.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Runtime.h"
#include "platform/services/Log.h"

namespace {

using namespace playtest;

// Drives the answer flow with simulated taps and button presses on the running scene, then reads
// back the marker, the button's sprite, the stamina and the verdict panels. A test has to call
// StartPlaying first, because the helpers work on the harness it builds. Taps are given in the
// picture's own frame, mostly as offsets from Answer(). Submit only begins a judgement, so a test
// waits slightly over a second of game time before it looks for RigthtPanel (a hit) or NotPanel (a
// miss).
constexpr const char* kButTip = "Canvas/GamePanel/UI/ButTip";
constexpr const char* kTiliTip = "Canvas/GamePanel/UI/TiliTip";

class AnswerCheckTest : public PlayTest {
protected:
    // A missing sprite gives an empty name, so a comparison fails with a readable message instead
    // of dereferencing null.
    std::string AnswerPicture() {
        auto* image = Game().Get<engine::Image>(std::string(kGame) + "/UI/AnswerBtn");
        return image->sprite ? image->sprite->name : "";
    }
    // Counts whole-line matches among the lines the log holds; a longer line that merely contains
    // the text does not count.
    int LoggedTimes(const std::string& line) {
        const auto& lines = engine::Log::Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const engine::LogLine& l) { return l.text == line; }));
    }
    // Sets the live counter and the stored value together, so that a later check of either one
    // starts from the same number.
    void SetStamina(int tili) {
        Manager().tili = tili;
        Game().Store().SetInt("tili", tili);
    }
};

// Each row of the marker's state machine, from the state it starts in.
TEST_F(AnswerCheckTest, IdleTapPlacesTheMarkerAndIdleSubmitShowsTheTapFirstNoticeForTwoSeconds) {
    StartPlaying();
    EXPECT_EQ(AnswerPicture(), "Texture/play/answer_idle");
    EXPECT_FALSE(Marker().ActiveSelf());

    Submit();
    EXPECT_TRUE(Active(kButTip));
    EXPECT_FALSE(Picture().isClick);
    EXPECT_EQ(LoggedTimes("请先点击图中您觉得可疑的地方"), 1);
    Game().Wait(1.0f);
    Submit();  // each press starts its own timer: the first one hides the notice
    // Now 2.05 s after the first press but only 1.05 s after the second. A notice hidden at this
    // point shows that the second press did not restart the two seconds.
    Game().Wait(1.05f);
    EXPECT_FALSE(Active(kButTip));
    EXPECT_EQ(Shown(PanelName::RigthtPanel) || Shown(PanelName::NotPanel), false);

    TapPicture({10, 20});
    EXPECT_TRUE(Marker().ActiveSelf());
    EXPECT_EQ(Picture().pdBtn, 1);
    EXPECT_EQ(AnswerPicture(), "Texture/play/answer_ready");
    TapPicture({-40, 60});  // placed: a tap moves the one marker
    EXPECT_NEAR(Marker().Rect().LocalPosition().x, -40, 1e-2);
    EXPECT_NEAR(Marker().Rect().LocalPosition().y, 60, 1e-2);
}

TEST_F(AnswerCheckTest, PlacedSubmitJudgesAfterOneSecondWithAPulseAndReturnsToIdle) {
    StartPlaying();
    TapPicture(Answer());
    Submit();
    EXPECT_TRUE(Picture().isClick);
    // The marker is used up at the press itself, not when the verdict falls a second later.
    EXPECT_EQ(Picture().pdBtn, 0);
    EXPECT_EQ(AnswerPicture(), "Texture/play/answer_idle");
    // The pulse: out to 144, in to 114, out to 144, in to 114, a quarter second each; the
    // verdict falls as it ends.
    std::vector<float> turns;
    float last = Marker().Rect().Size().x, direction = 0;
    // Stepping one frame at a time is what makes the turning points visible; a single long wait
    // would show only the final size.
    for (int frame = 0; frame < 63; ++frame) {
        Game().Frames(1);
        const float size = Marker().Rect().Size().x;
        if (size != last) {
            const float d = size > last ? 1.f : -1.f;
            // A change of direction means the previous frame held the extreme, so last is recorded
            // rather than size. Direction starts at 0 so that the first growth is not taken for a
            // turn, and rounding absorbs frames that fall just beside the extreme.
            if (direction != 0 && d != direction) turns.push_back(std::round(last));
            direction = d;
        }
        last = size;
        EXPECT_EQ(Marker().Rect().Size().x, Marker().Rect().Size().y);
    }
    // The closing 114 has no reversal after it, so the loop records only 144, 114, 144 and the
    // last value is added by hand.
    turns.push_back(std::round(last));
    EXPECT_EQ(turns, (std::vector<float>{144, 114, 144, 114}));
    EXPECT_TRUE(Shown(PanelName::RigthtPanel));
    EXPECT_FALSE(Marker().ActiveSelf());
    EXPECT_FALSE(Picture().isClick);
    EXPECT_FALSE(Picture().Judging());
    // Idle again: the next press only asks for a tap.
    DismissVerdict();
    Submit();
    EXPECT_TRUE(Active(kButTip));
}

TEST_F(AnswerCheckTest, TapsDuringTheJudgementOnlyEmptyTheRingAndASecondPressIsIgnored) {
    StartPlaying();
    SetStamina(50);
    // A sure miss, 200 units off. The later taps land on the answer itself, so a hit here would
    // mean that the marker moved during the judgement.
    TapPicture(Answer() + Vec2{200, 0});
    Submit();
    Game().Wait(0.3f);
    const Vec2 judged = Marker().Rect().LocalPosition();
    TapPicture(Answer());
    EXPECT_EQ(Marker().Rect().LocalPosition(), judged);
    EXPECT_EQ(Marker().GetComponent<engine::Image>()->fillAmount, 0);
    EXPECT_EQ(Picture().pdBtn, 0);
    // A second press neither releases the taps nor starts a second judgement.
    Submit();
    EXPECT_FALSE(Active(kButTip));
    EXPECT_TRUE(Picture().isClick);
    TapPicture(Answer());
    Submit();
    Game().Wait(1.0f);
    EXPECT_TRUE(Shown(PanelName::NotPanel)) << "the marker submitted first is the one judged";
    EXPECT_FALSE(Shown(PanelName::RigthtPanel));
    EXPECT_EQ(Manager().tili, 45) << "charged once";
    // Long enough for a second judgement to finish, had a later press started one; the stamina
    // would then be 40.
    Game().Wait(1.5f);
    EXPECT_EQ(Manager().tili, 45);
}

TEST_F(AnswerCheckTest, WithoutStaminaTheMarkerStaysAndThePictureTakesTapsAgain) {
    // A miss can push stamina below zero, so the refusal has to cover negative values as well as
    // exactly 0.
    for (int tili : {0, -2}) {
        StartPlaying();
        SetStamina(tili);
        TapPicture({30, 30});
        Submit();
        EXPECT_TRUE(Active(kTiliTip)) << tili;
        EXPECT_FALSE(Picture().isClick) << "the picture is not locked";
        EXPECT_EQ(Picture().pdBtn, 1) << "the marker is not used up";
        EXPECT_EQ(AnswerPicture(), "Texture/play/answer_ready");
        // Outlasts the one-second judgement, so a delayed charge or verdict would have shown by
        // now.
        Game().Wait(1.5f);
        EXPECT_EQ(Manager().tili, tili) << "no charge";
        EXPECT_EQ(Game().Store().GetInt("tili"), tili);
        EXPECT_FALSE(Shown(PanelName::NotPanel) || Shown(PanelName::RigthtPanel)) << "no verdict";
        Game().Click(std::string(kTiliTip) + "/CloseBtn");
        EXPECT_FALSE(Active(kTiliTip));

        // Refilled, the same marker can be submitted at once, or moved first.
        SetStamina(50);
        TapPicture(Answer());
        Submit();
        Game().Wait(1.05f);
        EXPECT_TRUE(Shown(PanelName::RigthtPanel)) << tili;
    }
}

// The limit is a circle and excludes its edge: (35, 35) is about 49.5 away and hits, while (-30,
// 40) is exactly 50 away and misses, although a square of half-side 50 would take it.
TEST_F(AnswerCheckTest, AHitLiesStrictlyWithinFiftyUnitsOfTheAnswerPoint) {
    struct Case {
        Vec2 offset;
        bool hit;
    } const cases[] = {
        {{0, 0}, true}, {{49.9f, 0}, true}, {{0, -49.9f}, true}, {{35, 35}, true},
        {{50, 0}, false}, {{-30, 40}, false}, {{0, 50.1f}, false}, {{120, -300}, false},
    };
    for (const Case& c : cases) {
        StartPlaying();
        TapPicture(Answer() + c.offset);
        const Vec2 m = Marker().Rect().LocalPosition() - Answer();
        // The nearest cases lie 0.1 from the limit, so the marker must first be shown to sit where
        // the row says, or the verdict would prove nothing.
        ASSERT_NEAR(m.x, c.offset.x, 1e-3);
        ASSERT_NEAR(m.y, c.offset.y, 1e-3);
        Submit();
        Game().Wait(1.05f);
        EXPECT_EQ(Shown(PanelName::RigthtPanel), c.hit) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(Shown(PanelName::NotPanel), !c.hit) << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(AnswerCheckTest, TheVerdictIgnoresZoomAndDragAndLeavesThePictureAtOneTimesCentred) {
    struct Case {
        float zoom;
        Vec2 seenAt;  // where the answer point is dragged to in the viewport
        // Distance counts in picture units, whatever the zoom. At 2.5x the offset (0, 49) is 122.5
        // canvas units from the answer and still hits, while (45, 30) is about 54.1 picture units
        // away and misses.
        Vec2 offset;  // of the tap from the answer point, in the picture's frame
        bool hit;
    } const cases[] = {
        {1, {0, 0}, {20, 20}, true},
        {2, {150, -200}, {30, -30}, true},
        {2.5f, {-250, 200}, {0, 49}, true},
        {2.5f, {150, 100}, {45, 30}, false},
        {2, {-100, 0}, {-70, 0}, false},
    };
    for (const Case& c : cases) {
        StartPlaying({1080, 2340});
        ZoomTo(c.zoom);
        // The furthest the picture may be dragged at this zoom: 300 by 400 at 2x, 450 by 600 at
        // 2.5x.
        const float bx = 300 * (c.zoom - 1), by = 400 * (c.zoom - 1);
        // A picture point p appears at position + p * zoom, so this solves for the position that
        // puts the answer at seenAt. The clamp below keeps it to a place a drag could reach, which
        // may leave the answer elsewhere.
        const Vec2 at = c.seenAt - Answer() * c.zoom;
        PictureRect().SetLocalPosition({std::clamp(at.x, -bx, bx), std::clamp(at.y, -by, by)});
        // Has to come after the zoom and the move, since it converts through the picture's current
        // transform.
        const Vec2 tap = CanvasPointOf(Answer() + c.offset);
        const engine::Bounds view = Game().Find("Canvas/GamePanel/UI/GameImageMask")->Rect().WorldBounds();
        // The bounds are in world units and the tap in canvas units, hence the scale.
        ASSERT_TRUE(view.Contains(tap * Scale())) << "the tap must land on the picture";
        TapCanvas(tap);
        Submit();
        Game().Wait(1.05f);
        EXPECT_EQ(Shown(PanelName::RigthtPanel), c.hit) << c.zoom;
        EXPECT_EQ(Shown(PanelName::NotPanel), !c.hit) << c.zoom;
        EXPECT_EQ(PictureRect().localScale, (engine::Vec3{1, 1, 1})) << c.zoom;
        EXPECT_EQ(PictureRect().LocalPosition(), (Vec2{0, 0})) << c.zoom;
    }
}

TEST_F(AnswerCheckTest, OnlyAMissCostsFiveStaminaWhichIsStoredShownAndMayGoBelowZero) {
    struct Case {
        int before;
        bool hit;
        int after;
    } const cases[] = {{50, true, 50}, {50, false, 45}, {5, false, 0}, {3, false, -2}, {1, true, 1}};
    for (const Case& c : cases) {
        StartPlaying();
        SetStamina(c.before);
        TapPicture(Answer() + (c.hit ? Vec2{} : Vec2{0, 80}));
        Submit();
        // Stops just short of the one-second judgement; the 0.15 s below carries it past the end.
        Game().Wait(0.9f);
        EXPECT_EQ(Manager().tili, c.before) << "charged only when the verdict falls";
        Game().Wait(0.15f);
        EXPECT_EQ(Manager().tili, c.after) << c.before;
        EXPECT_EQ(Game().Store().GetInt("tili"), c.after) << c.before;
        // SetStamina writes no label, so only a miss, whose charge refreshes the counter, is
        // compared with the text.
        if (!c.hit) {
            EXPECT_EQ(Game().Get<engine::Text>(std::string(kGame) + "/UI/Tili")->GetText(), std::to_string(c.after));
        }
    }
    // From 5, a miss leaves 0 and the next submission meets the out-of-stamina notice.
    StartPlaying();
    SetStamina(5);
    TapPicture(Answer() + Vec2{0, 80});
    Submit();
    Game().Wait(1.05f);
    DismissVerdict();
    TapPicture(Answer());
    Submit();
    EXPECT_TRUE(Active(kTiliTip));
}

TEST_F(AnswerCheckTest, HidingTheMarkerWithdrawsItSoThatNothingHiddenIsJudged) {
    StartPlaying();
    // A marker that would miss: if it were still judged after the screen was hidden, NotPanel
    // would appear and 5 stamina would go.
    TapPicture(Answer() + Vec2{0, 200});
    Game().Click(std::string(kGame) + "/UI/BackBtn");
    EXPECT_FALSE(Marker().ActiveSelf());
    EXPECT_EQ(Picture().pdBtn, 0);
    EXPECT_EQ(AnswerPicture(), "Texture/play/answer_idle");
    EXPECT_TRUE(Shown(PanelName::ChoiceLevelPanel));
    EXPECT_FALSE(Shown(PanelName::GamePanel));

    // Back to the game as the question list leads there: the choice screen closes.
    Manager().ClosePanel(PanelName::ChoiceLevelPanel);
    Manager().OpenPanel(PanelName::GamePanel);
    Submit();
    Game().Wait(1.05f);
    EXPECT_TRUE(Active(kButTip)) << "asks for a tap";
    EXPECT_FALSE(Shown(PanelName::NotPanel));
    EXPECT_EQ(Manager().tili, 50);
}

TEST_F(AnswerCheckTest, WithoutTheAnswerButtonATapIsTheAnswerAndTheButtonComesBack) {
    StartPlaying();
    TapPicture(Answer() + Vec2{0, 200});
    // Each call switches between the two ways of answering. Going to direct taps also withdraws
    // the marker just placed, so it cannot be submitted later.
    Picture().ChangeClickWay();
    EXPECT_FALSE(Active(std::string(kGame) + "/UI/AnswerBtn"));
    EXPECT_FALSE(Marker().ActiveSelf());
    EXPECT_EQ(Picture().pdBtn, 0);
    EXPECT_EQ(Picture().useClick1, 0);

    TapPicture(Answer());
    EXPECT_TRUE(Picture().Judging()) << "the tap submits";
    Game().Wait(1.05f);
    EXPECT_TRUE(Shown(PanelName::RigthtPanel));
    DismissVerdict();

    Picture().ChangeClickWay();
    EXPECT_TRUE(Active(std::string(kGame) + "/UI/AnswerBtn"));
    EXPECT_EQ(Picture().useClick1, 1);
    TapPicture(Answer());
    EXPECT_FALSE(Picture().Judging()) << "with the button back a tap only places the marker";
    EXPECT_EQ(Picture().pdBtn, 1);
}

}  // namespace
