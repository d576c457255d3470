// What the widgets make of their settings: text heights and line placement, the geometry of
// filled and sliced images, a slider's value under a finger and a scroll view's bounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/VisibilityGroup.h"
#include "platform/PlatformTestSupport.h"

namespace {

using engine::Image;
using engine::Object;
using engine::Text;
using engine::Vec2;
using ptest::EngineTest;
using ptest::RecordingPainter;
using ::testing::ElementsAre;

// Every CJK character is one em wide, everything else half an em; lines are 1.25 em apart.
class FixedFont : public engine::FontMetrics {
public:
    // Nothing else moves the position on, so the loop relies on DecodeUtf8 to advance it past each
    // character. At size 20 "abcd" is 40 wide, a space is 10 and one ideograph is 20, which is
    // what the widths in the tests are worked out from.
    float Measure(std::string_view s, float size) override {
        float w = 0;
        for (std::size_t pos = 0; pos < s.size();) w += engine::DecodeUtf8(s, pos) >= 0x2E80 ? size : size / 2;
        return w;
    }
    // At the font size of 20 used throughout, a line is 25 high.
    float LineHeight(float size) override { return size * 1.25f; }
};

class WidgetsTest : public EngineTest {
protected:
    WidgetsTest() { rt_.SetFonts(&font_); }
    // The runtime belongs to the base class and so outlives font_, which is destroyed right after
    // this body. The pointer has to be taken back before that.
    ~WidgetsTest() override { rt_.SetFonts(nullptr); }

    // Makes a root of the given size. The scene owns it, so a test that calls this in a loop
    // destroys the object before the next round.
    Text* Label(const std::string& text, Vec2 size, float fontSize = 20) {
        Object* o = NewRoot("Label", {}, size);
        auto* t = o->AddComponent<Text>();
        t->fontSize = fontSize;
        t->SetText(text);
        return t;
    }
    Image* Picture(Vec2 size, Vec2 pos = {}) { return NewRoot("Picture", pos, size)->AddComponent<Image>(); }

