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
#include "platform/services/Fault.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tweening.h"
#include "platform/ui/UiTree.h"
#include "platform/ui/VisibilityGroup.h"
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

// Journal entries read "step:label", and this keeps the labels of one step in the order they were
// noted. StepsOf("Start") turns "Start:A.late" into "A.late". The colon belongs to the match, so a
// longer step name that merely begins with the one asked for is passed by.
std::vector<std::string> StepsOf(const std::string& step) {
    std::vector<std::string> out;
    for (const auto& j : Journal())
        if (j.starts_with(step + ":")) out.push_back(j.substr(step.size() + 1));
    return out;
}

// The steps of the probe with that label, in order.
std::vector<std::string> StepsOfLabel(const std::string& label) {
    // The label is matched with its leading colon at the end of the entry, and that colon is cut
    // off with it: for "Awake:Born" and the label "Born", 10 - 4 - 1 leaves the 5 letters of
    // "Awake". Without the colon, "Off" would also match entries of "AfterOff".
    std::vector<std::string> out;
    for (const auto& j : Journal())
        if (j.ends_with(":" + label)) out.push_back(j.substr(0, j.size() - label.size() - 1));
    return out;
}

// Gives the position of the first exact match, or -1 when there is none. Since -1 is less than
// every real position, a "comes before" check also passes for a missing left entry. The tests that
// compare positions therefore also compare the whole list of start steps, which shows the entry is
// there.
std::ptrdiff_t IndexOf(const std::string& entry) {
    const auto it = std::find(Journal().begin(), Journal().end(), entry);
    return it == Journal().end() ? -1 : it - Journal().begin();
}

// Creation steps that change the tree around them, as screens and notices do.
class MoveToRoot : public engine::Component {  // moves its object under the root named
public:
    // The path is looked up only when the creation step runs, so the target may stand anywhere in
    // the scene file. It is filled from the component's "to" key.
    std::string to;
    // The object leaves its parent's child list while its later siblings still wait for their
    // creation steps.
    void Awake() override { GetObject()->SetParent(engine::Runtime::Current().GetScene().Find(to), false); }
};
class SwitchSelfOff : public engine::Component {
public:
    // Components listed after this one on the same object find it already switched off when their
    // turn comes.
    void Awake() override { GetObject()->SetActive(false); }
};
class AddProbes : public engine::Component {  // a component and a child, both with probes
public:
    // Adds to the very object whose creation steps are running, so the new probe and child could
    // be reached twice, once by being added and once by the pass already under way. The label is
    // set before the probe is added, so that its first step is noted under "added". The child's
    // probe gets no label and is noted under its object's name, "Born".
    void Awake() override {
        auto probe = std::make_unique<Probe>();
        probe->label = "added";
        GetObject()->AddComponent(std::move(probe));
        auto child = std::make_unique<Object>("Born");
        child->AddComponent<Probe>();
        GetObject()->AddChild(std::move(child));
    }
};
// One instance for the whole run: a copy that finds one there destroys itself at once, as
// the ad facade and the title text do.
class OneInstance : public engine::Component {
public:
    // Being static, this outlives each runtime and each test, so a test that uses the component
    // sets it to null before and after. A Ref turns false once what it points to is destroyed, so
    // a holder that has gone does not count as a duplicate.
    static inline Ref<OneInstance> instance;
    void Awake() override {
        // The second condition lets the holder itself pass. A duplicate only marks its object,
        // which stays in memory until the end of the frame, so the rest of this step can still
        // run; the return keeps it from taking over the instance.
        if (instance && instance.get() != this) {
            engine::Runtime::Current().Destroy(GetObject());
            return;
        }
        instance = this;
    }
};
// Makes a host call in its start step and notes its updates.
class CallsHost : public engine::Component {
public:
    // The host records its calls, so their number tells how many start steps ran, separately from
    // the journal.
    void Start() override { engine::Runtime::Current().GetHost().CallStatic("Host", "Start", {std::string(Name())}); }
    void Update() override { Journal().push_back("Update:" + Name()); }
};
// Not registered below: it is only added in code, never named in a scene file.
class FailsWhenEnabled : public engine::Component {
public:
    // Nothing is caught here, so whether the error reaches the caller depends entirely on how the
    // engine runs the step.
    void OnEnable() override { throw std::runtime_error("no panel to show"); }
};

