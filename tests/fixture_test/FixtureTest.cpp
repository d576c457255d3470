// Runs the fixture screen through the whole program (scene file, widgets, input, script,
// software rendering, dump) and checks what the script did to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "fixture/FixtureComponents.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

const json* FindObject(const json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

class FixtureRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        out_ = fs::path(CASEBOOK_BINARY_DIR) / "fixture";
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
        for (auto& a : args) argv.push_back(a.data());
        const fs::path cwd = fs::current_path();
        fs::current_path(out_);
        status_ = casebook::RunCasebook(static_cast<int>(argv.size()), argv.data(), fixture::RegisterFixtureComponents);
        fs::current_path(cwd);
    }
    static inline fs::path out_;
    static inline int status_ = -1;
};

TEST_F(FixtureRun, ScriptRunsToTheEndAndWritesBothScreenshots) {
    ASSERT_EQ(status_, 0);
    for (const char* f : {"fixture-start.png", "fixture-end.png"}) {
        ASSERT_TRUE(fs::exists(out_ / f)) << f;
        EXPECT_GT(fs::file_size(out_ / f), 10000u) << f;
    }
}

TEST_F(FixtureRun, PinchZoomsAndDragMovesThePictureInsideItsMask) {
    ASSERT_EQ(status_, 0);
    const json start = ReadJson(out_ / "fixture-start.json"), end = ReadJson(out_ / "fixture-end.json");
    const json* a = FindObject(start, "Canvas/PictureMask/Picture");
    const json* b = FindObject(end, "Canvas/PictureMask/Picture");
    ASSERT_TRUE(a && b);
    const double w0 = (*a)["rect"][2], w1 = (*b)["rect"][2];
    EXPECT_NEAR(w0, 300, 0.5);
    EXPECT_NEAR(w1 / w0, 1.675, 0.01);  // 40 canvas units of spread at 1.6875 px per unit
    // The centre moved right and up with the finger.
    const double cx0 = (*a)["rect"][0].get<double>() + w0 / 2, cx1 = (*b)["rect"][0].get<double>() + w1 / 2;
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
    const double x0 = (*FindObject(start, "Canvas/Badge"))["rect"][0], x1 = (*FindObject(end, "Canvas/Badge"))["rect"][0];
    // Started in the first frame's start steps, it has had one frame by the first dump.
    EXPECT_NEAR(x1 - x0, 400 - 400 * 1.0 / 60.0, 1.0);
}

TEST_F(FixtureRun, ButtonClickShowsTheSecondGroup) {
    ASSERT_EQ(status_, 0);
    const json start = ReadJson(out_ / "fixture-start.json"), end = ReadJson(out_ / "fixture-end.json");
    EXPECT_EQ((*FindObject(start, "Canvas/SecondGroup/Card"))["visible"], false);
    EXPECT_EQ((*FindObject(end, "Canvas/SecondGroup/Card"))["visible"], true);
}

}  // namespace
