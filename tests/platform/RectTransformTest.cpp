// Placement of widgets: how anchors, pivot, position, size and insets from a scene file put a
// rectangle in its parent, how scale and rotation carry it into world space, and what a
// re-parent keeps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/base/Math.h"
#include "platform/scene/RectTransform.h"
#include "platform/PlatformTestSupport.h"

namespace {

using engine::Object;
using engine::Bounds;
using engine::Vec2;
using ptest::EngineTest;

// Compares each axis on its own with an absolute tolerance of 1e-3, because the values come out of
// float arithmetic with sines and cosines in it; `what` names the case in a failure.
void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

void ExpectNear(const Bounds& actual, const Bounds& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.w, expected.w, 1e-3) << what;
    EXPECT_NEAR(actual.h, expected.h, 1e-3) << what;
}

using RectTransformTest = EngineTest;

// The parent is 200 x 100 centred on the origin, so world bounds read as placements in it:
// its left edge is x = -100, its bottom y = -50.
TEST_F(RectTransformTest, SceneFileRectsPlaceTheChildInItsParent) {
    // `rect` is the raw JSON of the child's "rect" key and doubles as the failure text; `bounds`
    // is the lower-left corner, then width and height.
    struct Case {
        const char* rect;
        Bounds bounds;
    };
    // The first row sets no anchors or pivot and lands centred: (10, 20) less half of 40 x 30
    // gives (-10, 5). A stretched size adds to the anchor box, so -20 on a width of 200 makes 180.
    // Insets [10, 20, 30, 40] put the left edge at -100 + 10 = -90 and the bottom at -50 + 20 =
    // -30, and leave 200 - 40 = 160 by 100 - 60 = 40.
    const Case cases[] = {
        {R"({"pos": [10, 20], "size": [40, 30]})", {-10, 5, 40, 30}},
        {R"({"anchors": "bottom-left", "pivot": [0, 0], "pos": [5, 5], "size": [20, 10]})", {-95, -45, 20, 10}},
        {R"({"anchors": "top-right", "pivot": [1, 1], "pos": [-5, -5], "size": [20, 10]})", {75, 35, 20, 10}},
        // The pivot at the top-left corner stays at the same fraction of the anchor box.
        {R"({"anchors": "top-left", "pivot": [0, 1], "pos": [0, 0], "size": [20, 10]})", {-100, 40, 20, 10}},
        {R"({"anchors": "stretch", "size": [-20, -10]})", {-90, -45, 180, 90}},
        {R"({"anchors": "stretch", "pivot": [0, 1], "pos": [10, -5], "size": [-20, -10]})", {-90, -45, 180, 90}},
        {R"({"anchors": "middle-stretch", "size": [-40, 30]})", {-80, -15, 160, 30}},
        {R"({"anchorMin": [0.25, 0], "anchorMax": [0.75, 0.5], "size": [0, 0]})", {-50, -50, 100, 50}},
        // Insets are left, bottom, right, top from the anchor box, whatever the pivot.
        {R"({"anchors": "stretch", "insets": [10, 20, 30, 40]})", {-90, -30, 160, 40}},
        {R"({"anchors": "stretch", "pivot": [0, 0], "insets": [10, 20, 30, 40]})", {-90, -30, 160, 40}},
        {R"({"anchors": "stretch", "pivot": [1, 0.25], "insets": [10, 20, 30, 40]})", {-90, -30, 160, 40}},
        {R"({"anchors": "top-stretch", "pivot": [0.5, 1], "insets": [0, -30, 0, 0]})", {-100, 20, 200, 30}},
    };
    for (const Case& c : cases) {
        // The rect text is pasted in unescaped, so each row must be a complete JSON object.
        LoadScene(std::string(R"({"name": "Test", "objects": [{"name": "Parent", "rect": {"size": [200, 100]},
                   "children": [{"name": "Child", "rect": )") + c.rect + "}]}]}");
        ExpectNear(Find("Parent/Child")->Rect().WorldBounds(), c.bounds, c.rect);
    }
}