// The registry is one for the whole process, while tests may run alone or in any order. Each test
// that names these components in a scene calls this first, and the local static lets the body run
// only on the first call.
void RegisterLifecycleComponents() {
    static const bool once = [] {
        auto& r = engine::ComponentRegistry::Instance();
        r.Register<MoveToRoot>("MoveToRoot").Field("to", &MoveToRoot::to);
        r.Register<SwitchSelfOff>("SwitchSelfOff");
        r.Register<AddProbes>("AddProbes");
        r.Register<OneInstance>("OneInstance");
        r.Register<CallsHost>("CallsHost");
        return true;
    }();
    (void)once;
}

// Compares whole entries, so "Awake:Off" does not count "Awake:AfterOff".
long Count(const std::string& entry) { return std::count(Journal().begin(), Journal().end(), entry); }

// Tells whether a runtime is still there to reach when its destroy step runs.
class RuntimeWitness : public engine::Component {
public:
    // Asks HasCurrent() instead of calling Current(), which throws when there is no runtime; the
    // step must be able to note either outcome.
    void OnDestroy() override { Journal().push_back(engine::Runtime::HasCurrent() ? "destroyed with a runtime" : "destroyed alone"); }
};

// Uses no fixture, since the fixture has a runtime of its own and the last two checks need there
// to be none. The inner scopes end the runtimes in reverse order of their creation, and each check
// after a closing brace looks at what that end left behind.
TEST(Runtime, ARuntimeIsCurrentWhileItLivesAndHandsBackToTheOneBefore) {
    ptest::TempAssets assets;
    Journal().clear();
    {
        engine::Runtime outer(assets.Dir());
        EXPECT_EQ(&engine::Runtime::Current(), &outer);
        {
            engine::Runtime inner(assets.Dir());
            EXPECT_EQ(&engine::Runtime::Current(), &inner);
            // The witness sits in the inner runtime's scene, so its destroy step runs while that
            // runtime is being taken down.
            inner.GetScene().AddRoot(std::make_unique<Object>("Root"))->AddComponent<RuntimeWitness>();
        }
        EXPECT_THAT(Journal(), ElementsAre("destroyed with a runtime")) << "the scene goes before its runtime";
        EXPECT_EQ(&engine::Runtime::Current(), &outer);
    }
    EXPECT_FALSE(engine::Runtime::HasCurrent());
    EXPECT_THROW(engine::Runtime::Current(), std::logic_error);
}

TEST_F(LifecycleTest, CreationStepsWhenTheSceneLoadsThenStartStepsInStartOrderThenUpdates) {
    // The late component is listed first and the early ones last, so that file order and start
    // order disagree. Creation goes through an object's components, then its children, then the
    // next root: A.late, A.probe, A1.early, B.probe, B.early. Starting sorts by order first: the
    // two early ones, the two plain ones, then A.late, with tree order kept inside each group.
    LoadScene(R"({"name": "Test", "objects": [
      {"name": "A", "components": [{"type": "LateProbe", "label": "A.late"}, {"type": "Probe", "label": "A.probe"}],
       "children": [{"name": "A1", "components": [{"type": "EarlyProbe", "label": "A1.early"}]}]},
      {"name": "B", "components": [{"type": "Probe", "label": "B.probe"}, {"type": "EarlyProbe", "label": "B.early"}]}]})");

    EXPECT_EQ(StepsOf("Awake"), (std::vector<std::string>{"A.late", "A.probe", "A1.early", "B.probe", "B.early"}))
        << "creation steps in tree order, as the scene loads";
    EXPECT_THAT(StepsOf("Start"), IsEmpty()) << "start steps wait for the first frame";

    // Probes note updates only while this is set, which is why other tests can run several frames
    // and still expect an exact journal of the remaining steps.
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
    // The finder stands before the canvas it looks for. It can only find the panel if the whole
    // tree is built before the first creation step runs. No frame is run, so the entry must come
    // from the load itself.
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

    // The two creation-time steps run inside this call, before any frame; only the start step
    // waits for the next one.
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
    // A template is a resource of its own, named by path without its extension in the spawner's
    // "entry" key.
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
    // Both positions are those of the first match. The copies come into being while start steps
    // are already running, so the engine has to go on until no start step is left before it turns
    // to updates.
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
    // The Refs are what can be asked after the object is gone. The raw pointer `doomed` must not
    // be used once the next frame has ended, while `root` stays valid because it is not destroyed.
    // The second Ref watches a component one level deeper, to show that the whole subtree goes.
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
    // Each object is disabled and then destroyed before its child's turn comes, the parent first.
    // The sibling "Kept" leaves no entry.
    EXPECT_THAT(Journal(), ElementsAre("OnDisable:Doomed", "OnDestroy:Doomed", "OnDisable:Inner", "OnDestroy:Inner"));
    EXPECT_NE(Find("Root/Kept"), nullptr);
}

