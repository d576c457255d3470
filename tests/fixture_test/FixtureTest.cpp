// Runs the fixture screen through the whole program (scene file, widgets, input, script,
// software rendering, dump) and checks what the script did to it.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "fixture/FixtureComponents.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A file that can't be opened gives the parser empty input, and json::parse throws on that, so a
// dump the run did not write fails the test here instead of being compared as an empty value.
json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

using Rgb = std::array<int, 3>;

// A screenshot's pixels, read back as the player would see them (origin top-left).
class Picture {
public:
    // When the image can't be loaded or converted, pixels_ stays null. Width(), Height() and At()
    // dereference it unchecked, so a test has to assert Loaded() first.
    explicit Picture(const fs::path& png) {
        if (SDL_Surface* loaded = IMG_Load(png.string().c_str())) {
            // RGBA32 puts red, green, blue and alpha in that byte order in memory on any machine,
            // whatever layout the PNG was loaded with. At() depends on this when it reads bytes 0
            // to 2 of a four-byte pixel.
            pixels_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
            SDL_FreeSurface(loaded);
        }
    }
    bool Loaded() const { return pixels_ != nullptr; }
    int Width() const { return pixels_->w; }
    int Height() const { return pixels_->h; }
    Rgb At(int x, int y) const {
        // Rows are stepped by pitch, which counts bytes and may include padding beyond four times
        // the width. The coordinates are not range-checked.
        const auto* p = static_cast<const unsigned char*>(pixels_->pixels) + y * pixels_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> pixels_{nullptr, SDL_FreeSurface};
};

::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected) {
    // The tolerance applies to each channel separately and includes its limit: an expected red of
    // 200 accepts 194 to 206. The first channel outside it ends the comparison with both colours
    // in the message.
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > 6)
            return ::testing::AssertionFailure() << "rgb(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ") instead of rgb("
                                                 << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
    return ::testing::AssertionSuccess();
}