    FixedFont font_;
};

// ---- text -----------------------------------------------------------------------------------

TEST_F(WidgetsTest, AutoHeightGrowsTheLabelToItsLinesAndKeepsThePivotInPlace) {
    // At 20 units an ideograph, a width of 100 holds five, so 10 characters need 2 lines and 21
    // need 5. "The quick" is 90 wide and "The quick brown" 150, so that text breaks after the
    // second word. An empty text still counts as one line.
    struct Case {
        const char* text;
        float width;
        std::size_t lines;
    };
    const Case cases[] = {
        {"线索一二三四五六七八", 100, 2},  // five ideographs a line
        {"线索一二三四五六七八九十一二三四五六七八九", 100, 5},
        {"The quick brown fox", 100, 2},    // "The quick" and "brown fox"
        {"第一行\n第二行", 300, 2},
        {"短", 300, 1},
        {"", 300, 1},
    };
    for (const Case& c : cases) {
        // The starting height of 10 is less than a single line, so the label has to grow in every
        // case.
        Text* t = Label(c.text, {c.width, 10});
        t->autoHeight = true;
        // Set before the top edge is read, because moving the pivot shifts the rectangle. With the
        // pivot at y = 1, the top, added height can only extend downwards.
        t->Rect().pivot = {0.5f, 1};
        const float top = t->Rect().WorldBounds().Top();
        rt_.Layout();
        EXPECT_EQ(t->Lines().size(), c.lines) << c.text;
        EXPECT_FLOAT_EQ(t->Rect().Size().y, 25.f * static_cast<float>(c.lines)) << c.text;
        EXPECT_FLOAT_EQ(t->Rect().Size().x, c.width) << c.text;
        EXPECT_FLOAT_EQ(t->Rect().WorldBounds().Top(), top) << c.text << ": a label pinned at its top grows downwards";
        rt_.Destroy(t->GetObject());
        Frames(1);
    }
}

TEST_F(WidgetsTest, PreferredHeightFollowsANewTextAtOnce) {
    Text* t = Label("一", {100, 10});
    rt_.Layout();
    EXPECT_FLOAT_EQ(t->PreferredHeight(), 25);
    t->SetText("一二三四五六七八九十一");
    // Eleven ideographs at five a line. The value has to come from the new text and not from the
    // lines the layout step left for "一".
    EXPECT_FLOAT_EQ(t->PreferredHeight(), 75) << "three lines, before any layout step ran";
}

TEST_F(WidgetsTest, AHiddenScreensLabelsAreLaidOutWhenItIsShownBeforeItDraws) {
    // A frame lays out what it shows: the labels of a hidden screen wait, and the frame that
    // shows the screen lays them out before it draws. Dumps and tests still see everything.
    Object* screen = NewRoot("Screen", {}, {100, 100});
    auto* group = screen->AddComponent<engine::VisibilityGroup>();
    // Hidden before the label is added, so no frame ever sees the label on a visible screen.
    group->Hide();
    auto label = std::make_unique<Object>("Label");
    label->Rect().sizeDelta = {100, 10};
    Text* t = label->AddComponent<Text>();
    t->fontSize = 20;
    t->autoHeight = true;
    screen->AddChild(std::move(label));
    t->SetText("一二三四五六七八九十一");
    Frames(1);
    // Ten is the height the label was built with. The text needs 75, so any layout by the frame
    // would show here.
    EXPECT_FLOAT_EQ(t->Rect().Size().y, 10) << "hidden: not laid out by the frame";
    rt_.Layout();
    EXPECT_FLOAT_EQ(t->Rect().Size().y, 75) << "the layout step on its own covers hidden screens";
    t->SetText("一");
    group->Show();
    Frames(1);
    EXPECT_FLOAT_EQ(t->Rect().Size().y, 25) << "shown: laid out in the frame that shows it";
}

// The two lines form a block 50 high. Its top lies at 50 for the upper row, at 25 for the middle
// one and at 0 for the lower one, where the block ends on the bottom edge at -50. Each line is
// aligned by its own width: at the right edge 100 - 40 = 60 for the first and 100 - 20 = 80 for
// the second.
TEST_F(WidgetsTest, AlignmentPlacesEachLineInTheRectangle) {
    using A = Text::Align;
    struct Case {
        A align;
        Vec2 first, second;  // top-left corners of "abcd" (40 wide) and "ab" (20 wide)
    };
    // The label is 200 x 100 around its pivot; lines are 25 apart.
    const Case cases[] = {
        {A::UpperLeft, {-100, 50}, {-100, 25}},  {A::UpperCenter, {-20, 50}, {-10, 25}},  {A::UpperRight, {60, 50}, {80, 25}},
        {A::MiddleLeft, {-100, 25}, {-100, 0}},  {A::MiddleCenter, {-20, 25}, {-10, 0}},  {A::MiddleRight, {60, 25}, {80, 0}},
        {A::LowerLeft, {-100, 0}, {-100, -25}},  {A::LowerCenter, {-20, 0}, {-10, -25}},  {A::LowerRight, {60, 0}, {80, -25}},
    };
    for (const Case& c : cases) {
        Text* t = Label("abcd\nab", {200, 100});
        t->alignment = c.align;
        RecordingPainter painter;
        // No layout step is run first, so drawing by itself must yield the lines of the new text.
        rt_.Draw(painter);
        ASSERT_EQ(painter.texts.size(), 1u);
        const auto& lines = painter.texts[0].lines;
        // An assertion that ends the test, because the checks below index both lines.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, "abcd");
        EXPECT_EQ(lines[0].origin, c.first) << static_cast<int>(c.align);
        EXPECT_EQ(lines[1].origin, c.second) << static_cast<int>(c.align);
        EXPECT_EQ(painter.texts[0].fontSize, 20);
        rt_.Destroy(t->GetObject());
        Frames(1);
    }
}

TEST_F(WidgetsTest, RebuildListenersRunWhenTheTextOrTheWidthChanges) {
    Text* t = Label("线索一二三四五六七八", {100, 30});
    int rebuilds = 0;
    t->OnRebuild([&] { ++rebuilds; });
    rt_.Layout();
    EXPECT_EQ(rebuilds, 1);
    Frames(2);
    EXPECT_EQ(rebuilds, 1) << "nothing changed";
    t->SetText("线索一二三四五六七八");
    rt_.Layout();
    EXPECT_EQ(rebuilds, 1) << "the same text again";
    t->SetText("线索");
    rt_.Layout();
    EXPECT_EQ(rebuilds, 2);
    // The text stays the same and only the width changes: "线索" is 40 wide and no longer fits into
    // 30, so it breaks into two lines.
    t->Rect().sizeDelta.x = 30;
    rt_.Layout();
    EXPECT_EQ(rebuilds, 3);
    EXPECT_EQ(t->Lines().size(), 2u);

    // A listener that cuts its label to the first line gets it laid out again in the same pass.
    t->OnRebuild([t] {
        // The end of a line is a byte offset, as substr needs: 9 for "一二三", at three bytes a
        // character. The test for more than one line is what ends the repetition, since the
        // rebuild caused by the cut finds a single line and changes nothing.
        if (t->Lines().size() > 1) t->SetText(t->GetText().substr(0, t->Lines()[0].end));
    });
    t->SetText("一二三四五六");
    t->Rect().sizeDelta.x = 60;
    // Counts from here the passes of one layout step: six ideographs in a width of 60 give two
    // lines, the cut to three causes the second rebuild, and that one settles.
    rebuilds = 0;
    rt_.Layout();
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(t->GetText(), "一二三");
    EXPECT_EQ(t->Lines().size(), 1u);
}

TEST_F(WidgetsTest, ARebuildListenerStopsWhenRemovedOrWhenItsOwnerIsGone) {
    Text* t = Label("线索", {100, 30});
    std::vector<std::string> heard;
    const int removed = t->OnRebuild([&] { heard.push_back("removed"); });
    t->OnRebuild([&] { heard.push_back("kept"); });
    auto owner = std::make_unique<ptest::Probe>();
    // The second argument ties the listener to the owner's life. It holds only a plain pointer, so
    // running it after the owner is gone would read freed memory.
    t->OnRebuild([&heard, o = owner.get()] { heard.push_back(o->label); }, owner.get());
    // Set after registering, because the listener reads the label when it runs and not when it is
    // added.
    owner->label = "owned";
    rt_.Layout();
    EXPECT_EQ(heard, (std::vector<std::string>{"removed", "kept", "owned"}));

    t->RemoveRebuildListener(removed);
    owner.reset();
    heard.clear();
    t->SetText("证词");
    rt_.Layout();
    EXPECT_EQ(heard, (std::vector<std::string>{"kept"}));

    // A listener that removes the next one before its turn keeps it from running.
    int next = 0;
    // Captures the id by reference, because the listener to remove is registered only on the next
    // line. Listeners run in the order they were added, so this one comes first and the removal
    // must take effect in the pass already under way.
    t->OnRebuild([&] { t->RemoveRebuildListener(next); });
    next = t->OnRebuild([&] { heard.push_back("next"); });
    heard.clear();
    t->SetText("结论");
    rt_.Layout();
    EXPECT_EQ(heard, (std::vector<std::string>{"kept"}));
}

// ---- images ---------------------------------------------------------------------------------

struct Box {
    // Starts inside out, so the first vertex sets all four sides. With no vertices it stays that
    // way, with x0 above x1.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

// Takes the bounds over all batches together, so it does not matter how the picture was split for
// drawing.
Box PositionBox(const RecordingPainter& p) {
    Box b;
    for (const auto& batch : p.batches)
        for (const auto& v : batch.vertices) {
            b.x0 = std::min(b.x0, v.position.x), b.x1 = std::max(b.x1, v.position.x);
            b.y0 = std::min(b.y0, v.position.y), b.y1 = std::max(b.y1, v.position.y);
        }
    return b;
}

// The same bounds for the texture coordinates, which show which part of the picture was drawn and
// not where.
Box UvBox(const RecordingPainter& p) {
    Box b;
    for (const auto& batch : p.batches)
        for (const auto& v : batch.vertices) {
            b.x0 = std::min(b.x0, v.uv.x), b.x1 = std::max(b.x1, v.uv.x);
            b.y0 = std::min(b.y0, v.uv.y), b.y1 = std::max(b.y1, v.uv.y);
        }
    return b;
}

TEST_F(WidgetsTest, HorizontalAndVerticalFillsCutThePictureFromTheirOrigin) {
    using F = Image::FillMethod;
    // Origin 0 is the left or bottom edge and 1 the opposite one. A fill of 0.3 on a width of 200
    // keeps 60 units, from -100 to -40 on the left or from 40 to 100 on the right. The texture is
    // cut by the same share and not squeezed into the smaller box. An amount of 3 counts as 1.
    struct Case {
        const char* what;
        F method;
        int origin;
        float amount;
        Box at, uv;
    };
    // The picture is 200 x 100 around the origin.
    const Case cases[] = {
        {"from the left", F::Horizontal, 0, 0.3f, {-100, -50, -40, 50}, {0, 0, 0.3f, 1}},
        {"from the right", F::Horizontal, 1, 0.3f, {40, -50, 100, 50}, {0.7f, 0, 1, 1}},
        {"from the bottom", F::Vertical, 0, 0.25f, {-100, -50, 100, -25}, {0, 0, 1, 0.25f}},
        {"from the top", F::Vertical, 1, 0.25f, {-100, 25, 100, 50}, {0, 0.75f, 1, 1}},
        {"full", F::Horizontal, 0, 1, {-100, -50, 100, 50}, {0, 0, 1, 1}},
        {"past full", F::Vertical, 0, 3, {-100, -50, 100, 50}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        Image* img = Picture({200, 100});
        img->type = Image::Type::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        RecordingPainter p;
        rt_.Draw(p);
        const Box b = PositionBox(p), uv = UvBox(p);
        EXPECT_NEAR(b.x0, c.at.x0, 1e-3) << c.what;
        EXPECT_NEAR(b.y0, c.at.y0, 1e-3) << c.what;
        EXPECT_NEAR(b.x1, c.at.x1, 1e-3) << c.what;
        EXPECT_NEAR(b.y1, c.at.y1, 1e-3) << c.what;
        EXPECT_NEAR(uv.x0, c.uv.x0, 1e-5) << c.what;
        EXPECT_NEAR(uv.y0, c.uv.y0, 1e-5) << c.what;
        EXPECT_NEAR(uv.x1, c.uv.x1, 1e-5) << c.what;
        EXPECT_NEAR(uv.y1, c.uv.y1, 1e-5) << c.what;
        // The bounding box alone would not notice a hole or an overlap. The area does: 60 x 100 =
        // 6000 for the first case.
        EXPECT_NEAR(p.Area(), (c.at.x1 - c.at.x0) * (c.at.y1 - c.at.y0), 1e-2) << c.what;
        rt_.Destroy(img->GetObject());
        Frames(1);
    }
    Image* empty = Picture({200, 100});
    empty->type = Image::Type::Filled;
    empty->fillAmount = 0;
    RecordingPainter p;
    rt_.Draw(p);
    EXPECT_TRUE(p.batches.empty()) << "nothing filled, nothing drawn";
}

TEST_F(WidgetsTest, RadialFillSweepsItsShareOfTheRectangleFromItsOrigin) {
    // The share is one of angle around the centre. An eighth of the square is a 45 degree wedge
    // from the middle of the bottom edge to a corner, a triangle of 50 * 50 / 2 = 1250. Clockwise
    // from the bottom leads into the left half, so the box tells the two directions apart where
    // the area cannot.
    struct Case {
        const char* what;
        Vec2 size;
        int origin;  // 0 bottom, 1 right, 2 top, 3 left
        bool clockwise;
        float amount;
        double area;
        Box within;  // every vertex lies in this box (the picture is centred on the origin)
    };
    // Slack for rounding in the sine and cosine work of a sweep, so that a vertex a hair outside
    // the box does not fail the case.
    const float e = 1e-3f;
    const Case cases[] = {
        {"an eighth from the bottom, clockwise", {100, 100}, 0, true, 0.125f, 1250, {-50 - e, -50 - e, e, e}},
        {"a quarter from the bottom, clockwise", {100, 100}, 0, true, 0.25f, 2500, {-50 - e, -50 - e, e, e}},
        {"a quarter from the bottom, counter-clockwise", {100, 100}, 0, false, 0.25f, 2500, {-e, -50 - e, 50 + e, e}},
        {"a quarter from the right, clockwise", {100, 100}, 1, true, 0.25f, 2500, {-e, -50 - e, 50 + e, e}},
        {"a quarter from the top, clockwise", {100, 100}, 2, true, 0.25f, 2500, {-e, -e, 50 + e, 50 + e}},
        {"a quarter from the left, clockwise", {100, 100}, 3, true, 0.25f, 2500, {-50 - e, -e, e, 50 + e}},
        {"half from the bottom, clockwise", {100, 100}, 0, true, 0.5f, 5000, {-50 - e, -50 - e, e, 50 + e}},
        {"three quarters", {100, 100}, 0, true, 0.75f, 7500, {-50 - e, -50 - e, 50 + e, 50 + e}},
        {"full", {100, 100}, 0, true, 1, 10000, {-50 - e, -50 - e, 50 + e, 50 + e}},
        {"half of a wide bar", {200, 50}, 0, true, 0.5f, 5000, {-100 - e, -25 - e, e, 25 + e}},
        {"full wide bar", {200, 50}, 0, false, 1, 10000, {-100 - e, -25 - e, 100 + e, 25 + e}},
    };
    for (const Case& c : cases) {
        Image* img = Picture(c.size);
        img->type = Image::Type::Filled;
        img->fillMethod = Image::FillMethod::Radial360;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        RecordingPainter p;
        rt_.Draw(p);
        EXPECT_NEAR(p.Area(), c.area, 0.05) << c.what;
        const Box b = PositionBox(p);
        EXPECT_GE(b.x0, c.within.x0) << c.what;
        EXPECT_GE(b.y0, c.within.y0) << c.what;
        EXPECT_LE(b.x1, c.within.x1) << c.what;
        EXPECT_LE(b.y1, c.within.y1) << c.what;
        for (const auto& batch : p.batches)
            for (const auto& v : batch.vertices) {
                // Each vertex must show the point of the picture it lies on: -50 maps to 0 and 50
                // to 1 on a width of 100. The sweep therefore uncovers the picture without bending
                // it.
                EXPECT_NEAR(v.uv.x, (v.position.x + c.size.x / 2) / c.size.x, 1e-4) << c.what;
                EXPECT_NEAR(v.uv.y, (v.position.y + c.size.y / 2) / c.size.y, 1e-4) << c.what;
            }
        rt_.Destroy(img->GetObject());
        Frames(1);
    }
}

TEST_F(WidgetsTest, SlicedImagesKeepTheirBordersAndShrinkThemOnlyWhenTooSmall) {
    assets_.Png("Texture/ui/panel", 40, 40);  // 20 x 20 units
    // The border reads left, bottom, right, top: in the first case the bottom row is 4 high, from
    // -25 to -21, and the top row 6, from 19 to 25. The file is written before the sprite is
    // loaded so that the load finds it.
    assets_.Resource("Texture/ui/panel.sprite.json", R"({"border": [5, 4, 5, 6]})");
    auto sprite = rt_.GetResources().LoadSprite("Texture/ui/panel");
    ASSERT_TRUE(sprite);

    // Borders of 5 + 5 do not fit a width of 8, so they shrink by 0.8 to 4 each and meet at 0. In
    // a height of 5 the 4 and 6 shrink by half to 2 and 3 and meet at -0.5. Each direction shrinks
    // on its own, and the vanished middle leaves 2 x 3 or 3 x 2 quads.
    struct Case {
        Vec2 size;
        std::vector<float> xs, ys;  // the distinct grid lines, in order
        std::size_t quads;
    };
    const Case cases[] = {
        {{100, 50}, {-50, -45, 45, 50}, {-25, -21, 19, 25}, 9},
        {{8, 50}, {-4, 0, 4}, {-25, -21, 19, 25}, 6},  // the borders meet; no middle column
        {{100, 5}, {-50, -45, 45, 50}, {-2.5f, -0.5f, 2.5f}, 6},
    };
    for (const Case& c : cases) {
        Image* img = Picture(c.size);
        img->sprite = sprite;
        img->type = Image::Type::Sliced;
        RecordingPainter p;
        rt_.Draw(p);
        ASSERT_EQ(p.batches.size(), 1u);
        EXPECT_EQ(p.batches[0].sprite, sprite.get());
        // Two triangles, six indices, for each quad. A middle column of zero width must be left
        // out altogether, not drawn as empty quads.
        EXPECT_EQ(p.batches[0].indices.size(), c.quads * 6) << c.size.x << " x " << c.size.y;
        std::vector<float> xs, ys;
        for (const auto& v : p.batches[0].vertices) {
            // Compares floats exactly on purpose: cells that share a grid line must use the very
            // same value, otherwise the line is listed twice and the lists differ in length.
            if (std::find(xs.begin(), xs.end(), v.position.x) == xs.end()) xs.push_back(v.position.x);
            if (std::find(ys.begin(), ys.end(), v.position.y) == ys.end()) ys.push_back(v.position.y);
        }
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        EXPECT_THAT(xs, ::testing::Pointwise(::testing::FloatNear(1e-4f), c.xs));
        EXPECT_THAT(ys, ::testing::Pointwise(::testing::FloatNear(1e-4f), c.ys));
        EXPECT_NEAR(p.Area(), c.size.x * c.size.y, 1e-2);
        rt_.Destroy(img->GetObject());
        Frames(1);
    }
    // Border texture coordinates are the border's share of the sprite.
    Image* img = Picture({100, 50});
    img->sprite = sprite;
    img->type = Image::Type::Sliced;
    RecordingPainter p;
    rt_.Draw(p);
    std::vector<float> us;
    for (const auto& v : p.batches[0].vertices)
        if (std::find(us.begin(), us.end(), v.uv.x) == us.end()) us.push_back(v.uv.x);
    std::sort(us.begin(), us.end());
    // A border of 5 on a sprite 20 units wide is a quarter of the texture, although it covers only
    // a twentieth of the 100-unit picture.
    EXPECT_THAT(us, ElementsAre(0, 0.25f, 0.75f, 1));
}

TEST_F(WidgetsTest, ASpritesSizeInUnitsFollowsTheDensityItsSidecarGives) {
    // Size is pixels divided by density: 1800 / 3 and 1500 / 2.5 both give 600. With no sidecar,
    // or with a density that is refused, the default of 2 applies, so 1800 pixels come out as 900
    // units.
    struct Case {
        const char* name;
        int pixels;               // square picture, this many pixels a side
        const char* sidecar;      // nullptr: none
        float units;              // the sprite's size in canvas units
        bool error;               // the sidecar's density is refused, with the file named
    };
    const Case cases[] = {
        {"plain", 1200, nullptr, 600, false},  // rendered at twice its size
        {"sharp", 1800, R"({"pixelsPerUnit": 3})", 600, false},
        {"fractional", 1500, R"({"pixelsPerUnit": 2.5, "border": [0, 0, 0, 0]})", 600, false},
        {"zero", 1800, R"({"pixelsPerUnit": 0})", 900, true},
        {"negative", 1800, R"({"pixelsPerUnit": -3})", 900, true},
        {"text", 1800, R"({"pixelsPerUnit": "3"})", 900, true},
    };
    for (const Case& c : cases) {
        // Drops the errors of earlier cases, so the count below belongs to this sprite alone.
        engine::Log::Clear();
        const std::string name = std::string("Texture/Image/illust/") + c.name;
        assets_.Png(name, c.pixels, c.pixels);
        if (c.sidecar) assets_.Resource(name + ".sprite.json", c.sidecar);
        auto sprite = rt_.GetResources().LoadSprite(name);
        // A refused density costs only the setting: the sprite itself must still load.
        ASSERT_TRUE(sprite) << c.name;
        EXPECT_FLOAT_EQ(sprite->Size().x, c.units) << c.name;
        EXPECT_FLOAT_EQ(sprite->Size().y, c.units) << c.name;
        const auto errors = ptest::ErrorLines();
        // Must end the test on a mismatch, since errors[0] is read next.
        ASSERT_EQ(errors.size(), c.error ? 1u : 0u) << c.name;
        if (c.error) {
            EXPECT_THAT(errors[0], ::testing::HasSubstr(std::string(c.name) + ".sprite.json")) << c.name;
        }
    }
    // Sliced borders are canvas units at any density: a 40-unit picture drawn at 3 px per
    // unit keeps a 10-unit border as its outer quarter.
    assets_.Png("Texture/ui/dense", 120, 120);
    assets_.Resource("Texture/ui/dense.sprite.json", R"({"border": [10, 10, 10, 10], "pixelsPerUnit": 3})");
    Image* img = Picture({100, 50});
    img->sprite = rt_.GetResources().LoadSprite("Texture/ui/dense");
    img->type = Image::Type::Sliced;
    RecordingPainter p;
    rt_.Draw(p);
    ASSERT_EQ(p.batches.size(), 1u);
    std::vector<float> us;
    for (const auto& v : p.batches[0].vertices)
        if (std::find(us.begin(), us.end(), v.uv.x) == us.end()) us.push_back(v.uv.x);
    std::sort(us.begin(), us.end());
    EXPECT_THAT(us, ElementsAre(0, 0.25f, 0.75f, 1));
}

// ---- slider and scroll view -----------------------------------------------------------------

TEST_F(WidgetsTest, ASliderTakesItsValueFromTheFingerAndTellsItsListeners) {
    Object* root = NewRoot("Settings", {300, 100}, {600, 200});
    // The scale turns the bar's 200 units into 400 pixels, so the finger's position has to be
    // brought into the bar's own space before it is divided by the width.
    root->Rect().localScale = {2, 2, 1};
    Object* bar = NewChild(root, "Slider", {0, 0}, {200, 20});  // 400 pixels wide on screen, from x = 100
    bar->AddComponent<Image>();
    Object* fill = NewChild(bar, "Fill");
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->fillRect = fill;
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&] { heard.push_back(slider->Value()); });