TEST_F(LifecycleTest, ADestroyedComponentLeavesItsObject) {
    LoadScene(R"({"name": "Test", "objects": [{"name": "Root", "components": [{"type": "Probe"}, {"type": "Holder"}]}]})");
    Object* root = Find("Root");
    Probe* probe = root->GetComponent<Probe>();
    Ref<Probe> ref(probe);
    // This frame gets the start step over with, and clearing the journal leaves only what the
    // destruction adds.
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
    // The same file is loaded twice, so the kept title meets a new object of its own name.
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
    // The journal was cleared before the reload, so both entries belong to new objects; the kept
    // title does not run its creation step again.
    EXPECT_EQ(StepsOf("Awake"), (std::vector<std::string>{"Title", "Canvas"})) << "the file's objects are created anew";
    EXPECT_TRUE(rt_.GetScene().IsKeptAcrossLoads(title));
    EXPECT_EQ(rt_.ActiveSceneName(), "Test");

    // The kept title and the file's new one are both there; the kept one still answers.
    int titles = 0;
    // The comparison adds 1 for each object named "Title" and 0 for others.
    rt_.GetScene().ForEachObject([&](Object& o) { titles += o.Name() == "Title"; });
    EXPECT_EQ(titles, 2);
}

TEST_F(LifecycleTest, ABrokenSceneFileLeavesTheSceneAsItWas) {
    LoadScene(R"({"name": "Good", "objects": [{"name": "Root", "components": [{"type": "Probe"}]}]})", "Good");
    Frames(1);
    Journal().clear();
    // The good object comes before the bad one. If objects entered the scene as they were read,
    // "New" would be there and awake by the time the unknown component is met.
    assets_.Scene("Broken", R"({"name": "Broken", "objects": [
      {"name": "New", "components": [{"type": "Probe"}]},
      {"name": "Bad", "components": [{"type": "NoSuchComponent"}]}]})");

    // Loading at once throws to the caller, which can handle it. A load by name runs at the end of
    // a frame, where no caller is waiting, so the same error goes to the log.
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

// ---- creation steps that change the tree ----------------------------------------------------

TEST_F(LifecycleTest, ACreationStepThatMovesOrSwitchesOffItsObjectLeavesItsSiblingsToTheirSteps) {
    RegisterLifecycleComponents();
    // Each object that changes the tree is followed by a sibling that must not miss its turn.
    // Mover is child 0 and AfterMover child 1; once Mover has left, AfterMover is child 0, and a
    // walk that simply went on to index 1 would land on Off and skip it.
    LoadScene(R"({"name": "Test", "objects": [
      {"name": "Elsewhere"},
      {"name": "Root", "children": [
        {"name": "Mover", "components": [{"type": "MoveToRoot", "to": "Elsewhere"}, {"type": "Probe"}]},
        {"name": "AfterMover", "components": [{"type": "Probe"}]},
        {"name": "Off", "components": [{"type": "SwitchSelfOff"}, {"type": "Probe"}]},
        {"name": "AfterOff", "components": [{"type": "Probe"}]}]}]})");
    Frames(1);

    // The lookup uses the new path, so it also shows that the move took place.
    EXPECT_EQ(Find("Elsewhere/Mover")->GetComponent<Probe>()->Started(), true) << "the moved object goes on in its new place";
    for (const char* name : {"Mover", "AfterMover", "AfterOff"}) {
        EXPECT_EQ(Count(std::string("Awake:") + name), 1) << name;
        EXPECT_EQ(Count(std::string("OnEnable:") + name), 1) << name;
        EXPECT_EQ(Count(std::string("Start:") + name), 1) << name;
    }
    // The probe is listed after the component that switches the object off, so its creation step
    // is put off, not lost: it runs once when the object is switched on below.
    EXPECT_EQ(Count("Awake:Off"), 0) << "what the object switched off before its turn waits until it is on";
    Find("Root/Off")->SetActive(true);
    Frames(1);
    EXPECT_EQ(Count("Awake:Off"), 1);
    EXPECT_EQ(Count("Start:Off"), 1);
}

