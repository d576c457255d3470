// Which widget a finger lands on: the raycast through scaled, turned, masked and hidden
// trees, draw order, and the pointer events that the touches of a frame turn into (a click
// needs down and up on the same button; a drag that a scroll view takes is no click).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiTree.h"
#include "platform/ui/VisibilityGroup.h"
#include "platform/PlatformTestSupport.h"

namespace {

using engine::Button;
using engine::Image;
using engine::Object;
using engine::Vec2;
using ptest::EngineTest;
using ptest::Journal;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class HitTest : public EngineTest {
protected:
    // The Image is what makes the box something the raycast can hit; objects made with NewRoot or
    // NewChild alone serve as plain parents. A null parent makes the box a root.
    Object* Box(Object* parent, const std::string& name, Vec2 pos, Vec2 size) {
        Object* o = parent ? NewChild(parent, name, pos, size) : NewRoot(name, pos, size);
        o->AddComponent<Image>();
        return o;
    }
    // The listener captures the name by value because it runs long after this call has returned.
    Object* ButtonBox(Object* parent, const std::string& name, Vec2 pos, Vec2 size) {
        Object* o = Box(parent, name, pos, size);
        o->AddComponent<Button>()->onClick.AddListener([name] { Journal().push_back("click " + name); });
        return o;
    }
    // Asks the raycast directly, without touches or frames, so a change to the tree can be checked
    // at once.
    std::string HitName(Vec2 at) {
        Object* o = engine::RaycastTree(rt_.GetScene(), at);
        return o ? o->Name() : "nothing";
    }
};

TEST_F(HitTest, RaycastFollowsTheTurnedAndScaledShapeOfTheWidget) {
    struct Case {
        const char* what;
        Vec2 scale;
        float rotation;
        Vec2 size;
        Vec2 at;
        bool hit;
    };
    // Each box is centred on (200, 200).
    const Case cases[] = {
        {"scaled twice, inside the grown edge", {2, 2}, 0, {100, 50}, {290, 200}, true},
        {"scaled twice, past the grown edge", {2, 2}, 0, {100, 50}, {310, 200}, false},
        {"scaled by half, inside the unscaled edge only", {0.5f, 0.5f}, 0, {100, 50}, {240, 200}, false},
        {"turned upright, along its length", {1, 1}, 90, {100, 20}, {200, 245}, true},
        {"turned upright, where it used to reach", {1, 1}, 90, {100, 20}, {245, 200}, false},
        {"diamond, at its tip", {1, 1}, 45, {100, 100}, {268, 200}, true},
        {"diamond, a corner of its bounds", {1, 1}, 45, {100, 100}, {240, 240}, false},
        {"flattened to nothing", {0, 0}, 0, {100, 100}, {200, 200}, false},
        {"flattened to nothing, far away", {0, 0}, 0, {100, 100}, {600, 900}, false},
    };
    for (const Case& c : cases) {
        Object* root = NewRoot(c.what, {200, 200}, {10, 10});
        Object* box = Box(root, "Box", {0, 0}, c.size);
        // Worked from the centre at 200: scale 2 puts the right edge at 200 + 50 * 2 = 300,
        // between the points 290 and 310; scale 0.5 puts it at 225, short of 240. Upright, the
        // long side reaches y = 250 but only x = 210. The diamond's tip is at 200 + 70.7, so 268
        // hits, while (240, 240) is 40 + 40 = 80 away along the axes and misses. A scale of zero
        // has no inverse to bring the point back into the box, and must count as a miss.
        box->Rect().localScale = {c.scale.x, c.scale.y, 1};
        box->Rect().rotation = c.rotation;
        EXPECT_EQ(HitName(c.at) == "Box", c.hit) << c.what;
        // All rows use the same spot, so the old tree has to be gone before the next raycast.
        rt_.GetScene().Destroy(root);
        Frames(1);
    }
}

TEST_F(HitTest, MasksClipTouchesAndHiddenGroupsLetThemThrough) {
    // Covers x 0 to 640 and y 0 to 1136 behind everything else, so whatever lets a touch through
    // shows up as a hit on Below.
    Object* below = Box(nullptr, "Below", {320, 568}, {640, 1136});
    Object* mask = Box(nullptr, "Mask", {200, 200}, {100, 100});
    mask->AddComponent<engine::Mask>();
    // The picture spans 50 to 350 on both axes, its mask only 150 to 250.
    Box(mask, "Picture", {0, 0}, {300, 300});
    Object* panel = NewRoot("Panel", {320, 568}, {640, 1136});
    auto* group = panel->AddComponent<engine::VisibilityGroup>();
    // Centred on (320, 868), which is the panel's centre moved by 300; this is the point probed
    // for the rest of the test.
    Box(panel, "Card", {0, 300}, {200, 100});

    EXPECT_EQ(HitName({210, 210}), "Picture");
    EXPECT_EQ(HitName({300, 200}), "Below") << "the picture reaches here, but its mask does not";
    EXPECT_EQ(HitName({320, 868}), "Card");
    EXPECT_EQ(HitName({100, 1000}), "Below") << "a group without a graphic of its own takes nothing";

    group->Hide();
    EXPECT_EQ(HitName({320, 868}), "Below") << "a hidden group passes touches to what is under it";
    group->Show();
    // Shown again but not blocking, the group lets touches through by this flag alone.
    group->blocksRaycasts = false;
    EXPECT_EQ(HitName({320, 868}), "Below");
    group->blocksRaycasts = true;

    panel->Find("Card")->SetActive(false);
    EXPECT_EQ(HitName({320, 868}), "Below") << "inactive widgets take nothing";
    // Switched back on first, so that the next check depends on raycastTarget and nothing else.
    panel->Find("Card")->SetActive(true);
    panel->Find("Card")->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(HitName({320, 868}), "Below") << "a graphic that is no raycast target takes nothing";
    (void)below;
}

TEST_F(HitTest, TheLaterSiblingIsDrawnOnTopAndWinsTheHit) {
    Object* root = Box(nullptr, "Root", {300, 300}, {400, 400});
    // First spans x 250 to 350, Second 270 to 370 and FirstChild 260 to 280. So 300 lies in both
    // boxes, while 262 lies in First and its child but still left of Second.
    Object* first = Box(root, "First", {0, 0}, {100, 100});
    Box(root, "Second", {20, 0}, {100, 100});
    Box(first, "FirstChild", {-30, 0}, {20, 20});

    ptest::RecordingPainter painter;
    rt_.Draw(painter);
    ASSERT_EQ(painter.batches.size(), 4u);
    // The first vertex sits on the left edge of its box, which tells the batches apart: 250, 260
    // and 270. Drawing goes depth first, parent before children and siblings in order, and the
    // hits below must agree with it in reverse.
    EXPECT_EQ(painter.batches[1].vertices[0].position.x, 250) << "the first box, after the root";
    EXPECT_EQ(painter.batches[2].vertices[0].position.x, 260) << "its child, before the second box";
    EXPECT_EQ(painter.batches[3].vertices[0].position.x, 270) << "the second box, last";

    EXPECT_EQ(HitName({300, 300}), "Second");
    EXPECT_EQ(HitName({262, 300}), "FirstChild") << "a child is over its parent";
    EXPECT_EQ(HitName({480, 480}), "Root");

    // Setting the same parent again still moves the object to the end of the children, and with
    // that on top of Second.
    first->SetParent(root, false);  // to the end of the same parent
    EXPECT_EQ(HitName({300, 300}), "First");
}

TEST_F(HitTest, AClickNeedsDownAndUpOnTheSameButton) {
    Object* root = NewRoot("Root", {320, 568}, {640, 1136});
    ButtonBox(root, "A", {-100, 0}, {100, 100});
    ButtonBox(root, "B", {100, 0}, {100, 100});
    // The buttons are centred 100 to either side of the root's centre at 320. The root has no
    // graphic, so the third point hits nothing.
    const Vec2 onA{220, 568}, onB{420, 568}, onNothing{320, 100};
    struct Case {
        const char* what;
        Vec2 down, up;
        std::vector<std::string> clicks;
    };
    // A click needs both ends on one button, but not on one point: the slip of 6 and 4 pixels in
    // the second row is too small to become a drag.
    const Case cases[] = {
        {"down and up on A", onA, onA, {"click A"}},
        {"down and up on A, a few pixels apart", onA, onA + Vec2{6, -4}, {"click A"}},
        {"down on A, up on B", onA, onB, {}},
        {"down on A, up on nothing", onA, onNothing, {}},
        {"down on nothing, up on A", onNothing, onA, {}},
    };
    for (const Case& c : cases) {
        Journal().clear();
        Tap(c.down, c.up);
        EXPECT_EQ(Journal(), c.clicks) << c.what;
    }

    // A button that is not interactable takes the click and does nothing with it.
    Find("Root/A")->GetComponent<Button>()->interactable = false;
    Journal().clear();
    Tap(onA);
    EXPECT_THAT(Journal(), IsEmpty());
    // Restored, so that only the group added next can be what stops the click.
    Find("Root/A")->GetComponent<Button>()->interactable = true;
    root->AddComponent<engine::VisibilityGroup>()->interactable = false;
    Tap(onA);
    EXPECT_THAT(Journal(), IsEmpty()) << "nor one in a group that switched interaction off";
}

TEST_F(HitTest, TouchesOnAScaledCanvasReachTheButtonUnderAHiddenGroup) {
    // The default screen is 1080 x 1920: the canvas fits 640 x 1136 at 1.6875 pixels a unit.
    LoadScene(R"({"name": "Test", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Under", "rect": {"anchors": "bottom-left", "pivot": [0, 0], "pos": [100, 100], "size": [200, 100]},
       "components": [{"type": "Image"}, {"type": "Holder"}, {"type": "Button", "onClick": [{"target": "Canvas/Under", "method": "Ping"}]}]},
      {"name": "Panel", "rect": {"anchors": "stretch", "size": [0, 0]}, "components": [{"type": "VisibilityGroup"}], "children": [
        {"name": "Over", "rect": {"anchors": "bottom-left", "pivot": [0, 0], "pos": [150, 120], "size": [100, 60]},
         "components": [{"type": "Image"}, {"type": "Holder"}, {"type": "Button", "onClick": [{"target": "Canvas/Panel/Over", "method": "Ping"}]}]}]}]}]})");
    auto* canvas = Find("Canvas")->GetComponent<engine::Canvas>();
    // The width gives 1080 / 640 = 1.6875 and the height 1920 / 1136, about 1.69; the smaller one
    // is used, so the whole canvas fits.
    ASSERT_FLOAT_EQ(canvas->ScaleFactor(), 1.6875f);
    // With bottom-left anchors and pivots, Under spans (100, 100) to (300, 200) and Over (150,
    // 120) to (250, 180) in canvas units. Taps are given in screen pixels, hence the conversion.
    const Vec2 both = canvas->CanvasToScreen({200, 150});  // inside Over, and inside Under below it
    const Vec2 underOnly = canvas->CanvasToScreen({120, 110});
    EXPECT_EQ(canvas->ScreenToCanvas(both), Vec2(200, 150));

    Tap(both);
    Tap(underOnly);
    // One entry for each tap: the button on top takes its tap alone, and Under does not hear of it
    // as well.
    EXPECT_THAT(Journal(), ElementsAre("Ping:Over", "Ping:Under"));

    Journal().clear();
    Find("Canvas/Panel")->GetComponent<engine::VisibilityGroup>()->Hide();
    Tap(both);
    EXPECT_THAT(Journal(), ElementsAre("Ping:Under")) << "the hidden panel lets the tap through";
    // Under ends at x = 300. The journal is not cleared before this tap, so the unchanged single
    // entry shows that it reached no button.
    Tap(canvas->CanvasToScreen({301, 150}));
    EXPECT_THAT(Journal(), ElementsAre("Ping:Under")) << "just past the right edge of Under";
}