    auto& in = rt_.GetInput();
    // Each touch event is followed by a frame that takes it in. On a bar from 100 to 500 the touch
    // at 200 gives (200 - 100) / 400 = 0.25 and the move to 400 gives 0.75. 700 is held to 1, and
    // 720 leaves it at 1, so listeners hear three values.
    in.TouchDown(0, {200, 100});
    Frames(1);
    in.TouchMove(0, {400, 105});
    Frames(1);
    in.TouchMove(0, {700, 100});
    Frames(1);
    in.TouchMove(0, {720, 100});
    Frames(1);
    in.TouchUp(0, {720, 100});
    Frames(1);
    EXPECT_THAT(heard, ElementsAre(0.25f, 0.75f, 1.f)) << "a value past the end is the end, and no change is no news";
    EXPECT_EQ(fill->Rect().anchorMax.x, 1);

    // Moves the fill but stays silent. The list checked further down shows it, as it goes from 1
    // straight to 0 with no 0.5 between.
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(fill->Rect().anchorMax.x, 0.5f);
    slider->SetValue(-3);
    EXPECT_EQ(slider->Value(), 0);
    EXPECT_THAT(heard, ElementsAre(0.25f, 0.75f, 1.f, 0.f));

    slider->interactable = false;
    // The tap lies in the middle of the bar and would set 0.5 if the slider took it.
    Tap({300, 100});
    EXPECT_EQ(slider->Value(), 0) << "a slider that is not interactable ignores the finger";
}

class ScrollViewTest : public WidgetsTest {
protected:
    // The viewport fills the list, 400 high, and the content hangs from its top edge with a height
    // of 1000. The tests get all their scroll ranges from these two heights.
    ScrollViewTest() {
        LoadScene(R"({"name": "Test", "objects": [
          {"name": "List", "rect": {"pos": [320, 500], "size": [300, 400]},
           "components": [{"type": "Image"}, {"type": "ScrollView"}],
           "children": [{"name": "Viewport", "rect": {"anchors": "stretch", "size": [0, 0]}, "components": [{"type": "Mask"}],
             "children": [{"name": "Content", "rect": {"anchors": "top-stretch", "pivot": [0.5, 1], "size": [0, 1000]}}]}]}]})");
        list_ = Find("List")->GetComponent<engine::ScrollView>();
        content_ = Find("List/Viewport/Content");
    }
    // One finger from y to y + dy in steps of at most 20 pixels, one frame each, then held
    // still for a number of frames, then lifted.
    void Drag(float y, float dy, int holdFrames = 0) {
        auto& in = rt_.GetInput();
        in.TouchDown(0, {320, y});
        Frames(1);
        // A drag of 300 takes 15 steps of exactly 20, and one of -150 takes 8 steps of 18.75. The
        // size of the last step matters, because it sets the speed at which a flick leaves the
        // finger.
        const int steps = static_cast<int>(std::ceil(std::abs(dy) / 20));
        for (int i = 1; i <= steps; ++i) {
            // Computed from the start each time instead of adding up steps, so the last move lands
            // on y + dy and lifting the finger there adds no movement.
            in.TouchMove(0, {320, y + dy * static_cast<float>(i) / static_cast<float>(steps)});
            Frames(1);
        }
        // Frames with the finger down and no movement. They let the speed of the drag die before
        // the lift, and with zero the lift follows the last move directly as a flick.
        Frames(holdFrames);
        in.TouchUp(0, {320, y + dy});
        Frames(1);
    }
    // Both point into the loaded scene, which owns the objects.
    engine::ScrollView* list_ = nullptr;
    Object* content_ = nullptr;
};

