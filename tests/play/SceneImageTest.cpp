// The scene image: pinch zoom, drag, the marker a tap puts down, and the picture of the stage.
#include "PlayTest.h"

#include "platform/Runtime.h"
#include "play/PlayHelpers.h"

namespace {

using namespace playtest;

class SceneImageTest : public PlayTest {};

TEST_F(SceneImageTest, PinchZoomsByTheChangeOfSpreadAndStaysBetweenOneAndTwoAndAHalf) {
    struct Case {
        const char* what;
        std::initializer_list<float> spreads;  // finger distances in pixels, one frame each
        float zoom;
    } const cases[] = {
        {"the first frame only measures", {300}, 1},
        {"100 pixels of spread add 1", {200, 300}, 2},
        {"300 pixels would give 4: clamped", {200, 500}, 2.5f},
        {"closer than at the start stays at 1", {300, 100}, 1},
        {"out and back in", {200, 330, 280}, 1.8f},
    };
    for (const Case& c : cases) {
        StartPlaying();
        Pinch(200, c.spreads);
        EXPECT_NEAR(PictureRect().localScale.x, c.zoom, 1e-4) << c.what;
        EXPECT_NEAR(PictureRect().localScale.y, c.zoom, 1e-4) << c.what;
    }
}

TEST_F(SceneImageTest, ZoomingOutRecentresAnAxisInsideTheNewBoundsAndHoldsOneOutsideAtTheEdge) {
    struct Case {
        Vec2 at;  // local position at 2x
        Vec2 after;
    } const cases[] = {
        {{100, 0}, {0, 0}},        // inside the 1.9x bounds (270, 360): back to the middle
        {{300, 0}, {270, 0}},      // outside: held at the new edge
        {{-300, 400}, {-270, 360}},
        {{-100, -400}, {0, -360}},
    };
    for (const auto& c : cases) {
        StartPlaying();
        ZoomTo(2);
        ASSERT_NEAR(PictureRect().localScale.x, 2, 1e-4);
        PictureRect().SetLocalPosition(c.at);
        Pinch(200, {200, 190});
        EXPECT_NEAR(PictureRect().localScale.x, 1.9f, 1e-4);
        EXPECT_NEAR(PictureRect().LocalPosition().x, c.after.x, 1e-3) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(PictureRect().LocalPosition().y, c.after.y, 1e-3) << c.at.x << "," << c.at.y;
    }
    // Zooming in keeps the position.
    StartPlaying();
    ZoomTo(2);
    PictureRect().SetLocalPosition({100, -50});
    Pinch(200, {200, 220});
    EXPECT_EQ(PictureRect().LocalPosition(), (Vec2{100, -50}));
    // All the way out: centred.
    Pinch(200, {200, 0});
    EXPECT_EQ(PictureRect().localScale.x, 1);
    EXPECT_EQ(PictureRect().LocalPosition(), (Vec2{0, 0}));
}

TEST_F(SceneImageTest, ThePreviousSpreadIsForgottenOnlyWhenTheFirstFingerLifts) {
    StartPlaying();
    const Vec2 c = CanvasPointOf({0, 0});
    Touch("down", 1, c - Vec2{100, 0});
    Touch("down", 2, c + Vec2{100, 0});
    Frame();
    Touch("move", 1, c - Vec2{100, 0});
    Touch("move", 2, c + Vec2{100, 0});
    Frame();  // measures 200
    // The second finger lifts and comes down again, 300 pixels from the first.
    Touch("up", 2, c + Vec2{100, 0});
    Frame();
    Touch("down", 2, c + Vec2{200, 0});
    Frame();
    Touch("move", 1, c - Vec2{100, 0});
    Touch("move", 2, c + Vec2{200, 0});
    Frame();
    EXPECT_NEAR(PictureRect().localScale.x, 2, 1e-4) << "the new pinch zooms by the change from the old spread";
    Touch("up", 1, c);
    Touch("up", 2, c);
    Frame();
    EXPECT_EQ(Picture().DoubleTouchLastDis, 0);
    EXPECT_FALSE(Picture().isDrag);
}

TEST_F(SceneImageTest, ADragAtTwiceFollowsTheFingerAndStopsAtTheBoundsThatKeepThePictureCovered) {
    StartPlaying({1080, 1920});  // a canvas scale of 1.6875: screen pixels are not canvas units
    ZoomTo(2);
    const Vec2 start = CanvasPointOf({0, 0});
    // The first move frame only takes the finger's point; from then on the picture follows.
    Drag(start, {{5, 5}, {40, 30}, {-20, 10}});
    EXPECT_NEAR(PictureRect().LocalPosition().x, 20, 1e-3);
    EXPECT_NEAR(PictureRect().LocalPosition().y, 40, 1e-3);

    Drag(CanvasPointOf({0, 0}), {{5, 0}, {200, 0}, {200, 0}, {200, 0}});
    EXPECT_NEAR(PictureRect().LocalPosition().x, 300, 1e-3) << "far right stops at 300";
    Drag(CanvasPointOf({0, 0}), {{0, -5}, {0, -300}, {0, -300}, {0, -300}});
    EXPECT_NEAR(PictureRect().LocalPosition().y, -400, 1e-3) << "far down stops at -400";
    EXPECT_NEAR(PictureRect().LocalPosition().x, 300, 1e-3);
}

TEST_F(SceneImageTest, AtOneTimesADragMovesNothing) {
    StartPlaying();
    Drag(CanvasPointOf({0, 0}), {{5, 5}, {100, 50}, {100, 50}});
    EXPECT_EQ(PictureRect().LocalPosition(), (Vec2{0, 0}));
    EXPECT_EQ(Picture().tempLastPosition, (engine::Vec3{})) << "the last drag point is not taken at 1x";
}

TEST_F(SceneImageTest, ATapPutsTheMarkerUnderTheFingerAtAnyZoomAndDrag) {
    for (Vec2 screen : {Vec2{640, 1136}, Vec2{1080, 2340}}) {
        StartPlaying(screen);
        ZoomTo(2.5f);
        PictureRect().SetLocalPosition({-120, 90});
        const Vec2 tap = CanvasPointOf({37, -81});
        TapCanvas(tap);
        EXPECT_TRUE(Marker().ActiveSelf());
        EXPECT_NEAR(Marker().Rect().WorldPosition().x / Scale(), tap.x, 1e-2);
        EXPECT_NEAR(Marker().Rect().WorldPosition().y / Scale(), tap.y, 1e-2);
        EXPECT_NEAR(Marker().Rect().LocalPosition().x, 37, 1e-2) << "in the picture's own frame";
        EXPECT_NEAR(Marker().Rect().LocalPosition().y, -81, 1e-2);
        EXPECT_EQ(Picture().pdBtn, 1);
        // The ring draws itself over half a second.
        EXPECT_LT(Marker().GetComponent<engine::Image>()->fillAmount, 0.2f);
        Game().Wait(0.5f);
        EXPECT_FLOAT_EQ(Marker().GetComponent<engine::Image>()->fillAmount, 1);
    }
}

TEST_F(SceneImageTest, ATapWithASecondFingerDownOrAClickWithoutTouchEmptiesTheRingAndPlacesNothing) {
    StartPlaying();
    TapPicture({0, 0});
    Game().Wait(0.5f);
    const Vec2 placed = Marker().Rect().LocalPosition();

    // A second finger rests on the picture while the first taps.
    Touch("down", 5, CanvasPointOf({-200, 300}));
    Frame();
    TapPicture({100, 100});
    EXPECT_EQ(Marker().Rect().LocalPosition(), placed);
    EXPECT_EQ(Marker().GetComponent<engine::Image>()->fillAmount, 0);
    Touch("up", 5, CanvasPointOf({-200, 300}));
    Frame();

    // A pointer that is no finger (a mouse click of the automation) neither.
    Game().Click(kPicture);
    EXPECT_EQ(Marker().Rect().LocalPosition(), placed);
    EXPECT_EQ(PictureRect().localScale.x, 1);
}

TEST_F(SceneImageTest, ThePictureIsTheCurrentStagesIllustrationWithOrWithoutItsExtension) {
    StartPlaying();
    auto* image = Game().Get<engine::Image>(kPicture);
    for (const std::string illust : {"Stage2_3.png", "Stage2_3", "Stage2_3.png.png"}) {
        Manager().currentStage->illust = illust;
        Picture().ChangeImage();
        ASSERT_TRUE(image->sprite) << illust;
        EXPECT_EQ(image->sprite->name, "Texture/Image/illust/Stage2_3") << illust;
    }
    Manager().currentStage->illust = "NoSuchPicture.png";
    Picture().ChangeImage();
    EXPECT_FALSE(image->sprite) << "a missing picture leaves the image without one";
    // Moving to another stage shows that stage's picture.
    Manager().SetCurrentStageId(3);
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->name, "Texture/Image/illust/" + casebook::WithoutPng(Manager().currentStage->illust));
}

}  // namespace