TEST_F(RectTransformTest, SizeFollowsAStretchedParentAndSetSizeKeepsTheAnchors) {
    Object* parent = NewRoot("Parent", {0, 0}, {200, 100});
    Object* child = NewChild(parent, "Child");
    auto& r = child->Rect();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {-20, -20};
    // Size is the anchor box plus sizeDelta: 200 - 20 by 100 - 20. Only the parent changes next,
    // and the child's size must follow without a call on the child.
    ExpectNear(r.Size(), {180, 80}, "stretched");
    parent->Rect().sizeDelta = {300, 60};
    ExpectNear(r.Size(), {280, 40}, "after the parent grew");

    r.SetSize({50, 50});
    EXPECT_EQ(r.anchorMin, Vec2(0, 0));
    EXPECT_EQ(r.anchorMax, Vec2(1, 1));
    ExpectNear(r.Size(), {50, 50}, "set size");
    // SetSize solves for sizeDelta against the parent's present size of 300 x 60: 50 - 300 = -250
    // and 50 - 60 = -10.
    ExpectNear(r.sizeDelta, {-250, -10}, "set size keeps the anchors");

    // Offsets are the same insets given in code.
    r.pivot = {0.2f, 0.8f};
    // The second argument moves the top-right corner by signed amounts, so negative is inward,
    // while a file's right and top insets are positive inward. In the 300 x 60 parent the left
    // edge is -150 + 10 = -140 and the right one 150 - 30 = 120, hence the width of 260. The
    // off-centre pivot must not show in the result.
    r.SetOffsets({10, 5}, {-30, -15});
    ExpectNear(r.WorldBounds(), Bounds{-140, -25, 260, 40}, "offsets");
}

TEST_F(RectTransformTest, WorldPlacementFollowsTheParentsScaleAndRotation) {
    Object* parent = NewRoot("Parent", {300, 200}, {100, 100});
    parent->Rect().localScale = {2, 2, 1};
    parent->Rect().rotation = 90;  // counter-clockwise
    Object* child = NewChild(parent, "Child", {10, 0}, {20, 10});
    auto& r = child->Rect();

    // The child's (10, 0) is scaled to (20, 0), turned to (0, 20), then moved by the parent's
    // (300, 200).
    ExpectNear(r.WorldPosition(), {300, 220}, "position");
    // The child's 20 x 10 doubles to 40 x 20, and the quarter turn swaps the sides to 20 x 40
    // around (300, 220).
    ExpectNear(r.WorldBounds(), Bounds{290, 200, 20, 40}, "bounds");
    Vec2 corners[4];
    r.WorldCorners(corners);
    // The child's own bottom-left corner turns to the lower right of its bounds.
    ExpectNear(corners[0], {310, 200}, "bottom-left corner");
    ExpectNear(corners[2], {290, 240}, "top-right corner");

    // Setting a world position runs the parent's transform backwards: (250, 260) less (300, 200)
    // is (-50, 60), turned back by 90 degrees is (60, 50), and halved is (30, 25).
    r.SetWorldPosition({250, 260});
    ExpectNear(r.WorldPosition(), {250, 260}, "set world position");
    ExpectNear(r.LocalPosition(), {30, 25}, "local position behind it");

    // A turn of the child's own (135 degrees in all) widens its bounds to the turned
    // rectangle's extent: (40 + 20) / sqrt(2) each way.
    r.rotation = 45;
    const Bounds b = r.WorldBounds();
    EXPECT_NEAR(b.w, 60 / std::sqrt(2.f), 1e-3);
    EXPECT_NEAR(b.h, b.w, 1e-3);
}

// Parent transforms: position, scale, rotation.
struct Placement {
    Vec2 pos;
    Vec2 scale;
    float rotation;
};

// Sets only the fields a re-parent may have to rewrite; size, anchors and pivot stay as the object
// was made.
void Place(Object* o, const Placement& p) {
    o->Rect().anchoredPosition = p.pos;
    o->Rect().localScale = {p.scale.x, p.scale.y, 1};
    o->Rect().rotation = p.rotation;
}