TEST_F(LifecycleTest, AComponentOrChildAddedInACreationStepRunsEachStepOnce) {
    RegisterLifecycleComponents();
    LoadScene(R"({"name": "Test", "objects": [{"name": "Root", "components": [{"type": "AddProbes"}]}]})");
    Frames(1);
    // Going off and on again would show a component that had been taken in twice, as it would note
    // each of these steps twice.
    Find("Root")->SetActive(false);
    Find("Root")->SetActive(true);
    for (const char* label : {"added", "Born"})
        EXPECT_THAT(StepsOfLabel(label), ElementsAre("Awake", "OnEnable", "Start", "OnDisable", "OnEnable")) << label;
}

TEST_F(LifecycleTest, ADuplicateThatDestroysItselfInItsCreationStepRunsNothingMore) {
    RegisterLifecycleComponents();
    // Clears what an earlier test may have left, so that the first title becomes the instance.
    OneInstance::instance = nullptr;
    // A root kept across loads, as the title and the ad facade are; the reload brings a copy.
    const char* scene = R"({"name": "Test", "objects": [
      {"name": "Title", "components": [{"type": "OneInstance"}, {"type": "CallsHost"}, {"type": "Probe"}],
       "children": [{"name": "Label", "components": [{"type": "CallsHost"}, {"type": "Probe", "label": "Label"}]}]}]})";
    LoadScene(scene);
    rt_.KeepAcrossLoads(Find("Title"));
    Frames(1);
    // One call each from the start steps of Title and Label. The number must still be 2 after the
    // reload, although the copy brings two more such components.
    ASSERT_EQ(rt_.GetHost().Calls().size(), 2u);

    rt_.LoadScene("Test");
    Frames(1);  // the load: the copy wakes and destroys itself
    // Drops what the load frame noted. The three frames that follow give two updates each, from
    // the CallsHost components of the kept title and its label; the probes stay silent because
    // their update logging is off.
    Journal().clear();
    Frames(3);
    EXPECT_EQ(rt_.GetHost().Calls().size(), 2u) << "the copy made no host call";
    EXPECT_THAT(Journal(), ElementsAre("Update:Title", "Update:Label", "Update:Title", "Update:Label", "Update:Title", "Update:Label"))
        << "only the kept title runs";
    int titles = 0;
    rt_.GetScene().ForEachObject([&](Object& o) { titles += o.Name() == "Title"; });
    // Unlike a kept root without such a component, where both titles remain, here the copy is gone
    // by the end.
    EXPECT_EQ(titles, 1);
    OneInstance::instance = nullptr;
}

TEST_F(LifecycleTest, AnObjectMarkedForDestructionGetsNoStartOrUpdateEvenBelowARoot) {
    RegisterLifecycleComponents();
    LoadScene(R"({"name": "Test", "objects": [{"name": "Root", "children": [
      {"name": "Doomed", "components": [{"type": "CallsHost"}]}, {"name": "Later", "components": [{"type": "CallsHost"}]}]}]})");
    // Marked before the first frame, so neither its start step nor an update has run yet. The host
    // call count covers the start step and the journal covers the update.
    rt_.Destroy(Find("Root/Doomed"));
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("Update:Later"));
    ASSERT_EQ(rt_.GetHost().Calls().size(), 1u) << "only the start step of Later";

    Journal().clear();
    rt_.Destroy(Find("Root/Later"));
    Frames(1);
    EXPECT_THAT(Journal(), IsEmpty()) << "no update in the frame at whose end it goes";
}

// ---- kept across loads ------------------------------------------------------------------------

