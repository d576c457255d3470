// The start menu: continuing at the cursor, the music switch it shares with the settings,
// the open button and the three outside addresses.
#include "screens/ScreensTest.h"

#include <algorithm>

#include "core/PersonData.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "screens/QXStartGamePanel.h"

namespace screenstest {
namespace {

class StartMenuTest : public ScreensTest {
protected:
    // Both sources are looked up through the manager on each call, so they belong to the game that
    // is running now.
    engine::AudioSource& Music() { return *Manager().audioSource; }
    engine::AudioSource& ClickSound() { return *Manager().btnAudio; }
    // Found by path even while the dialog is hidden, which lets a test read the slider without
    // opening it.
    engine::Slider& Volume() { return *Obj(std::string(kSettings) + "/Slider").GetComponent<engine::Slider>(); }
    std::string MenuPicture() { return SpriteOf(std::string(kMenu) + "/MusicBtn"); }
    std::string SettingsPicture() { return SpriteOf(std::string(kSettings) + "/MusicBtn"); }
};

// The highest progress stays at question 4, so each cursor from 1 to 4 lies within what was
// reached. Every turn builds a new game, because a saved progress takes effect only when the
// harness is made.
TEST_F(StartMenuTest, ContinueOpensTheGameAndTheQuestionAndAtAStagesFirstQuestionItsStartCard) {
    for (int question = 1; question <= 4; ++question) {
        SCOPED_TRACE("question " + std::to_string(question));
        SaveProgress({1, 2, question}, {1, 2, 4});
        StartAtMenu();
        // Taken after the menu is up, so only the click on the start button is counted.
        const int clicks = Audio().Started("Audio/click");
        Click(std::string(kMenu) + "/StartBtn");
        std::vector<std::string> expected = {"GamePanel", "QuestionPanel"};
        // The comparison is ordered, and the card comes last.
        if (question == 1) expected.push_back("StageStrart");
        EXPECT_EQ(Game().Shown(), expected);
        EXPECT_EQ(Audio().Started("Audio/click"), clicks + 1) << "the start button clicks";
    }
}

TEST_F(StartMenuTest, TheMusicSwitchActsOnBothSourcesAndKeepsBothScreensInStep) {
    StartAtMenu();
    ASSERT_EQ(Music().GetObject()->Name(), "UICamera");
    ASSERT_GT(Audio().Heard("Audio/bgm"), 0.f) << "the music plays from the start";
    // Heard tells only the volume, so looping is checked on the voices themselves.
    EXPECT_TRUE(std::any_of(Audio().voices.begin(), Audio().voices.end(),
                            [](const RecordingAudio::Voice& v) { return v.clip == "Audio/bgm" && v.loop && v.playing; }))
        << "as a loop";
    EXPECT_EQ(MenuPicture(), "Texture/top/btn_music_on");
    EXPECT_EQ(SettingsPicture(), "Texture/play/btn_music_on");

    Click(std::string(kMenu) + "/MusicBtn");
    EXPECT_EQ(Music().Volume(), 0.f);
    EXPECT_EQ(ClickSound().Volume(), 0.f);
    EXPECT_EQ(Audio().Heard("Audio/bgm"), 0.f);
    EXPECT_EQ(MenuPicture(), "Texture/top/btn_music_off");
    EXPECT_EQ(SettingsPicture(), "Texture/play/btn_music_off");
    // The dialog has not been opened yet, but its slider and picture already follow the menu's
    // switch.
    EXPECT_EQ(Volume().Value(), 0.f);

    // The same switch from the settings dialog turns both back on.
    Click(std::string(kMenu) + "/ConfigBtn");
    Click(std::string(kSettings) + "/MusicBtn");
    // Switching on sets both sources to full volume.
    EXPECT_EQ(Music().Volume(), 1.f);
    EXPECT_EQ(ClickSound().Volume(), 1.f);
    EXPECT_EQ(Audio().Heard("Audio/bgm"), 1.f);
    EXPECT_EQ(MenuPicture(), "Texture/top/btn_music_on");
    EXPECT_EQ(SettingsPicture(), "Texture/play/btn_music_on");
    EXPECT_EQ(Volume().Value(), 1.f);

    // Only both sources at 0 count as off: music at 0.3 alone is on, and goes off.
    Music().SetVolume(0.3f);
    // With the click sound at 0 and the music at 0.3, a switch that looked only at the click sound
    // would take this for off and turn both up to 1.
    ClickSound().SetVolume(0);
    Click(std::string(kSettings) + "/MusicBtn");
    EXPECT_EQ(Music().Volume(), 0.f);
    EXPECT_EQ(ClickSound().Volume(), 0.f);
    EXPECT_EQ(SettingsPicture(), "Texture/play/btn_music_off");
}

// The switch sets the sound and the menu's own picture before it looks for the settings screen.
// That lookup fails and is logged, so the earlier steps stay done.
TEST_F(StartMenuTest, WithoutTheSettingsScreenTheSwitchChangesTheSoundAndTheMenuThenFails) {
    UseSceneWithout("ConfigPanel");
    StartAtMenu();
    Click(std::string(kMenu) + "/MusicBtn");
    EXPECT_EQ(Music().Volume(), 0.f);
    EXPECT_EQ(ClickSound().Volume(), 0.f);
    EXPECT_EQ(MenuPicture(), "Texture/top/btn_music_off");
    const auto errors = Game().Errors();
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(errors.empty());
    // Searches within the entry, so other text around the message does not matter. It says that
    // the panel ConfigPanel does not exist.
    EXPECT_NE(errors.back().find("面板ConfigPanel不存在"), std::string::npos) << errors.back();
}

TEST_F(StartMenuTest, TheVolumeSliderSetsWhatTheMusicIsHeardAt) {
    StartAtMenu();
    Click(std::string(kMenu) + "/ConfigBtn");
    // A finger a quarter of the way along the groove, then dragged on to the same place.
    const engine::Bounds groove = Obj(std::string(kSettings) + "/Slider").Rect().WorldBounds();
    const float scale = engine::Canvas::MainScale(Game().Rt().GetScene());
    // World bounds include the canvas scale and the touch commands do not, so both coordinates are
    // divided by it. A groove at x 200 and 400 wide, at scale 2, gives (200 + 100) / 2 = 150.
    const float x = (groove.x + groove.w * 0.25f) / scale, y = (groove.y + groove.h / 2) / scale;
    // Goes down 30 to the right of the target, so the slider reaches 0.25 only if it follows the
    // move.
    Game().Run("touch down 0 " + std::to_string(x + 30) + " " + std::to_string(y));
    // A frame after each touch lets press, move and release be handled one by one.
    Game().Frames(1);
    Game().Run("touch move 0 " + std::to_string(x) + " " + std::to_string(y));
    Game().Frames(1);
    Game().Run("touch up 0 " + std::to_string(x) + " " + std::to_string(y));
    Game().Frames(1);
    // A tolerance, since the position passes through float arithmetic and text with six decimals.
    EXPECT_NEAR(Volume().Value(), 0.25f, 1e-3);
    EXPECT_NEAR(Music().Volume(), 0.25f, 1e-3);
    EXPECT_NEAR(Audio().Heard("Audio/bgm"), 0.25f, 1e-3);
    EXPECT_TRUE(Shown(PanelName::ConfigPanel)) << "dragging is not a tap on anything behind";
}

TEST_F(StartMenuTest, TheOpenButtonOpensEveryStageAndQuestionInMemoryOnly) {
    SaveProgress({1, 2, 3}, {1, 2, 3});
    StartAtMenu();
    const auto storedBefore = Game().Store().Entries();
    int solvedBefore = 0;
    for (const auto& json : *Manager().jsonDataList)
        for (const auto& stage : json.stage)
            for (const auto& q : stage.section) solvedBefore += q.isPrefect;
    // The four questions of stage 1 and the first two of stage 2, those before the cursor at
    // question 3.
    ASSERT_EQ(solvedBefore, 6);

    Click(std::string(kMenu) + "/OpenBtn");
    int solvedAfter = 0;
    for (const auto& json : *Manager().jsonDataList)
        for (const auto& stage : json.stage) {
            EXPECT_TRUE(stage.isStageOpen);
            for (const auto& q : stage.section) {
                EXPECT_TRUE(q.isSectionOpen);
                solvedAfter += q.isPrefect;
            }
        }
    // Opening makes questions reachable but must not mark them as solved.
    EXPECT_EQ(solvedAfter, solvedBefore) << "solved marks stay";
    EXPECT_EQ(Manager().maxJsonId, 1) << "the highest case reached is not touched";
    // Compares all entries, so an added key fails as well as a changed value.
    EXPECT_EQ(Game().Store().Entries(), storedBefore) << "nothing is saved";

    // The lists show it the next time they refresh.
    OpenChoice();
    // In these object names Stage counts the cases and Section the stages. Case 3, and stage 4 of
    // case 1 below, both lie beyond the saved case 1, stage 2.
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_TRUE(ButtonOf(std::string(kCases) + "/Stage3/Section" + std::to_string(slot)).interactable) << slot;
    Click(std::string(kCases) + "/Stage1/ContinueBtn");
    Click(std::string(kSections) + "/Section4");
    for (int q = 1; q <= 4; ++q) EXPECT_TRUE(ButtonOf(std::string(kQuestions) + "/Question" + std::to_string(q)).interactable) << q;
}

TEST_F(StartMenuTest, TheReviewPageAndTheMakersPagesOpenOutsideTheGameFromTheirSettings) {
    StartAtMenu();
    auto& menu = *Game().Get<casebook::QXStartGamePanel>("Canvas/StartGamePanel");
    Click(std::string(kMenu) + "/ReviewBtn");
    Click(std::string(kMenu) + "/UtextBtn");
    Click(std::string(kMenu) + "/PtextBtn");
    // In the order of the clicks; the exact comparison also fails if a button opens a page twice.
    const std::vector<std::string> expected = {menu.reviewUrl, menu.utextUrl, menu.ptextUrl};
    EXPECT_EQ(Game().Rt().GetSystem().OpenedUrls(), expected);
    // The comparison above uses the menu's own fields and would also pass if they were empty, so
    // their form is checked too.
    for (const std::string& url : expected) EXPECT_TRUE(url.starts_with("https://")) << url;
    EXPECT_NE(menu.reviewUrl, Manager().storeUrl) << "the review page is a setting of its own";
    // Two buttons sharing one address would also pass the comparison above.
    EXPECT_NE(menu.utextUrl, menu.ptextUrl);
    EXPECT_TRUE(Shown(PanelName::StartGamePanel)) << "the menu stays";
}

}  // namespace
}  // namespace screenstest