TEST_F(ScrollViewTest, ScrollingStaysBetweenTheTopAndTheEndOfTheContent) {
    // Content of 1000 less a viewport of 400. Positions count from 0 at the top to 600 at the end,
    // and setting one outside that range stops at the nearer limit.
    EXPECT_FLOAT_EQ(list_->MaxScroll(), 600);
    list_->SetScrollPosition(-50);
    EXPECT_EQ(list_->ScrollPosition(), 0);
    list_->SetScrollPosition(5000);
    EXPECT_EQ(list_->ScrollPosition(), 600);
    list_->SetScrollPosition(0);

    // Screen y grows upwards, so a negative distance pulls the content down, against the top
    // limit. The frames after it give anything left of the movement time to settle before the
    // exact comparison.
    Drag(500, -150);
    Frames(60);
    EXPECT_EQ(list_->ScrollPosition(), 0) << "pulled down at the top";
    Drag(350, 300, 1);
    EXPECT_FLOAT_EQ(list_->ScrollPosition(), 300) << "the content follows the finger, and a finger held still gives no glide";
    list_->SetScrollPosition(0);
    Drag(350, 300);
    Frames(120);
    // The flick leaves at 20 pixels a frame and would glide about 609 more: it stops at the end.
    EXPECT_EQ(list_->ScrollPosition(), 600) << "flicked past the end";
    // Starts with the list already at its end, so neither the drag itself nor its glide may go
    // beyond 600.
    Drag(320, 400);
    Frames(120);
    EXPECT_EQ(list_->ScrollPosition(), 600) << "pushed past the end";

    // Content rebuilt shorter does not stay scrolled past its new end.
    content_->Rect().sizeDelta.y = 500;
    // The new height is taken into account by the next frame, which brings the position from 600
    // back to 500 - 400 = 100.
    Frames(1);
    EXPECT_EQ(list_->ScrollPosition(), 100);
}