TEST_F(LifecycleTest, OnlyRootsAreKeptAcrossLoadsAndAnythingElseIsRefusedWithALogLine) {
    LoadScene(R"({"name": "Test", "objects": [{"name": "Canvas", "children": [{"name": "Notice", "components": [{"type": "Probe"}]}]}]})");
    Ref<Object> canvas(Find("Canvas"));
    // The notice is a child of Canvas. The refusal must not keep the canvas in its place, which
    // would carry the old interface into the next scene; the log line gives the full path of the
    // object refused.
    rt_.KeepAcrossLoads(Find("Canvas/Notice"));
    ASSERT_EQ(ptest::ErrorLines().size(), 1u);
    EXPECT_THAT(ptest::ErrorLines()[0], ::testing::HasSubstr("'Canvas/Notice'"));
    EXPECT_FALSE(rt_.GetScene().IsKeptAcrossLoads(canvas.get()));

    rt_.LoadScene("Test");
    Frames(1);
    EXPECT_FALSE(canvas) << "the interface the notice was in went with its scene";
    EXPECT_THAT(Journal(), Contains("OnDestroy:Notice"));
}

TEST_F(LifecycleTest, KeptRootsDrawAndTakeTouchesByTheirSortOrder) {
    // Full-screen pictures on top of each other; the topmost takes the touch.
    const auto picture = [](const std::string& name, const std::string& extra) {
        // Puts a scene object together as text. The extra part lands between the name and the
        // rectangle, so it must be empty or end with a comma. A size of 640 by 1136 around the
        // centre (320, 568) makes every picture contain the touch at that point.
        return R"({"name": ")" + name + R"(", )" + extra + R"("rect": {"pos": [320, 568], "size": [640, 1136]}, "components": [{"type": "Image"}]})";
    };
    struct Case {
        const char* what;
        const char* keptOrder;  // the kept root's "sortOrder" key, or none
        std::vector<std::string> roots;
        std::string hit;
    };
    const Case cases[] = {
        {"no order: after the scene's roots, under the overlay", "", {"Canvas", "Kept", "HostOverlay"}, "Kept"},
        {"below the scene", R"("sortOrder": -1, )", {"Kept", "Canvas", "HostOverlay"}, "Canvas"},
        {"above the overlay", R"("sortOrder": 2000, )", {"Canvas", "HostOverlay", "Kept"}, "Kept"},
    };
    for (const Case& c : cases) {
        // The first scene supplies the root that is kept, the second the one it has to be ordered
        // against.
        assets_.Scene("First", R"({"name": "First", "objects": [)" + picture("Kept", c.keptOrder) + "]}");
        assets_.Scene("Second", R"({"name": "Second", "objects": [)" + picture("Canvas", "") + "]}");
        rt_.LoadSceneNow("First");
        rt_.KeepAcrossLoads(Find("Kept"));
        // The overlay is small and has no picture, so it takes part in the order of the roots but
        // not in the touch, even where it lies on top.
        auto overlay = std::make_unique<Object>("HostOverlay");
        overlay->Rect().sizeDelta = {10, 10};
        rt_.GetScene().SetOverlay(std::move(overlay));
        rt_.LoadSceneNow("Second");

        // Roots are listed from the bottom up, so the touch goes to the last one with a picture.
        // With an order of -1, Kept comes first and Canvas is hit; with 2000 it comes after the
        // overlay and is hit itself.
        std::vector<std::string> names;
        for (Object* r : rt_.GetScene().Roots()) names.push_back(r->Name());
        EXPECT_EQ(names, c.roots) << c.what;
        Object* hit = engine::RaycastTree(rt_.GetScene(), {320, 568});
        ASSERT_NE(hit, nullptr) << c.what;
        EXPECT_EQ(hit->Name(), c.hit) << c.what;
        // Removes the kept root too, so that it does not turn up in the next case.
        rt_.GetScene().Clear();
    }
}

// ---- components added in code, messages by name ----------------------------------------------

