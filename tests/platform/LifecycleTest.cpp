// The steps the engine runs on components and when: creation steps as a scene loads, start
// steps on the first frame in the registered start order, then updates; destruction at the
// end of the frame; scene loads that keep what was marked to survive them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/assets/LoadError.h"
#include "platform/PlatformTestSupport.h"

namespace {

using engine::Object;
using engine::Ref;
using ptest::EngineTest;
using ptest::Journal;
using ptest::Probe;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

using LifecycleTest = EngineTest;

std::vector<std::string> StepsOf(const std::string& step) {
    std::vector<std::string> out;
    for (const auto& j : Journal())
        if (j.starts_with(step + ":")) out.push_back(j.substr(step.size() + 1));
    return out;
}

std::ptrdiff_t IndexOf(const std::string& entry) {
    const auto it = std::find(Journal().begin(), Journal().end(), entry);
    return it == Journal().end() ? -1 : it - Journal().begin();
}

// Tells whether a runtime is still there to reach when its destroy step runs.
class RuntimeWitness : public engine::Component {
public:
    void OnDestroy() override { Journal().push_back(engine::Runtime::HasCurrent() ? "destroyed with a runtime" : "destroyed alone"); }
};

TEST(Runtime, ARuntimeIsCurrentWhileItLivesAndHandsBackToTheOneBefore) {
    ptest::TempAssets assets;
    Journal().clear();
    {
        engine::Runtime outer(assets.Dir());
        EXPECT_EQ(&engine::Runtime::Current(), &outer);
        {
            engine::Runtime inner(assets.Dir());
            EXPECT_EQ(&engine::Runtime::Current(), &inner);
            inner.GetScene().AddRoot(std::make_unique<Object>("Root"))->AddComponent<RuntimeWitness>();
        }
        EXPECT_THAT(Journal(), ElementsAre("destroyed with a runtime")) << "the scene goes before its runtime";
        EXPECT_EQ(&engine::Runtime::Current(), &outer);
    }
    EXPECT_FALSE(engine::Runtime::HasCurrent());
    EXPECT_THROW(engine::Runtime::Current(), std::logic_error);
}

TEST_F(LifecycleTest, CreationStepsWhenTheSceneLoadsThenStartStepsInStartOrderThenUpdates) {
    LoadScene(R"({"name": "Test", "objects": [
      {"name": "A", "components": [{"type": "LateProbe", "label": "A.late"}, {"type": "Probe", "label": "A.probe"}],
       "children": [{"name": "A1", "components": [{"type": "EarlyProbe", "label": "A1.early"}]}]},
      {"name": "B", "components": [{"type": "Probe", "label": "B.probe"}, {"type": "EarlyProbe", "label": "B.early"}]}]})");

    EXPECT_EQ(StepsOf("Awake"), (std::vector<std::string>{"A.late", "A.probe", "A1.early", "B.probe", "B.early"}))
        << "creation steps in tree order, as the scene loads";
    EXPECT_THAT(StepsOf("Start"), IsEmpty()) << "start steps wait for the first frame";

    Probe::logUpdates = true;
    Frames(1);
    EXPECT_EQ(StepsOf("Start"), (std::vector<std::string>{"A1.early", "B.early", "A.probe", "B.probe", "A.late"}))
        << "by start order, then in tree order";
    EXPECT_LT(IndexOf("Start:A.late"), IndexOf("Update:A.late")) << "every start step before any update";
    EXPECT_EQ(StepsOf("Update").size(), 5u);

    Journal().clear();
    Frames(1);
    EXPECT_THAT(StepsOf("Start"), IsEmpty()) << "a start step runs once";
    EXPECT_EQ(StepsOf("Update").size(), 5u);
}

TEST_F(LifecycleTest, CreationStepsSeeEveryObjectOfTheFile) {
    LoadScene(R"({"name": "Test", "objects": [
      {"name": "Manager", "components": [{"type": "RootFinder", "look": "Canvas/Panel"}]},
      {"name": "Canvas", "children": [{"name": "Panel"}]}]})");
    EXPECT_THAT(Journal(), ElementsAre("found Canvas/Panel:yes"));
}

TEST_F(LifecycleTest, AnObjectOffAtStartIsCreatedAndStartedOnlyOnceSwitchedOn) {
    LoadScene(R"({"name": "Test", "objects": [
      {"name": "Root", "children": [{"name": "Off", "active": false, "components": [{"type": "Probe"}]}]}]})");
    Frames(2);
    EXPECT_THAT(Journal(), IsEmpty());

    Find("Root/Off")->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("Awake:Off", "OnEnable:Off"));
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("Awake:Off", "OnEnable:Off", "Start:Off"));

    Find("Root")->SetActive(false);
    Find("Root")->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("Awake:Off", "OnEnable:Off", "Start:Off", "OnDisable:Off", "OnEnable:Off"))
        << "switching a parent off and on reaches the child, and creates nothing again";
}

TEST_F(LifecycleTest, TemplatesCopiedInAStartStepStartBeforeAnyUpdateOfThatFrame) {
    assets_.Resource("Prefab/Entry.json", R"({"name": "Entry", "components": [{"type": "Probe"}],
                                              "children": [{"name": "Label"}]})");
    LoadScene(R"({"name": "Test", "objects": [
      {"name": "List", "components": [{"type": "Probe"}, {"type": "Spawner", "entry": "Prefab/Entry", "count": 2}]}]})");
    Probe::logUpdates = true;
    Frames(1);

    Object* list = Find("List");
    ASSERT_EQ(list->ChildCount(), 2u);
    EXPECT_NE(list->Child(0)->Find("Label"), nullptr);
    EXPECT_EQ(StepsOf("Start"), (std::vector<std::string>{"List", "Entry", "Entry"}));
    EXPECT_EQ(StepsOf("Update"), (std::vector<std::string>{"List", "Entry", "Entry"}));
    EXPECT_LT(IndexOf("Start:Entry"), IndexOf("Update:List"));
}

