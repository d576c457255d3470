// The screen registry, the screen base class and the manager's single instance.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameFault.h"
#include "core/GameTitleText.h"
#include "game_support/GameTestSupport.h"
#include "platform/ui/VisibilityGroup.h"

namespace {

using casebook::GameFault;
using casebook::PanelName;
using casebook::UIGameManager;
using gamesupport::GameHarness;
using gamesupport::TempAssets;
using gamesupport::TestScreen;

// The message a fault carries, or "" when nothing was raised.
template <class F>
std::string FaultOf(F&& fn) {
    // Only GameFault is caught. Any other exception leaves the helper and fails the test, so it
    // cannot pass for a fault with the wrong text.
    try {
        fn();
    } catch (const GameFault& e) {
        return e.what();
    }
    return "";
}

// Looks for a part of a line, so a test need not know what the log puts around the message.
bool Logged(const GameHarness& game, const std::string& part) {
    const auto errors = game.Errors();
    return std::any_of(errors.begin(), errors.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// A scene of the manager and the given screens under "Canvas" (each {"name", "type"...}).
std::string SceneWith(const std::string& canvasChildren) {
    // The children go between the brackets as they are: an empty text gives an empty canvas, and
    // several screens must come already joined by commas.
    return R"({"name": "Main", "objects": [
      {"name": "UIGameManager", "components": [{"type": "UIGameManager"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
           canvasChildren + R"(]}]})";
}

// The object's name and the name it registers under are separate, so two objects can claim the
// same screen. The extra text lands inside the component list after TestScreen and must therefore
// begin with a comma.
std::string Screen(const std::string& object, const std::string& name, const std::string& extra = "") {
    return R"({"name": ")" + object + R"(", "rect": {"anchors": "stretch"}, "components": [{"type": "Image"}, )" +
           R"({"type": "TestScreen", "name": ")" + name + R"("})" + extra + "]}";
}

// No scene is written in advance; each test writes the one it needs before it builds its game.
class RegistryTest : public ::testing::Test {
protected:
    TempAssets assets_;
};

TEST_F(RegistryTest, EveryScreenIsFoundUnderItsNameAndTheUnusedNamesStayFree) {
    gamesupport::WriteStandInGame(assets_, {4});
    GameHarness game(assets_.Dir());
    game.Start();
    const PanelName unused[] = {PanelName::Ad2Panel, PanelName::IsHintPanel, PanelName::ReviewPanel, PanelName::NetConnect,
                                PanelName::UICamera};
    for (const auto& [text, name] : casebook::AllPanelNames()) {
        SCOPED_TRACE(text);
        if (std::find(std::begin(unused), std::end(unused), name) != std::end(unused)) {
            EXPECT_FALSE(game.Manager().IsRegistered(name));
            // Copied: Clang 14 cannot capture a structured binding.
            const PanelName missing = name;
            EXPECT_EQ(FaultOf([&] { game.Manager().OpenPanel(missing); }), "面板" + text + "不存在");
        } else {
            // The path ties the registry entry to the object of that name, so two screens
            // registered under swapped names would fail here.
            EXPECT_EQ(game.Manager().GetObj(name)->Path(), "Canvas/" + text);
            EXPECT_NE(game.Manager().GetPanel<TestScreen>(name), nullptr);
        }
    }
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_F(RegistryTest, AMissingScreenEndsTheHandlerWithItsNameAndTheGameGoesOn) {
    gamesupport::WriteStandInGame(assets_, {4}, {.without = {PanelName::StageStrart}, .managerFields = {}});
    GameHarness game(assets_.Dir());
    game.Start();
    // The manager's start step ends at the stage start screen's refresh, after the unlock
    // pass; the screen fit after it still starts and opens the intro.
    EXPECT_TRUE(Logged(game, "start step of UIGameManager: 面板StageStrart不存在"));
    EXPECT_TRUE(game.Manager().GetStage(1, 1).isStageOpen);
    EXPECT_EQ(game.Shown(), std::vector<std::string>{"StartImage"});

    // Opening, closing and both lookups must raise the same fault, so a caller sees one message
    // whichever way it asked for the screen.
    for (auto op : {&UIGameManager::OpenPanel, &UIGameManager::ClosePanel})
        EXPECT_EQ(FaultOf([&] { (game.Manager().*op)(PanelName::StageStrart); }), "面板StageStrart不存在");
    EXPECT_EQ(FaultOf([&] { game.Manager().GetObj(PanelName::StageStrart); }), "面板StageStrart不存在");
    EXPECT_EQ(FaultOf([&] { game.Manager().GetPanel<TestScreen>(PanelName::StageStrart); }), "面板StageStrart不存在");
    game.Frames(3);
    // Three frames bring the counter to 4, so it stood at 1 after the start. The faults raised
    // above have not stopped the frames from running.
    EXPECT_EQ(game.Rt().GetClock().Frame(), 4);
}

TEST_F(RegistryTest, ABoundControlOnAMissingScreenLogsTheFaultAndLaterFramesRun) {
    // The scene has no ConfigPanel, so the button's CloseConfig has nothing to close and raises a
    // fault from within the pointer event.
    assets_.Scene("Main", SceneWith(Screen("GamePanel", "GamePanel") + R"(,
      {"name": "CloseBtn", "rect": {"size": [100, 100]}, "components": [{"type": "Image"},
        {"type": "Button", "onClick": [{"target": "UIGameManager", "method": "CloseConfig"}]}]})"));
    GameHarness game(assets_.Dir());
    game.Start();
    // The fault must end in the log: if it came out of the click, the test would stop here.
    game.Click("Canvas/CloseBtn");
    EXPECT_TRUE(Logged(game, "pointer event on Canvas/CloseBtn: 面板ConfigPanel不存在"));
    game.Manager().OpenPanel(PanelName::GamePanel);
    EXPECT_EQ(game.Shown(), std::vector<std::string>{"GamePanel"});
}

TEST_F(RegistryTest, TheRegistryIsAbsentUntilTheFirstScreenRegisters) {
    assets_.Scene("Main", SceneWith(""));
    GameHarness game(assets_.Dir());
    // Loaded without the start that other tests run, and with no screen under the canvas, so
    // nothing has had reason to create the registry.
    game.Load();
    // Lookups have to cope with a registry that holds no value yet. They raise the same fault as
    // for a name missing from an existing one.
    EXPECT_FALSE(game.Manager().panelList.has_value());
    EXPECT_EQ(FaultOf([&] { game.Manager().GetObj(PanelName::GamePanel); }), "面板GamePanel不存在");
    EXPECT_EQ(FaultOf([&] { game.Manager().CloseConfig(); }), "面板ConfigPanel不存在");
}

TEST_F(RegistryTest, TheFirstRegistrationUnderANameStays) {
    // Both objects register as GamePanel, and the one that comes first in the scene gets the name.
    assets_.Scene("Main", SceneWith(Screen("First", "GamePanel") + "," + Screen("Second", "GamePanel")));
    GameHarness game(assets_.Dir());
    game.Start();
    auto& m = game.Manager();
    EXPECT_EQ(m.GetObj(PanelName::GamePanel)->Name(), "First");
    // A later explicit registration is ignored without a fault, so the caller is not told that its
    // screen was not taken.
    m.AddPanel(PanelName::GamePanel, game.Get<TestScreen>("Canvas/Second"));
    EXPECT_EQ(m.GetObj(PanelName::GamePanel)->Name(), "First");
    m.OpenPanel(PanelName::GamePanel);
    EXPECT_TRUE(game.Get<TestScreen>("Canvas/First")->IsShow());
    EXPECT_FALSE(game.Get<TestScreen>("Canvas/Second")->IsShow());
}

TEST_F(RegistryTest, GetPanelChecksTheClassAndGivesNoneForAScreenThatIsGone) {
    assets_.Scene("Main", SceneWith(Screen("GamePanel", "GamePanel")));
    GameHarness game(assets_.Dir());
    game.Start();
    auto& m = game.Manager();
    EXPECT_EQ(m.GetPanel<TestScreen>(PanelName::GamePanel), game.Get<TestScreen>("Canvas/GamePanel"));
    // Asking for a base class of the registered screen is allowed; only a class the screen is not,
    // as in the next check, is a type error.
    EXPECT_EQ(m.GetPanel<casebook::BasePanel>(PanelName::GamePanel), game.Get<TestScreen>("Canvas/GamePanel"));
    EXPECT_EQ(FaultOf([&] { m.GetPanel<casebook::GameTitleText>(PanelName::GamePanel); }),
              "type error: the screen registered under GamePanel is a TestScreen, not the class asked for");

    game.Rt().Destroy(game.Find("Canvas/GamePanel"));
    // The lookup is made after a further frame, by which time the destroyed object is gone from
    // the registry's view.
    game.Frames(1);
    // A screen that was registered and then destroyed gives null here, while a name that never had
    // a screen makes GetPanel() raise. OpenPanel() raises in both situations, so only callers of
    // GetPanel() need the null check.
    EXPECT_EQ(m.GetPanel<TestScreen>(PanelName::GamePanel), nullptr);
    EXPECT_EQ(FaultOf([&] { m.OpenPanel(PanelName::GamePanel); }), "面板GamePanel不存在");
}

TEST_F(RegistryTest, CallsUpTheLayersNeedAComponentThatOffersTheMethod) {
    assets_.Scene("Main", SceneWith(Screen("GamePanel", "GamePanel")));
    GameHarness game(assets_.Dir());
    game.Start();
    // The call list is shared by all test screens and may hold calls from the start, which would
    // spoil the exact comparison.
    gamesupport::Calls().clear();
    game.Manager().CallPanel(PanelName::GamePanel, "ChangeImage");
    EXPECT_EQ(gamesupport::Calls(), std::vector<std::string>{"GamePanel.ChangeImage"});
    // The method is looked up by its text at run time, so a misspelt name shows up as this fault
    // and not when compiling.
    EXPECT_EQ(FaultOf([&] { game.Manager().CallPanel(PanelName::GamePanel, "ChangeNothing"); }),
              "Canvas/GamePanel has no component that offers ChangeNothing");
}

// Two full-screen screens, the upper one over a control of the lower one.
TEST_F(RegistryTest, AHiddenScreenIsTransparentAndLetsTouchesThrough) {
    const std::string lowerButton =
        R"(, {"type": "Button", "onClick": [{"target": "Canvas/Lower", "method": "ChangeInfo"}]})";
    // "Upper" comes later under the canvas and so lies over "Lower". Both stretch over the same
    // area, so one point hits both.
    assets_.Scene("Main", SceneWith(Screen("Lower", "GamePanel", lowerButton) + "," + Screen("Upper", "QuestionPanel")));
    GameHarness game(assets_.Dir());
    game.Start();
    auto& m = game.Manager();
    auto* upper = game.Get<TestScreen>("Canvas/Upper");
    m.OpenPanel(PanelName::GamePanel);
    EXPECT_FALSE(upper->IsShow());
    EXPECT_EQ(upper->Group()->alpha, 0);
    // Being invisible is not enough: with alpha 0 alone, the upper screen would still catch the
    // tap meant for the button below.
    EXPECT_FALSE(upper->Group()->blocksRaycasts);

    gamesupport::Calls().clear();
    game.Tap(320, 568);
    EXPECT_EQ(gamesupport::Calls(), std::vector<std::string>{"GamePanel.ChangeInfo"});

    m.OpenPanel(PanelName::QuestionPanel);
    EXPECT_TRUE(upper->IsShow());
    EXPECT_EQ(upper->Group()->alpha, 1);
    game.Tap(320, 568);
    // The count stays at the 1 from the first tap. The upper screen has no button of its own and
    // still keeps the tap from the lower one.
    EXPECT_EQ(gamesupport::Calls().size(), 1u) << "the shown upper screen takes the tap";

    // Showing a shown screen and hiding a hidden one are no faults; the interactable
    // setting of the group is the screen's own.
    upper->Group()->interactable = false;
    m.OpenPanel(PanelName::QuestionPanel);
    // The screen was opened twice, yet this one close hides it: openings are not counted. The
    // second close then meets a hidden screen.
    m.ClosePanel(PanelName::QuestionPanel);
    m.ClosePanel(PanelName::QuestionPanel);
    EXPECT_FALSE(upper->IsShow());
    EXPECT_FALSE(upper->Group()->interactable);
}

TEST_F(RegistryTest, ASecondManagerRemovesItselfAndAReloadedSceneBringsTheNextOne) {
    assets_.Scene("Main", R"({"name": "Main", "objects": [
      {"name": "First", "components": [{"type": "UIGameManager"}]},
      {"name": "Second", "components": [{"type": "UIGameManager"}]}]})");
    GameHarness game(assets_.Dir());
    game.Start();
    // A Ref goes empty when its object is destroyed, which makes it possible to ask about the old
    // manager after the reload.
    engine::Ref<UIGameManager> first(&game.Manager());
    EXPECT_EQ(first->GetObject()->Name(), "First");
    // Only the component is removed. The object "Second" is still found, or this line could not
    // ask it for one.
    EXPECT_EQ(game.Find("Second")->GetComponent<UIGameManager>(), nullptr);

    // The unloaded scene's manager no longer counts: the new scene's first one takes over.
    game.Rt().LoadScene("Main");
    game.Frames(1);
    EXPECT_FALSE(first);
    ASSERT_NE(UIGameManager::TryInstance(), nullptr);
    // Compared with the object found now, in the reloaded scene, so the instance cannot be a
    // leftover of the old one.
    EXPECT_EQ(UIGameManager::TryInstance()->GetObject(), game.Find("First"));
}

}  // namespace

namespace {

TEST_F(RegistryTest, TheManagersOperationsForControlsAndOtherScreens) {
    gamesupport::WriteStandInGame(assets_, {1});
    GameHarness game(assets_.Dir());
    game.Start();
    auto& m = game.Manager();
    // The hint screen is up so that the effect of OpenAnswer() on it can be seen: the first call
    // leaves it open, the second swaps it for SolvePanel.
    m.OpenPanel(PanelName::HintPanel);

    m.OpenAnswer();  // nothing requested: nothing happens
    EXPECT_EQ(game.Shown(), (std::vector<std::string>{"StartImage", "HintPanel"}));
    m.openAnswer = true;
    m.OpenAnswer();
    EXPECT_EQ(game.Shown(), (std::vector<std::string>{"StartImage", "SolvePanel"}));
    // The request is used up by one call; another OpenAnswer() needs the flag set again.
    EXPECT_FALSE(m.openAnswer);

    m.OpenPanel(PanelName::ConfigPanel);
    m.CloseConfig();
    EXPECT_FALSE(game.Get<TestScreen>("Canvas/ConfigPanel")->IsShow());

    m.Comment();
    m.GoWeb();
    m.Share();
    // Three calls and two opened addresses, so one of the three opens none.
    EXPECT_EQ(game.Rt().GetSystem().OpenedUrls(),
              (std::vector<std::string>{"https://example.org/store", "https://example.org/store"}));
    const auto& log = engine::Log::Lines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const engine::LogLine& l) {
        return l.level == engine::LogLevel::Debug && l.text == "这里是安卓设备";
    }));
}

}  // namespace