TEST_F(LifecycleTest, AComponentAddedInCodeHasItsRegisteredTypeAndStartOrder) {
    // Added in the order late, early, plain, so the start order can only come from what is
    // registered for each type, not from the order of adding.
    Object* root = NewRoot("Root");
    root->AddComponent<ptest::LateProbe>()->label = "late";
    root->AddComponent<ptest::EarlyProbe>()->label = "early";
    root->AddComponent<Probe>()->label = "plain";
    ASSERT_NE(root->GetComponent<ptest::EarlyProbe>()->Type(), nullptr);
    EXPECT_EQ(root->GetComponent<ptest::EarlyProbe>()->Type()->name, "EarlyProbe");
    Frames(1);
    EXPECT_EQ(StepsOf("Start"), (std::vector<std::string>{"early", "plain", "late"}));

    auto* holder = NewRoot("Receiver")->AddComponent<ptest::Holder>();
    // The result is the number of components that took the message.
    EXPECT_EQ(engine::ComponentRegistry::CallMethod(*holder->GetObject(), "Say", "hi"), 1) << "its methods are there by name";
}

TEST_F(LifecycleTest, AMessageByNameReachesEveryEnabledComponentThatOffersIt) {
    Object* root = NewRoot("Receiver");
    root->AddComponent<ptest::Holder>();
    root->AddComponent<engine::Image>();
    root->AddComponent<ptest::Holder>();
    // Of the four components, two can answer: the image offers no such method and this holder is
    // disabled.
    root->AddComponent<ptest::Holder>()->SetEnabled(false);
    rt_.GetHost().SendMessage("Receiver", "Say", "hello");
    // A message sent through the host is looked for only after a frame has run, while the direct
    // call below reports its count at once.
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("Say:Receiver:hello", "Say:Receiver:hello"));
    EXPECT_EQ(engine::ComponentRegistry::CallMethod(*root, "Ping", ""), 2);
}

TEST_F(LifecycleTest, AnObjectHoldsOneVisibilityGroupHoweverOftenOneIsAdded) {
    Object* root = NewRoot("Panel");
    auto* group = root->AddComponent<engine::VisibilityGroup>();
    group->alpha = 0.5f;
    // Adding a second one hands back the first, so code that adds a group and then sets it up
    // works whether or not one was there. A scene file that lists two is refused instead, since
    // their settings could contradict each other.
    EXPECT_EQ(root->AddComponent<engine::VisibilityGroup>(), group);
    EXPECT_EQ(root->Components().size(), 1u);
    EXPECT_EQ(group->alpha, 0.5f) << "the one there is kept as it was";
    EXPECT_NE(root->AddComponent<Probe>(), root->AddComponent<Probe>()) << "other kinds may be there twice";

    assets_.Scene("Twice", R"({"name": "Twice", "objects": [{"name": "Panel",
      "components": [{"type": "VisibilityGroup"}, {"type": "VisibilityGroup", "alpha": 0}]}]})");
    // Caught by hand because the text of the error is checked; the failure line is reached only if
    // the load did not throw.
    try {
        rt_.LoadSceneNow("Twice");
        ADD_FAILURE() << "loaded";
    } catch (const engine::LoadError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("'Panel'"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("second VisibilityGroup"));
    }
}

// ---- faults ------------------------------------------------------------------------------------