TEST_F(HitTest, ADragTakenByAScrollViewCancelsTheClickOfAButtonInIt) {
    LoadScene(R"({"name": "Test", "objects": [
      {"name": "List", "rect": {"pos": [320, 500], "size": [300, 400]},
       "components": [{"type": "ScrollView"}],
       "children": [
         {"name": "Viewport", "rect": {"anchors": "stretch", "size": [0, 0]},
          "components": [{"type": "Image"}, {"type": "Mask"}],
          "children": [
            {"name": "Content", "rect": {"anchors": "top-stretch", "pivot": [0.5, 1], "size": [0, 1000]},
             "children": [
               {"name": "Entry", "rect": {"anchors": "top", "pivot": [0.5, 1], "pos": [0, -20], "size": [200, 80]},
                "components": [{"type": "Image"},
                               {"type": "Button", "onClick": [{"target": "Handler", "method": "Ping"}]}]}]}]}]},
      {"name": "Handler", "components": [{"type": "Holder"}]}]})");
    auto* list = Find("List")->GetComponent<engine::ScrollView>();
    // The list spans y 300 to 700. Entry hangs 20 below the top of the content and is 80 high, so
    // it covers y 600 to 680 and this is its centre.
    const Vec2 onEntry{320, 640};
    ASSERT_EQ(HitName(onEntry), "Entry");

    Tap(onEntry, onEntry + Vec2{0, 4});
    EXPECT_THAT(Journal(), ElementsAre("Ping:Handler")) << "a small slip is still a click";
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);

    Journal().clear();
    auto& in = rt_.GetInput();
    // A frame runs after each touch call, so the drag arrives as separate steps and not as one
    // jump within a single frame.
    in.TouchDown(0, onEntry);
    Frames(1);
    in.TouchMove(0, onEntry + Vec2{0, 30});
    Frames(1);
    in.TouchMove(0, onEntry + Vec2{0, 60});
    Frames(2);  // held still a frame before lifting: no glide
    in.TouchUp(0, onEntry + Vec2{0, 60});
    Frames(1);
    EXPECT_THAT(Journal(), IsEmpty()) << "the list took the drag";
    // The content is 1000 high in a view of 400, so 60 is well inside the scroll range and no
    // limit affects the result.
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 60) << "and moved with the whole of it, the first 10 pixels included";
}

}  // namespace