TEST_F(LifecycleTest, DestructionTakesEffectAtTheEndOfTheFrame) {
    LoadScene(R"({"name": "Test", "objects": [
      {"name": "Root", "children": [
        {"name": "Doomed", "components": [{"type": "Probe"}], "children": [{"name": "Inner", "components": [{"type": "Probe"}]}]},
        {"name": "Kept", "components": [{"type": "Probe"}]}]}]})");
    Frames(1);
    Journal().clear();
    Object* root = Find("Root");
    Object* doomed = Find("Root/Doomed");
    Ref<Object> doomedRef(doomed);
    Ref<Probe> innerProbe(Find("Root/Doomed/Inner")->GetComponent<Probe>());

    rt_.Destroy(doomed);
    // Until the frame ends, the object is still there for whoever holds it...
    EXPECT_TRUE(doomedRef);
    EXPECT_TRUE(innerProbe);
    EXPECT_TRUE(doomed->PendingDestroy());
    EXPECT_EQ(root->ChildCount(), 2u);
    EXPECT_THAT(Journal(), IsEmpty()) << "no destroy step yet";
    // ...but lookups by path already pass it by, so a rebuilt list finds only its new entries.
    EXPECT_EQ(Find("Root/Doomed"), nullptr);

    Frames(1);
    EXPECT_FALSE(doomedRef);
    EXPECT_FALSE(innerProbe);
    EXPECT_EQ(root->ChildCount(), 1u);
    EXPECT_THAT(Journal(), ElementsAre("OnDisable:Doomed", "OnDestroy:Doomed", "OnDisable:Inner", "OnDestroy:Inner"));
    EXPECT_NE(Find("Root/Kept"), nullptr);
}

TEST_F(LifecycleTest, ADestroyedComponentLeavesItsObject) {
    LoadScene(R"({"name": "Test", "objects": [{"name": "Root", "components": [{"type": "Probe"}, {"type": "Holder"}]}]})");
    Object* root = Find("Root");
    Probe* probe = root->GetComponent<Probe>();
    Ref<Probe> ref(probe);
    Frames(1);
    Journal().clear();

    rt_.Destroy(probe);
    EXPECT_EQ(root->GetComponent<Probe>(), probe) << "still there in this frame";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(root->GetComponent<Probe>(), nullptr);
    EXPECT_NE(root->GetComponent<ptest::Holder>(), nullptr);
    EXPECT_THAT(Journal(), ElementsAre("OnDisable:Root", "OnDestroy:Root"));
}

TEST_F(LifecycleTest, ASceneLoadReplacesTheSceneButKeepsWhatSurvivesLoads) {
    const char* scene = R"({"name": "Test", "objects": [
      {"name": "Title", "components": [{"type": "Probe"}]},
      {"name": "Canvas", "components": [{"type": "Probe"}]}]})";
    LoadScene(scene);
    Object* title = Find("Title");
    Ref<Object> canvas(Find("Canvas"));
    rt_.KeepAcrossLoads(title);
    Frames(1);
    Journal().clear();

    rt_.LoadScene("Test");
    EXPECT_THAT(Journal(), IsEmpty()) << "a load by name waits for the end of the frame";
    Frames(1);
    EXPECT_FALSE(canvas) << "the old scene's objects are gone";
    EXPECT_THAT(Journal(), Contains("OnDestroy:Canvas"));
    EXPECT_THAT(Journal(), Not(Contains("OnDestroy:Title")));
    EXPECT_EQ(StepsOf("Awake"), (std::vector<std::string>{"Title", "Canvas"})) << "the file's objects are created anew";
    EXPECT_TRUE(rt_.GetScene().IsKeptAcrossLoads(title));
    EXPECT_EQ(rt_.ActiveSceneName(), "Test");

    // The kept title and the file's new one are both there; the kept one still answers.
    int titles = 0;
    rt_.GetScene().ForEachObject([&](Object& o) { titles += o.Name() == "Title"; });
    EXPECT_EQ(titles, 2);
}

TEST_F(LifecycleTest, ABrokenSceneFileLeavesTheSceneAsItWas) {
    LoadScene(R"({"name": "Good", "objects": [{"name": "Root", "components": [{"type": "Probe"}]}]})", "Good");
    Frames(1);
    Journal().clear();
    assets_.Scene("Broken", R"({"name": "Broken", "objects": [
      {"name": "New", "components": [{"type": "Probe"}]},
      {"name": "Bad", "components": [{"type": "NoSuchComponent"}]}]})");

    EXPECT_THROW(rt_.LoadSceneNow("Broken"), engine::LoadError);
    EXPECT_THROW(rt_.LoadSceneNow("Missing"), engine::LoadError);
    EXPECT_NE(Find("Root"), nullptr);
    EXPECT_EQ(Find("New"), nullptr);
    EXPECT_EQ(rt_.ActiveSceneName(), "Good");
    EXPECT_THAT(Journal(), IsEmpty()) << "nothing of the broken file was created, nothing old destroyed";

    // A load by name at the end of a frame logs the error and keeps the game going.
    rt_.LoadScene("Broken");
    Frames(1);
    EXPECT_NE(Find("Root"), nullptr);
    ASSERT_FALSE(ptest::ErrorLines().empty());
    EXPECT_THAT(ptest::ErrorLines().back(), ::testing::HasSubstr("Broken.scene.json"));
}

}  // namespace