TEST_F(LifecycleTest, ACheckedLookupRaisesAFaultNamingTheObjectAndThePath) {
    LoadScene(R"({"name": "Test", "objects": [{"name": "Canvas", "children": [{"name": "Panel", "children": [
      {"name": "bg", "children": [{"name": "CloseBtn", "components": [{"type": "Image"}]}]}]}]}]})");
    Object* panel = Find("Canvas/Panel");
    // The checked lookup returns a reference, not a pointer that may be null, so the address is
    // taken for the comparison. The form with a type returns the component at that path.
    EXPECT_EQ(&panel->FindOrFail("bg/CloseBtn"), Find("Canvas/Panel/bg/CloseBtn"));
    EXPECT_EQ(&panel->FindOrFail<engine::Image>("bg/CloseBtn"), Find("Canvas/Panel/bg/CloseBtn")->GetComponent<engine::Image>());
    EXPECT_EQ(&panel->FindOrFail(""), panel);

    struct Case {
        const char* what;
        std::function<void()> lookup;
        std::vector<std::string> message;
    };
    // The message names the deepest object that was reached. For "bg/CloseButton" the level "bg"
    // exists, so the missing child is reported there; for "UI/CloseBtn" the first level already
    // fails. In the last case the object is found and the fault is about its component.
    const Case cases[] = {
        {"a misspelt level", [&] { panel->FindOrFail("bg/CloseButton"); },
         {"'Canvas/Panel'", "'bg/CloseButton'", "'Canvas/Panel/bg' has no child 'CloseButton'"}},
        {"a wrong first level", [&] { panel->FindOrFail("UI/CloseBtn"); }, {"'Canvas/Panel' has no object at 'UI/CloseBtn'"}},
        {"the object but not the component", [&] { panel->FindOrFail<engine::VisibilityGroup>("bg/CloseBtn"); },
         {"'Canvas/Panel/bg/CloseBtn' has no VisibilityGroup", "'Canvas/Panel'"}},
    };
    for (const Case& c : cases) {
        try {
            c.lookup();
            ADD_FAILURE() << c.what << ": found";
        } catch (const engine::Fault& e) {
            for (const auto& part : c.message) EXPECT_THAT(e.what(), ::testing::HasSubstr(part)) << c.what;
        }
    }

    // In a handler, the fault ends it with a log line and the game goes on.
    auto* probe = panel->AddComponent<Probe>();
    // The error is thrown while a frame runs the timer, so no code of the test could catch it. The
    // log line must therefore say which timer of which object it was.
    probe->Invoke("show", 0, [probe] { probe->FindOrFail<engine::Image>("bg/Nope"); });
    Frames(2);
    ASSERT_EQ(ptest::ErrorLines().size(), 1u);
    EXPECT_THAT(ptest::ErrorLines()[0], ::testing::HasSubstr("timer show of Canvas/Panel"));
    EXPECT_THAT(ptest::ErrorLines()[0], ::testing::HasSubstr("'bg/Nope'"));
}

// The wait moves the error into a later frame, away from the call that started the routine. It is
// also what makes this function a coroutine.
engine::Routine FailAfterAFrame() {
    co_await engine::NextFrame();
    throw engine::Fault("no question to show");
}

TEST_F(LifecycleTest, FaultsOfRoutinesAndEnableStepsAreLoggedWithTheObjectsPath) {
    Object* panel = NewChild(NewRoot("Canvas"), "Panel");
    auto* probe = panel->AddComponent<Probe>();
    probe->StartRoutine(FailAfterAFrame());
    Frames(2);
    auto* failing = panel->AddComponent<FailsWhenEnabled>();
    failing->SetEnabled(false);
    EXPECT_NO_THROW(failing->SetEnabled(true)) << "switching a component on runs its step guarded";
    const auto errors = ptest::ErrorLines();
    // One error from the routine and two from the enable step, which runs when the component is
    // added to an active object and again when it is switched back on. Switching it off adds none.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("routine of Canvas/Panel: no question to show"));
    EXPECT_THAT(errors[1], ::testing::HasSubstr("enabling Canvas/Panel: no panel to show"));
    EXPECT_THAT(errors[2], ::testing::HasSubstr("enabling Canvas/Panel: no panel to show"));
}

// ---- scene names ------------------------------------------------------------------------------

TEST_F(LifecycleTest, TheActiveSceneIsNamedAsItIsLoaded) {
    // The file has no name of its own, so the scene goes by the name it was loaded with.
    assets_.Scene("Level", R"({"objects": [{"name": "Root", "components": [{"type": "Probe"}]}]})");
    rt_.LoadSceneNow("Level");
    EXPECT_EQ(rt_.ActiveSceneName(), "Level");
    rt_.LoadScene(rt_.ActiveSceneName());
    Frames(1);
    EXPECT_THAT(Journal(), Contains("OnDestroy:Root")) << "the name reloads the scene";
    EXPECT_TRUE(ptest::ErrorLines().empty());

    // A name inside the file has to agree with the name asked for. Otherwise reloading by the
    // active scene's name could look for a different file.
    assets_.Scene("Misnamed", R"({"name": "Main", "objects": []})");
    try {
        rt_.LoadSceneNow("Misnamed");
        ADD_FAILURE() << "loaded";
    } catch (const engine::LoadError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Scenes/Misnamed.scene.json"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("'Misnamed'"));
    }
    EXPECT_EQ(rt_.ActiveSceneName(), "Level");
}

// ---- services ---------------------------------------------------------------------------------