TEST_F(ScrollViewTest, AWheelOverTheListScrollsItAndElsewhereIsLeftToThePinch) {
    // No frame has run yet, and finding the list under the pointer needs the rectangles in place.
    rt_.Layout();
    auto& scene = rt_.GetScene();
    // Negative notches scroll towards the end. The return value says whether a list took the
    // wheel, and false leaves the movement to the caller.
    EXPECT_TRUE(engine::ScrollView::WheelAt(scene, {320, 500}, -2)) << "two notches down";
    EXPECT_FLOAT_EQ(list_->ScrollPosition(), 2 * engine::ScrollView::kUnitsPerNotch);
    // Five notches up from two down would pass the top. The list stops at 0 and still reports the
    // wheel as used, because it did move.
    EXPECT_TRUE(engine::ScrollView::WheelAt(scene, {320, 500}, 5));
    EXPECT_EQ(list_->ScrollPosition(), 0) << "up, and no further than the top";
    EXPECT_FALSE(engine::ScrollView::WheelAt(scene, {40, 40}, -1)) << "nothing to scroll outside the list";
    // Shorter than the viewport's 400, so there is no range left to scroll and the wheel must be
    // passed on even with the pointer over the list.
    content_->Rect().sizeDelta.y = 300;
    Frames(1);
    EXPECT_FALSE(engine::ScrollView::WheelAt(scene, {320, 500}, -1)) << "content that fits has nothing to scroll";
}