TEST_F(RectTransformTest, SetParentKeepingWorldPlacementLeavesEveryCornerWhereItWas) {
    struct Case {
        const char* what;
        Placement from, to, child;
    };
    // The parents scale both axes by the same magnitude, so the child's world shape can still be
    // written as a rotation and a scale under the new parent. An unequal scale above a turned
    // child would shear it, which those fields cannot express.
    const Case cases[] = {
        {"plain move", {{100, 100}, {1, 1}, 0}, {{400, 300}, {1, 1}, 0}, {{20, 10}, {1, 1}, 0}},
        {"scaled and turned parents", {{100, 100}, {2, 2}, 30}, {{400, 300}, {0.5f, 0.5f}, -45}, {{20, 10}, {1.5f, 1.5f}, 15}},
        {"mirrored old parent", {{50, 80}, {-1, 1}, 0}, {{0, 0}, {1, 1}, 0}, {{30, -10}, {1, 2}, 20}},
    };
    for (const Case& c : cases) {
        Object* a = NewRoot(std::string("A ") + c.what, {}, {300, 300});
        Object* b = NewRoot(std::string("B ") + c.what, {}, {120, 80});
        Place(a, c.from);
        Place(b, c.to);
        // Takes index 0 under the new parent, so that index 1 for the moved child shows that it
        // was appended.
        NewChild(b, "Other");
        Object* child = NewChild(a, "Child", {}, {40, 20});
        Place(child, c.child);
        Vec2 before[4], after[4];
        // Must be read before the move, since the corners are worked out from the current parent.
        child->Rect().WorldCorners(before);

        child->SetParent(b, true);

        EXPECT_EQ(child->Parent(), b) << c.what;
        EXPECT_EQ(child->SiblingIndex(), 1) << c.what << ": a moved object is its new parent's last child";
        EXPECT_EQ(a->ChildCount(), 0u) << c.what;
        child->Rect().WorldCorners(after);
        // Corners are compared one by one because equal bounds would also pass for a rectangle
        // that came out mirrored or turned by half.
        for (int k = 0; k < 4; ++k) ExpectNear(after[k], before[k], std::string(c.what) + ", corner " + std::to_string(k));
    }
}

TEST_F(RectTransformTest, SetParentKeepingLocalValuesMovesTheWidgetWithItsNewParent) {
    Object* a = NewRoot("A", {100, 100}, {300, 300});
    Object* b = NewRoot("B", {400, 300}, {300, 300});
    Place(b, {{400, 300}, {2, 2}, 90});
    Object* child = NewChild(a, "Child", {20, 10}, {40, 20});
    child->Rect().rotation = 10;
    child->Rect().localScale = {1.5f, 1.5f, 1};

    child->SetParent(b, false);

    ExpectNear(child->Rect().LocalPosition(), {20, 10}, "local position");
    EXPECT_FLOAT_EQ(child->Rect().rotation, 10);
    EXPECT_FLOAT_EQ(child->Rect().localScale.x, 1.5f);
    // The untouched (20, 10) now goes through B: doubled to (40, 20), turned by 90 degrees to
    // (-20, 40), then added to (400, 300).
    ExpectNear(child->Rect().WorldPosition(), {400 - 20, 300 + 40}, "world position under the new parent");
}

TEST_F(RectTransformTest, SetParentRefusesMovesThatWouldBreakTheTree) {
    Object* root = NewRoot("Root");
    Object* child = NewChild(root, "Child");
    Object* grandchild = NewChild(child, "Grandchild");
    // The first two moves would put an object below its own descendant and close a loop, and the
    // third would leave it without a parent. The checks after them show that a refused move
    // changes nothing, so the exception has to come before any relinking.
    EXPECT_THROW(child->SetParent(grandchild, true), std::logic_error);
    EXPECT_THROW(root->SetParent(child, false), std::logic_error);
    EXPECT_THROW(child->SetParent(nullptr, false), std::logic_error);
    EXPECT_EQ(child->Parent(), root);
    EXPECT_EQ(grandchild->Parent(), child);
    EXPECT_EQ(root->ChildCount(), 1u);
}

}  // namespace