// Glyphs of a fixed width, to tell whose fonts a label measured with.
class FixedFonts : public engine::FontMetrics {
public:
    // The two runtimes get heights of 10 and 99, so a label's height tells whose fonts it used.
    explicit FixedFonts(float lineHeight) : lineHeight_(lineHeight) {}
    // One unit per character whatever the size asked for, so "one" is 3 wide.
    float Measure(std::string_view s, float) override { return static_cast<float>(s.size()); }
    float LineHeight(float) override { return lineHeight_; }

private:
    float lineHeight_;
};

class CountingAudio : public engine::SilentAudio {
public:
    int played = 0;
    // Counts the call and leaves the rest to the silent player, whose result is passed on, so that
    // the source can still tell whether it is playing.
    int Play(const engine::AudioClip& c, bool loop, float volume) override {
        ++played;
        return SilentAudio::Play(c, loop, volume);
    }
};

TEST_F(LifecycleTest, AComponentUsesTheServicesOfTheSceneItIsInWhicheverRuntimeIsCurrent) {
    FixedFonts ours(10);
    rt_.SetFonts(&ours);
    auto audio = std::make_unique<CountingAudio>();
    // Taken before the pointer is moved away; the runtime owns the player from then on.
    CountingAudio* ourAudio = audio.get();
    rt_.SetAudio(std::move(audio));
    Object* root = NewRoot("Ours");
    auto* probe = root->AddComponent<Probe>();
    auto* label = root->AddComponent<engine::Text>();
    label->SetText("one");
    auto* source = root->AddComponent<engine::AudioSource>();
    source->clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"click", "click.ogg"});

    // From here on, anything that went through the current runtime would end up in `other`. The
    // timer, the tween, the sound and the measuring must all still reach `rt_`, in whose scene the
    // object is.
    engine::Runtime other(assets_.Dir());  // current from here on
    FixedFonts theirs(99);
    other.SetFonts(&theirs);
    probe->Invoke("later", 0.5f, [] {});
    engine::TweenLocalX(root, 10, 1);
    source->Play();
    EXPECT_EQ(rt_.GetTimers().Count(), 1u);
    EXPECT_EQ(other.GetTimers().Count(), 0u);
    EXPECT_EQ(rt_.GetTweens().Count(), 1u);
    EXPECT_EQ(other.GetTweens().Count(), 0u);
    // One line of text, so the height is a single line: 10, where the other runtime's fonts would
    // give 99.
    EXPECT_EQ(label->PreferredHeight(), 10) << "measured with the fonts of its own runtime";
    EXPECT_EQ(ourAudio->played, 1);

    // Outside any scene nothing runs: a timer or a routine there is a fault, not a lost call.
    Object loose("Loose");
    auto* stray = loose.AddComponent<Probe>();
    EXPECT_THROW(stray->Invoke("never", 1, [] {}), engine::Fault);
    EXPECT_THROW(stray->StartRoutine(FailAfterAFrame()), engine::Fault);
    // The refused timer must leave nothing behind.
    EXPECT_FALSE(stray->IsInvoking("never"));
    // The runtime belongs to the fixture and outlives the local fonts, so the pointer is taken
    // back before they go.
    rt_.SetFonts(nullptr);
}

TEST_F(LifecycleTest, AnAudioSourceThatPlaysOnAwakePlaysWhenSwitchedOnAndStopsWhenSwitchedOff) {
    auto audio = std::make_unique<CountingAudio>();
    CountingAudio* counting = audio.get();
    rt_.SetAudio(std::move(audio));
    // The scene names the clip without its extension, and the file is found with it. The silent
    // player needs no real sound data.
    assets_.Resource("Audio/rain.ogg", "not decoded headless");
    LoadScene(R"({"name": "Test", "objects": [{"name": "Rain", "components": [
      {"type": "AudioSource", "clip": "Audio/rain", "loop": true, "playOnAwake": true}]}]})");
    auto* source = Find("Rain")->GetComponent<engine::AudioSource>();
    // Checked before any frame has run; the two frames below must not start the sound again.
    EXPECT_EQ(counting->played, 1) << "as the scene loads, not a frame later";
    EXPECT_TRUE(source->IsPlaying());
    Frames(2);
    EXPECT_EQ(counting->played, 1);
    Find("Rain")->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    Find("Rain")->SetActive(true);
    // Each time the object is switched on the sound starts anew, so the count goes from 1 to 2.
    EXPECT_EQ(counting->played, 2);
}

}  // namespace