// The result points into the dump passed in, so that json value must outlive it. A path that is
// not listed gives null.
const json* FindObject(const json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

class FixtureRun : public ::testing::Test {
protected:
    // The program runs once for the whole suite, and every test then reads the same exit status,
    // screenshots and dumps. The tests leave those files unchanged, so their order does not
    // matter.
    static void SetUpTestSuite() {
        out_ = fs::path(CASEBOOK_BINARY_DIR) / "fixture";
        // Clearing the folder keeps old screenshots from passing for new ones, and lets copy_file
        // and the symlink calls below succeed, as they fail on an existing target. remove_all
        // deletes the links themselves, not the game's folders behind them.
        fs::remove_all(out_);
        const fs::path assets = out_ / "assets";
        fs::create_directories(assets / "Scenes");
        fs::copy_file(fs::path(CASEBOOK_SOURCE_DIR) / "tests/fixture/assets/Scenes/Main.scene.json", assets / "Scenes/Main.scene.json");
        // The fixture draws with the game's own pictures and font.
        const fs::path game = fs::path(CASEBOOK_BINARY_DIR) / "assets";
        fs::create_directory_symlink(game / "Resources", assets / "Resources");
        fs::create_directory_symlink(game / "Fonts", assets / "Fonts");
        const std::string script = (fs::path(CASEBOOK_SOURCE_DIR) / "tests/fixture/fixture.script").string();
        const std::string assetsArg = assets.string(), data = (out_ / "data").string();
        std::vector<std::string> args = {"casebook-fixture", "--headless", "--assets", assetsArg, "--data-dir", data, "--script", script};
        std::vector<char*> argv;
        // These pointers refer to the characters owned by args, so args must stay alive and
        // unmodified until RunCasebook returns.
        for (auto& a : args) argv.push_back(a.data());
        const fs::path cwd = fs::current_path();
        // The tests look for the run's output directly in out_, so it is the working directory
        // during the run. The previous directory is put back afterwards for the rest of the test
        // program.
        fs::current_path(out_);
        status_ = casebook::RunCasebook(static_cast<int>(argv.size()), argv.data(), fixture::RegisterFixtureComponents);
        fs::current_path(cwd);
    }
    static inline fs::path out_;
    // Starts as a failure value, so the status assertion opening each test stops it if the run
    // returned no exit status.
    static inline int status_ = -1;
};

// Places on the 1080 x 1920 screen (1.6875 pixels per canvas unit, the canvas centred).
constexpr Rgb kBackdrop{0x46, 0x57, 0x7a};
constexpr Rgb kRingRed{200, 85, 61};
constexpr Rgb kPanelFrame{58, 25, 21};
constexpr Rgb kCard{244, 236, 220};

TEST_F(FixtureRun, ScreenshotsShowTheHalfFilledRingAndTheGroupTheClickShowed) {
    ASSERT_EQ(status_, 0);
    const Picture start(out_ / "fixture-start.png"), end(out_ / "fixture-end.png");
    ASSERT_TRUE(start.Loaded() && end.Loaded());
    ASSERT_EQ(start.Width(), 1080);
    ASSERT_EQ(start.Height(), 1920);
    for (const Picture* p : {&start, &end}) {
        // The ring, centred at (810, 808), is filled over its right half only.
        EXPECT_TRUE(Near(p->At(880, 808), kRingRed)) << "the ring's right half";
        EXPECT_TRUE(Near(p->At(740, 808), kBackdrop)) << "the ring's left half is not drawn";
        EXPECT_TRUE(Near(p->At(810, 808), kBackdrop)) << "the ring's hole";
    }
    // The second group's card covers the panel's bottom frame once the click showed it.
    EXPECT_TRUE(Near(start.At(540, 640), kPanelFrame)) << "before the click";
    // This is the same pixel that showed the dark frame in the first screenshot, so the change of
    // colour comes from what happened between the two.
    EXPECT_TRUE(Near(end.At(540, 640), kCard)) << "after the click";
    EXPECT_TRUE(Near(end.At(300, 640), kCard));
}

TEST_F(FixtureRun, PinchZoomsAndDragMovesThePictureInsideItsMask) {
    ASSERT_EQ(status_, 0);
    const json start = ReadJson(out_ / "fixture-start.json"), end = ReadJson(out_ / "fixture-end.json");
    const json* a = FindObject(start, "Canvas/PictureMask/Picture");
    const json* b = FindObject(end, "Canvas/PictureMask/Picture");
    ASSERT_TRUE(a && b);
    // A dumped rect is x, y, width, height, hence index 2 for the width.
    const double w0 = (*a)["rect"][2], w1 = (*b)["rect"][2];
    EXPECT_NEAR(w0, 300, 0.5);
    // The spread is 40 * 1.6875 = 67.5 pixels, and the expected ratio is 1 + 67.5 / 100 = 1.675,
    // which takes the width from 300 to about 502.5.
    EXPECT_NEAR(w1 / w0, 1.675, 0.01);  // 40 canvas units of spread at 1.6875 px per unit
    // The centre moved right and up with the finger.
    const double cx0 = (*a)["rect"][0].get<double>() + w0 / 2, cx1 = (*b)["rect"][0].get<double>() + w1 / 2;
    // Centres are compared because zooming moves the edges too: growing from 300 to 502.5 about a
    // fixed centre would shift the left edge by 101.25. In the dump y grows upwards, unlike in
    // Picture, so the upward move is a positive 42.
    const double cy0 = (*a)["rect"][1].get<double>() + (*a)["rect"][3].get<double>() / 2;
    const double cy1 = (*b)["rect"][1].get<double>() + (*b)["rect"][3].get<double>() / 2;
    EXPECT_NEAR(cx1 - cx0, 60, 0.5);
    EXPECT_NEAR(cy1 - cy0, 42, 0.5);
}

TEST_F(FixtureRun, ListIsCopiedFromItsTemplateAndScrolls) {
    ASSERT_EQ(status_, 0);
    const json start = ReadJson(out_ / "fixture-start.json"), end = ReadJson(out_ / "fixture-end.json");
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(FindObject(start, "Canvas/List/Viewport/Content/Entry" + std::to_string(i))) << i;
    const json* e0 = FindObject(start, "Canvas/List/Viewport/Content/Entry1");
    const json* e1 = FindObject(end, "Canvas/List/Viewport/Content/Entry1");
    ASSERT_TRUE(e0 && e1);
    EXPECT_FALSE(e0->contains("text"));  // the text sits on the child label
    EXPECT_GT((*e1)["rect"][1].get<double>(), (*e0)["rect"][1].get<double>() + 50);  // swiped up
}

TEST_F(FixtureRun, RoutineAndTweenShowTheirEffectsInALaterFrame) {
    ASSERT_EQ(status_, 0);
    const json start = ReadJson(out_ / "fixture-start.json"), end = ReadJson(out_ / "fixture-end.json");
    EXPECT_EQ((*FindObject(start, "Canvas/Status"))["text"], "协程等待中 · routine waiting");
    EXPECT_EQ((*FindObject(end, "Canvas/Status"))["text"], "协程已完成 · routine finished");
    // A full travel of 400 over 60 frames is about 6.67 per frame. With one frame already spent at
    // the first dump, about 393.33 remains between the two.
    const double x0 = (*FindObject(start, "Canvas/Badge"))["rect"][0], x1 = (*FindObject(end, "Canvas/Badge"))["rect"][0];
    // Started in the first frame's start steps, it has had one frame by the first dump.
    EXPECT_NEAR(x1 - x0, 400 - 400 * 1.0 / 60.0, 1.0);
}

TEST_F(FixtureRun, ButtonClickShowsTheSecondGroup) {
    ASSERT_EQ(status_, 0);
    const json start = ReadJson(out_ / "fixture-start.json"), end = ReadJson(out_ / "fixture-end.json");
    // The card is expected in both dumps, since a hidden object is still listed, with visible set
    // to false.
    EXPECT_EQ((*FindObject(start, "Canvas/SecondGroup/Card"))["visible"], false);
    EXPECT_EQ((*FindObject(end, "Canvas/SecondGroup/Card"))["visible"], true);
}

}  // namespace
