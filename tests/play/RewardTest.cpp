// The reward dialogs: a rewarded video refills 50 stamina (credited as the gain label ends
// its rise) or 50 brain points.
#include "PlayTest.h"

#include "play/ADRet.h"

namespace {

using namespace playtest;
using casebook::ADRet;

// Follows a reward from the button that offers it, through the desktop host's video, to the
// counter, the store and the labels. WatchVideo must come after the click that asks for the video,
// since it waits for the video to end and closes its overlay. Stamina then needs another second
// before it is credited, while brain points are there at once.
constexpr const char* kTi = "Canvas/TiDialog";
constexpr const char* kNao = "Canvas/NaoDialog";
constexpr const char* kJia = "Canvas/GamePanel/UI/GainLayer/Jia";

class RewardTest : public PlayTest {
protected:
    void SetStamina(int tili) {
        Manager().tili = tili;
        Game().Store().SetInt("tili", tili);
    }
    // Scans the run's whole call list and leaves the position kept by NewHostCalls alone.
    int VideosAskedFor() {
        int n = 0;
        for (const auto& call : Game().Rt().GetHost().Calls()) n += call.method == "VRewardVideo";
        return n;
    }
};

TEST_F(RewardTest, AtTheCapTheStaminaButtonOnlyBoasts) {
    StartPlaying();
    // The cap is reached at exactly 990; the next test starts at 989, where a video is still
    // offered.
    SetStamina(990);
    Game().Click(std::string(kGame) + "/UI/StaminaBtn");
    ASSERT_TRUE(Active(kTi));
    Game().Click(std::string(kTi) + "/WatchBtn");
    EXPECT_EQ(TextAt(std::string(kTi) + "/Panel/Body"), "哇，体力爆表啦这么厉害，快来官方群炫耀炫耀");
    EXPECT_TRUE(Active(kTi)) << "the dialog stays";
    EXPECT_EQ(VideosAskedFor(), 0);
}

TEST_F(RewardTest, StaminaIsCreditedASecondAfterTheRewardAndShownEverywhere) {
    StartPlaying();
    SetStamina(989);  // below the cap: a video, and the counter may pass it
    Game().Click(std::string(kGame) + "/UI/StaminaBtn");
    EXPECT_EQ(TextAt(std::string(kTi) + "/Panel/TiText"), "989") << "the dialog opens on the current stamina";
    Game().Click(std::string(kTi) + "/WatchBtn");
    EXPECT_FALSE(Active(kTi));
    EXPECT_EQ(VideosAskedFor(), 1);

    WatchVideo();
    EXPECT_TRUE(Active(kJia));
    auto* label = Game().Get<engine::Text>(kJia);
    // The credit falls one second after the reward: 0.9 s is still before it, and the further 0.15
    // s passes it, taking 989 to 1039.
    Game().Wait(0.9f);
    EXPECT_EQ(Manager().tili, 989) << "not before the label has risen";
    EXPECT_GT(Game().Find(kJia)->Rect().LocalPosition().y, 510) << "rising";
    EXPECT_LT(label->color.a, 0.2f) << "fading";
    Game().Wait(0.15f);
    EXPECT_EQ(Manager().tili, 1039);
    EXPECT_EQ(Game().Store().GetInt("tili"), 1039);
    EXPECT_EQ(TextAt(std::string(kTi) + "/Panel/TiText"), "1039");
    EXPECT_EQ(TextAt(std::string(kGame) + "/UI/Tili"), "1039") << "the game screen's counter follows at once";
    EXPECT_FALSE(Active(kJia));
    // Hidden, it goes back to where it starts from.
    Game().Wait(1.05f);
    EXPECT_NEAR(Game().Find(kJia)->Rect().LocalPosition().y, ADRet::kLabelRestY, 1e-3);
    EXPECT_NEAR(label->color.a, 1, 1e-3);
    EXPECT_NEAR(label->color.r, ADRet::kLabelColor.r, 1e-3);
}

TEST_F(RewardTest, BrainPointsHaveNoCap) {
    StartPlaying();
    Manager().naozi = 5000;
    Manager().OpenPanel(PanelName::HintPanel);
    Game().Click("Canvas/HintPanel/bg/HintBg/ShowTextBG/WitsBtn");
    ASSERT_TRUE(Active(kNao));
    EXPECT_EQ(TextAt(std::string(kNao) + "/Panel/NaoText"), "5000");
    Game().Click(std::string(kNao) + "/WatchBtn");
    EXPECT_FALSE(Active(kNao));
    WatchVideo();
    // No wait is needed here, unlike for stamina, which is credited only when its label has risen.
    EXPECT_EQ(Manager().naozi, 5050);
    EXPECT_EQ(Game().Store().GetInt("naozi"), 5050);
    EXPECT_EQ(TextAt(std::string(kNao) + "/Panel/NaoText"), "5050");
}

TEST_F(RewardTest, TheOutOfStaminaNoticesRewardLetsThePlacedMarkerBeJudged) {
    StartPlaying();
    SetStamina(0);
    // 120 units off the answer, so the judgement at the end is a miss and its charge can be seen.
    TapPicture(Answer() + Vec2{0, 120});
    Submit();
    ASSERT_TRUE(Active(std::string(kGame) + "/UI/TiliTip"));
    Game().Click(std::string(kGame) + "/UI/TiliTip/RewardBtn");
    EXPECT_FALSE(Active(std::string(kGame) + "/UI/TiliTip")) << "the notice goes with its video button, as the stamina dialog does";
    WatchVideo();
    // Until the label has risen the stamina is still 0, and a submission would only meet the
    // notice again.
    Game().Wait(1.05f);
    EXPECT_EQ(Manager().tili, 50);
    // Submitted without a new tap: the marker placed before the video is the one judged, and the
    // miss takes 50 to 45.
    Submit();
    Game().Wait(1.05f);
    EXPECT_TRUE(Shown(PanelName::NotPanel));
    EXPECT_EQ(Manager().tili, 45);
}

}  // namespace