TEST_F(ScrollViewTest, AGlideKeepsFramesComingUntilItComesToRest) {
    Drag(350, 300);
    const float lifted = list_->ScrollPosition();
    int gliding = 0;
    // A next change no later than the present time asks for another frame at once, so this runs
    // just as long as the glide wants frames. The limit of 600 turns a glide that never rests into
    // a failed check instead of a test that hangs.
    for (; gliding < 600 && rt_.NextChange() <= rt_.GetClock().Time(); ++gliding) Frames(1);
    EXPECT_GT(gliding, 5);
    EXPECT_LT(gliding, 600);
    const float rest = list_->ScrollPosition();
    EXPECT_GT(rest, lifted + 10) << "the content glided on after the finger lifted";
    // Infinity means nothing is scheduled. Reporting it while the content was still moving would
    // freeze the glide halfway, and never reporting it would keep frames running for nothing.
    EXPECT_EQ(rt_.NextChange(), std::numeric_limits<double>::infinity()) << "at rest the screen waits for input";
    Frames(30);
    EXPECT_EQ(list_->ScrollPosition(), rest) << "nothing moves once the frames may stop";
}

TEST_F(ScrollViewTest, AFingerHeldStillBeforeLiftingLeavesTheContentWhereItIs) {
    // Five moves of 20 and then 20 still frames. The speed at the lift has to come from those last
    // frames and not from the drag as a whole.
    Drag(400, 100, 20);
    EXPECT_FLOAT_EQ(list_->ScrollPosition(), 100);
    Frames(60);
    EXPECT_FLOAT_EQ(list_->ScrollPosition(), 100);
}

