// A question played through the whole program and its automation script: the scene files,
// real taps, the dump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "play_support/PlayFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file that can't be opened gives an empty stream, and json::parse throws on it, so a run that
// wrote no dump fails its test here and not at some later lookup.
json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

// The parameter is the screen's width and height in pixels.
class ScriptRunTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    ScriptRunTest() {
        playtest::RegisterPlayStandIns();
        // The process id keeps test programs running side by side apart, and the counter keeps the
        // tests of one program apart, so no test reads a script, a save or a dump left by another.
        dir_ = fs::temp_directory_path() / ("casebook-playrun-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_));
        playtest::WritePlayFixture(dir_ / "assets", {"GamePanel"});
    }
    ~ScriptRunTest() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Where a point of the picture's frame lies on the canvas of a screen of this size: the
    // picture hangs from the top of the screen, its centre 520 units below the top edge.
    std::string CanvasPoint(double x, double y) const {
        const auto [w, h] = GetParam();
        const double height = 640.0 * h / w;  // a tall phone's canvas is 640 wide
        std::ostringstream out;
        // The canvas counts y upwards from its bottom edge, hence height - 520 for the picture's
        // centre: 616 on 640x1136, and about 866.67 on 1080x2340, whose canvas is about 1386.67
        // high.
        out << 320 + x << " " << height - 520 + y;
        return out.str();
    }
    // The first question's answer point, from the content the game loads.
    std::pair<int, int> FirstAnswer() const {
        const json c = ReadJson(dir_ / "assets/Resources/Json/En/Case1.json");
        const json& s = c["stage"][0]["section"][0];
        return {s["answer_x"].get<int>(), s["answer_y"].get<int>()};
    }

    json Run(const std::string& script) {
        const fs::path file = dir_ / "play.script", dump = dir_ / "dump.json";
        // The temporary stream closes at the end of this statement, so the script is on disk
        // before the program opens it.
        std::ofstream(file) << script;
        const auto [w, h] = GetParam();
        std::vector<std::string> args = {"casebook-play", "--headless", "--assets", (dir_ / "assets").string(),
                                         "--data-dir", (dir_ / "data").string(), "--system-language", "en",
                                         "--screen", std::to_string(w) + "x" + std::to_string(h),
                                         "--script", file.string(), "--dump", dump.string()};
        std::vector<char*> argv;
        // The pointers lead into the strings of args, which must stay alive and unchanged until
        // RunCasebook returns.
        for (auto& a : args) argv.push_back(a.data());
        // The program runs inside the test's own process, so what an earlier run left behind is
        // cleared first.
        gamesupport::GameHarness::ResetProcessState();
        // ASSERT can't be used in a function that returns a value, so a failed run is recorded and
        // the dump is still read.
        EXPECT_EQ(casebook::RunCasebook(static_cast<int>(argv.size()), argv.data(), playtest::RegisterPlayStandIns), 0);
        return ReadJson(dump);
    }

    static inline int counter_ = 0;
    fs::path dir_;
};

bool ShownIn(const json& dump, const std::string& name) {
    for (const auto& n : dump["shown"])
        if (n == name) return true;
    return false;
}

TEST_P(ScriptRunTest, TappingTheAnswerPointAndSubmittingReachesTheSolution) {
    const auto [x, y] = FirstAnswer();
    // The tap lands 10 units right of the answer point and 10 below it: a hit needs to be near,
    // not exact. The wait gives the verdict time to open before its close button is clicked.
    const json dump = Run("frames 2\n"
                          "click Canvas/GamePanel/TutorialPanel/CloseBtn\n"
                          "tap " + CanvasPoint(x + 10, y - 10) + "\n"
                          "click Canvas/GamePanel/UI/AnswerBtn\n"
                          "wait 1.1\n"
                          "click Canvas/RigthtPanel/CloseBtn\n");
    EXPECT_TRUE(ShownIn(dump, "SolvePanel")) << dump["shown"];
    EXPECT_FALSE(ShownIn(dump, "RigthtPanel"));
    // A hit costs nothing, in the running game and in the saved store alike.
    EXPECT_EQ(dump["tili"], 50);
    EXPECT_EQ(dump["store"]["tili"], 50);
}

TEST_P(ScriptRunTest, TappingElsewhereCostsFiveStaminaAndShowsTheIncorrectAnswerScreen) {
    const auto [x, y] = FirstAnswer();
    // The miss goes 150 units sideways, towards the picture's middle or past it: an answer at x =
    // 200 is tapped at 50, one at -100 at 50. Going outwards could leave the picture.
    const json dump = Run("frames 2\n"
                          "click Canvas/GamePanel/TutorialPanel/CloseBtn\n"
                          "tap " + CanvasPoint(x > 0 ? x - 150 : x + 150, y) + "\n"
                          "click Canvas/GamePanel/UI/AnswerBtn\n"
                          "wait 1.1\n");
    EXPECT_TRUE(ShownIn(dump, "NotPanel")) << dump["shown"];
    EXPECT_FALSE(ShownIn(dump, "RigthtPanel"));
    // One miss takes 5 from the full 50, and the store must hold the new value as well.
    EXPECT_EQ(dump["tili"], 45);
    EXPECT_EQ(dump["store"]["tili"], 45);
}

// On the first screen canvas units equal pixels; the second scales them and has a taller canvas,
// which shows a tap that ignores either.
INSTANTIATE_TEST_SUITE_P(Screens, ScriptRunTest, ::testing::Values(std::pair{640, 1136}, std::pair{1080, 2340}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
