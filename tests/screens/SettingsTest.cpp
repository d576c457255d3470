// The settings dialog: the language switch that reloads the scene (and what survives it), the
// click mode, share and the advertisement area.
#include "screens/ScreensTest.h"

#include "ads/AdmobInterface.h"
#include "ads/TtadManager.h"
#include "core/GameDataManager.h"
#include "core/GameTitleText.h"
#include "core/LocalizationManager.h"
#include "core/PersonData.h"
#include "play/QXYouXiImage.h"

namespace screenstest {
namespace {

class SettingsTest : public ScreensTest {
protected:
    int CountNamed(const std::string& name) {
        int n = 0;
        // Objects already marked for destruction are still visited, so they are left out of the
        // count.
        Game().Rt().GetScene().ForEachObject([&](engine::Object& o) { n += o.Name() == name && !o.PendingDestroy(); });
        return n;
    }
    void OpenSettingsFromTheGame() { Click(std::string(kGameUi) + "/ConfigBtn"); }
};

// The cursor stands at case 1, stage 2, question 1, and the test follows that position through the
// reload. Whatever is needed from the old scene is taken beforehand: the manager's address only
// for comparison, the stage name as a copy, and the title object because it is expected to
// survive.
TEST_F(SettingsTest, ChineseStoresBothKeysAndReloadsIntoTheIntroWithEverythingInChinese) {
    SaveProgress({1, 2, 1}, {1, 2, 1});
    StartAtMenu();
    ContinueIntoGame();
    const casebook::UIGameManager* before = &Manager();
    const engine::Object* title = casebook::GameTitleText::Instance()->GetObject();
    const std::string englishStage = Manager().GetStage(2, 1).stageName;
    // A move from the lists that was never saved is lost with the old scene.
    Manager().SetCurrentSectionId(3, casebook::CursorMove::Browse);

    OpenSettingsFromTheGame();
    Click(std::string(kSettings) + "/CnBtn");
    Game().Frames(1);  // the new scene's first frame
    auto& store = Game().Store();
    // The two keys differ only in the case of their first letter and hold different forms: the
    // full name, which LocalizationManager shows below, and the short code, which the manager
    // shows.
    EXPECT_EQ(store.GetString(casebook::PersonData::Language), "Chinese");
    EXPECT_EQ(store.GetString(casebook::PersonData::language), "Cn");

    EXPECT_NE(&Manager(), before) << "a new scene";
    EXPECT_EQ(Game().Shown(), (std::vector<std::string>{"StartImage"})) << "the intro plays again";
    Game().Wait(2.0f);
    EXPECT_EQ(Game().Shown(), (std::vector<std::string>{"StartGamePanel"}));
    EXPECT_EQ(TextOf(std::string(kMenu) + "/StartBtn/Text"), "继续调查");
    EXPECT_EQ(casebook::LocalizationManager::GetInstance().language, "Chinese");
    EXPECT_EQ(Manager().language, "Cn");
    // Question 3 was only browsed to, so the new manager starts from the 1 that the store still
    // holds.
    EXPECT_EQ(Manager().CurrentSectionId(), 1) << "the saved progress is restored";
    // The card is not shown at this point, but its texts are already set for the cursor: stage 2
    // of a case below 10 gives \".02\".
    EXPECT_EQ(TextOf("Canvas/StageStrart/ShowText/Title"), "日记.02");
    EXPECT_EQ(TextOf("Canvas/StageStrart/ShowText/Content"), Manager().GetStage(2, 1).stageName);
    EXPECT_NE(Manager().GetStage(2, 1).stageName, englishStage) << "the content is loaded in Chinese";
    // The build has three cases; a second load added to the first would give 6.
    EXPECT_EQ(casebook::GameDataManager::Instance().jsonDataList.size(), 3u) << "loaded once, not appended";

    // What survives the load is still the one of each, and it still works.
    EXPECT_EQ(casebook::GameTitleText::Instance()->GetObject(), title);
    // The reloaded scene must not add a second copy beside an object that lived through the load,
    // nor leave the old manager beside the new one.
    for (const char* name : {"GameTitleText", "AdmobInterface", "TtadManager", "GdtAd", "HostOverlay", "UIGameManager"})
        EXPECT_EQ(CountNamed(name), 1) << name;
    ContinueIntoGame();
    // \"2.1\" is stage 2, question 1, the saved cursor.
    EXPECT_EQ(TextOf("GameTitleText/Strip/TitleText"), "2.1[" + Manager().GetSection(1, 2, 1).sectionName + "]");
    int rewards = 0;
    casebook::AdmobInterface::instance->ShowRewardVideo([&rewards] { ++rewards; });
    // The host answers twice for one request. The first answer uses up the callback, so the second
    // must not pay again.
    Game().Run("host TestBackCall");
    Game().Run("host TestBackCall");
    EXPECT_EQ(rewards, 1) << "the host's reward reaches the bridge in use, once";
    EXPECT_EQ(Game().Rt().GetHost().CallbackObject(), "TtadManager");
}

// The reload does not depend on the language changing: picking the one in use still writes both
// keys and replaces the manager.
TEST_F(SettingsTest, EnglishAgainStillReloadsWithTheIntro) {
    StartAtMenu();
    Click(std::string(kMenu) + "/ConfigBtn");
    const casebook::UIGameManager* before = &Manager();
    Click(std::string(kSettings) + "/EnBtn");
    Game().Frames(1);
    EXPECT_NE(&Manager(), before);
    EXPECT_EQ(Game().Store().GetString(casebook::PersonData::Language), "English");
    EXPECT_EQ(Game().Store().GetString(casebook::PersonData::language), "En");
    EXPECT_EQ(Game().Shown(), (std::vector<std::string>{"StartImage"}));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Game().Errors().empty()) << Game().Errors().front();
}

TEST_F(SettingsTest, TheClickModeHidesTheMarkerAndTheAnswerButtonAndClosesTheDialog) {
    StartAtMenu();
    ContinueIntoGame();
    auto& picture = *Game().Get<casebook::QXYouXiImage>(std::string(kGameUi) + "/GameImageMask/GameImage");
    Game().Tap(320, 520);  // a marker on the picture
    // Fatal, because without a marker on the picture the later check that it is hidden would prove
    // nothing.
    ASSERT_TRUE(picture.redPointTrans->ActiveSelf());
    OpenSettingsFromTheGame();
    Click(std::string(kSettings) + "/ClickWayBtn");
    EXPECT_FALSE(picture.redPointTrans->ActiveSelf());
    EXPECT_FALSE(Active(std::string(kGameUi) + "/AnswerBtn"));
    EXPECT_EQ(picture.useClick1, 0);
    EXPECT_FALSE(Shown(PanelName::ConfigPanel));
}

TEST_F(SettingsTest, ShareCloseAndATapBesideHideTheDialogAndTheAdAreaCanBeClosed) {
    StartAtMenu();
    // Each of these controls hides the dialog, so every turn opens it again and first makes sure
    // that it is shown.
    for (const char* control : {"/ShareBtn", "/CloseBtn"}) {
        Click(std::string(kMenu) + "/ConfigBtn");
        ASSERT_TRUE(Shown(PanelName::ConfigPanel));
        Click(std::string(kSettings) + control);
        EXPECT_FALSE(Shown(PanelName::ConfigPanel)) << control;
    }
    Click(std::string(kMenu) + "/ConfigBtn");
    Game().Tap(320, 700);  // on the dialog, between its controls
    EXPECT_TRUE(Shown(PanelName::ConfigPanel));
    // Same x as the tap before, so only the height decides between staying open and closing.
    Game().Tap(320, 1120);  // beside it
    EXPECT_FALSE(Shown(PanelName::ConfigPanel));

    // The tap beside it closed the dialog, so it is opened once more. Closing the advertisement
    // area must then leave the dialog itself shown.
    Click(std::string(kMenu) + "/ConfigBtn");
    Click("Canvas/ConfigPanel/AdBG/CloseBtn");
    EXPECT_FALSE(Active("Canvas/ConfigPanel/AdBG"));
    EXPECT_TRUE(Shown(PanelName::ConfigPanel));
}

}  // namespace
}  // namespace screenstest