TEST_F(ScrollViewTest, AFlickGlidesOnWithItsSpeedDecayingByTheRateEachSecond) {
    // Gives a range of 4600, so the end of the content cannot cut the glide short as it does at
    // the usual height.
    content_->Rect().sizeDelta.y = 5000;
    Drag(350, 300);
    // Five seconds. The speed falls from 1200 to below 1 after about 3.5 s, so the list is at rest
    // when it is compared.
    Frames(300);
    // The last move was 20 pixels in a frame: 1200 units a second, keeping 0.135 of its speed
    // after each second, until it is slower than one unit a second.
    double expected = 300, speed = 1200;
    const double dt = 1.0 / 60, keep = std::pow(0.135, dt);
    // Moves first and slows down afterwards. The order counts: slowing down first would lose about
    // 20 units in all, far more than the tolerance of 0.5.
    for (int frame = 0; std::abs(speed) >= 1 && frame < 1000; ++frame) {
        expected += speed * dt;
        speed *= keep;
    }
    EXPECT_NEAR(list_->ScrollPosition(), expected, 0.5);
    // Checks the model itself against 20 / (1 - keep), about 609, the distance the test of the
    // scroll limits relies on for its flick to overshoot the end.
    EXPECT_NEAR(expected - 300, 609, 1);
}

}  // namespace
