// The automation interface, end to end: the program is run in-process on a small scene with
// scripts, and its exit status, error lines and dump are checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "support/ScopedEnv.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The scene the scripts run on, shared with the script parser's fuzz target.
const fs::path kScene = fs::path(CASEBOOK_SOURCE_DIR) / "tests" / "app" / "ScriptScene.json";

class Program : public ::testing::Test {
protected:
    // Process id and test name keep tests running side by side out of each other's folders. The
    // folder is removed first because a process id can come round again after a run that was cut
    // off. The scene is copied, not used in place, as some tests overwrite or delete it.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("casebook-script-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "assets" / "Scenes");
        fs::copy_file(kScene, dir_ / "assets" / "Scenes" / "Main.scene.json");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Binary mode keeps the line ends as given. The stream is a temporary, so the file is written
    // out and closed by the end of the statement, before the program reads it.
    static void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

    // Runs the program with a script; returns the exit status and keeps what it printed.
    int Run(const std::string& script, std::vector<std::string> extra = {}) {
        WriteFile(dir_ / "run.script", script);
        std::vector<std::string> args = {"casebook", "--headless", "--assets", (dir_ / "assets").string(), "--data-dir",
                                         (dir_ / "data").string(), "--script", (dir_ / "run.script").string(),
                                         "--dump", (dir_ / "dump.json").string()};
        // Extra options come last, after the full set that every scripted run gets.
        args.insert(args.end(), extra.begin(), extra.end());
        return RunArgs(std::move(args));
    }
    // Takes the strings by value because argv points into their buffers: they must stay alive and
    // unmoved until the program returns. The pointers are therefore collected only once the list
    // is complete.
    int RunArgs(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        ::testing::internal::CaptureStderr();
        const int status = casebook::RunCasebook(static_cast<int>(argv.size()), argv.data());
        // Replaces what the previous run printed, so err_ describes only the latest run.
        err_ = ::testing::internal::GetCapturedStderr();
        return status;
    }
    // Reads the file that Run names with --dump. A direct RunArgs without that option does not
    // refresh it.
    json Dump() const {
        std::ifstream in(dir_ / "dump.json");
        return json::parse(in);
    }
    // Returns a pointer into the given dump, or null if the path is not listed. The dump must
    // outlive the pointer; passing a temporary is fine only when the result is used within the
    // same expression.
    static const json* Object(const json& dump, const std::string& path) {
        for (const auto& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    fs::path dir_;
    std::string err_;
};

TEST_F(Program, FailingCommandsNameTheirLineAndExitWithTwo) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames 1\n# comment\n\njump 3\n", "script:4: unknown command 'jump'"},
        {"click Canvas/Nope\n", "script:1: click: no object at 'Canvas/Nope'"},
        {"click Canvas/Hidden\n", "script:1: click: 'Canvas/Hidden' is not active"},
        {"frames many\n", "script:1: the number of frames must be a number, not 'many'"},
        {"frames 1.5\n", "script:1: the number of frames must be a whole number, not '1.5'"},
        // Counts past what an int holds once wrapped round and ran no frame at all.
        {"frames 2147483648\n", "script:1: the number of frames is too large: 2147483648 (at most 2147483647)"},
        {"wait 1e9\n", "script:1: wait: 1e9 s is too large (at most 35791394 s)"},
        {"touch down 4294967296 1 2\n", "script:1: the finger id is too large"},
        {"tap 10\n", "script:1: tap: missing y"},
        {"touch sideways 1 2 3\n", "script:1: touch: the change is down, move or up, not 'sideways'"},
        {"key home\n", "script:1: key: only 'back' is known, not 'home'"},
        {"host TestBackCall\n", "script:1: host: the game has named no object to the host"},
    };
    for (const auto& c : cases) {
        // Status 2 means that the script failed. Start-up errors, tested further down, give 1.
        EXPECT_EQ(Run(c.script), 2) << c.script;
        // The message is searched for within the output, so text printed before or after it does
        // not matter.
        EXPECT_NE(err_.find(c.message), std::string::npos) << c.script << " printed: " << err_;
    }
}

TEST_F(Program, ClickGoesThroughTheHitTestAndTheDumpReportsCanvasUnits) {
    ASSERT_EQ(Run("frames 1\nclick Canvas/Box\n"), 0) << err_;
    // Kept in a variable because the pointers returned by Object below point into it.
    const json d = Dump();
    for (const char* key : {"scene", "store", "hostCalls", "analytics", "log", "objects"}) EXPECT_TRUE(d.contains(key)) << key;
    EXPECT_EQ(d["scene"], "Main");
    // 1080x1920 fits 640x1136 at 1.6875 (a canvas of 640 x 1137.8); the box sits at its centre.
    const json* box = Object(d, "Canvas/Box");
    ASSERT_NE(box, nullptr);
    // The scale is the smaller of 1080 / 640 = 1.6875 and 1920 / 1136 = 1.690. The canvas is then
    // 640 wide with its centre at 320, and a box 100 wide starts at 320 - 50 = 270.
    EXPECT_NEAR((*box)["rect"][0].get<double>(), 270, 0.01);
    // 1920 / 1.6875 is 1137.8, half of that is 568.9, and taking off 25, half the box's height,
    // leaves 543.9.
    EXPECT_NEAR((*box)["rect"][1].get<double>(), 1920 / 1.6875 / 2 - 25, 0.01);
    EXPECT_NEAR((*box)["rect"][2].get<double>(), 100, 0.01);
    EXPECT_EQ((*Object(d, "Canvas/Box/Label"))["text"], "按钮 Button");
    EXPECT_EQ((*Object(d, "Canvas/Layer"))["visible"], true);  // the click showed it
    EXPECT_EQ(Object(d, "Canvas/Hidden"), nullptr);            // inactive objects are not listed
}

TEST_F(Program, TapLandsAtCanvasCoordinatesOnAnotherScreenSize) {
    // 720x1280 fits the canvas at 1.125; the box's centre is (320, 568) in canvas units.
    ASSERT_EQ(Run("tap 320 568\n", {"--screen", "720x1280"}), 0) << err_;
    EXPECT_EQ((*Object(Dump(), "Canvas/Layer"))["visible"], true);
    // A new run loads the scene again, so the layer shown by the first tap is hidden once more.
    // The box spans 270 to 370 across, so a tap at x = 100 misses it and the layer stays hidden.
    ASSERT_EQ(Run("tap 100 100\n", {"--screen", "720x1280"}), 0) << err_;
    EXPECT_EQ((*Object(Dump(), "Canvas/Layer"))["visible"], false);
}

TEST_F(Program, BrokenSceneFileStopsTheProgramWithFileAndObject) {
    WriteFile(dir_ / "assets" / "Scenes" / "Main.scene.json",
              R"({"name": "Main", "objects": [{"name": "Canvas", "children": [{"name": "Bad", "components": [{"type": "Imgae"}]}]}]})");
    // The mistyped component is inside a child object, so the message has to give the path down to
    // it, not just the name of the root.
    EXPECT_EQ(Run("frames 1\n"), 1);
    EXPECT_NE(err_.find("Scenes/Main.scene.json: object 'Canvas/Bad': unknown component type 'Imgae'"), std::string::npos) << err_;
    // With the file gone, the same exit status must come with a different reason.
    fs::remove(dir_ / "assets" / "Scenes" / "Main.scene.json");
    EXPECT_EQ(Run("frames 1\n"), 1);
    EXPECT_NE(err_.find("Main.scene.json: no such scene file"), std::string::npos) << err_;
}

TEST_F(Program, BadCommandLinesAreStartUpErrors) {
    EXPECT_EQ(Run("frames 1\n", {"--screen", "big"}), 1);
    EXPECT_NE(err_.find("--screen is WxH"), std::string::npos) << err_;

    // RunArgs is used directly here because Run would add the --script option whose absence is
    // being tested.
    EXPECT_EQ(RunArgs({"casebook", "--headless", "--assets", (dir_ / "assets").string()}), 1);
    EXPECT_NE(err_.find("casebook: --headless runs an automation script: give it --script FILE"), std::string::npos) << err_;

    const std::string missing = (dir_ / "no-such.script").string();
    EXPECT_EQ(RunArgs({"casebook", "--headless", "--assets", (dir_ / "assets").string(), "--script", missing}), 1);
    EXPECT_NE(err_.find("casebook: " + missing + ": cannot read the script (No such file or directory)"), std::string::npos) << err_;
    // A folder exists, so it cannot be reported as a missing file; it has a message of its own.
    EXPECT_EQ(RunArgs({"casebook", "--headless", "--assets", (dir_ / "assets").string(), "--script", dir_.string()}), 1);
    EXPECT_NE(err_.find(": cannot read the script (it is a folder)"), std::string::npos) << err_;
}

TEST_F(Program, WithoutADisplayTheWindowedGameSaysWhyAndHowToRunIt) {
    // A null value stands for a variable that is not set at all. All three are cleared so that the
    // test gives the same result on a machine that has a display.
    testsupport::ScopedEnv env({{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}});
    EXPECT_EQ(RunArgs({"casebook", "--assets", (dir_ / "assets").string(), "--data-dir", (dir_ / "data").string()}), 1);
    EXPECT_NE(err_.find("casebook: cannot open a window: no display was found"), std::string::npos) << err_;
    EXPECT_NE(err_.find("casebook --headless --script FILE"), std::string::npos) << err_;
}

TEST_F(Program, SavesGoToOneFolderNamedAfterTheGameInTheUserDataFolder) {
    WriteFile(dir_ / "run.script", "frames 1\n");
    // Leaves out --data-dir, so the program has to work out the folder from the environment.
    auto runWithoutDataDir = [&] {
        return RunArgs({"casebook", "--headless", "--assets", (dir_ / "assets").string(), "--script", (dir_ / "run.script").string()});
    };
    const fs::path xdg = dir_ / "xdg";
    {
        // What an earlier build left: its store and analytics two levels down.
        const fs::path earlier = xdg / "Casebook" / "Casebook";
        // A real run fills the old folder, so there is a genuine store to move. It names the
        // folder explicitly and comes before XDG_DATA_HOME is changed.
        ASSERT_EQ(RunArgs({"casebook", "--headless", "--assets", (dir_ / "assets").string(), "--data-dir", earlier.string(),
                           "--script", (dir_ / "run.script").string()}),
                  0)
            << err_;
        // Replaces the analytics with one recognisable line, which can be looked for after the
        // move.
        WriteFile(earlier / "analytics.jsonl", "{\"event\":\"earlier\"}\n");
        testsupport::ScopedEnv env({{"XDG_DATA_HOME", xdg.c_str()}});
        ASSERT_EQ(runWithoutDataDir(), 0) << err_;
        EXPECT_TRUE(fs::is_regular_file(xdg / "casebook" / "store.db"));
        std::ifstream moved(xdg / "casebook" / "analytics.jsonl");
        std::string first;
        // Only the first line is compared, because the run that moved the file may have added
        // events after it.
        std::getline(moved, first);
        EXPECT_EQ(first, "{\"event\":\"earlier\"}");
        // The old and new folder names differ only in the case of the first letter, so this check
        // relies on a file system that tells them apart.
        EXPECT_FALSE(fs::exists(xdg / "Casebook")) << "the earlier folder stays behind";
    }
    {
        // An empty XDG_DATA_HOME counts as unset, not as the file system's root.
        testsupport::ScopedEnv env({{"XDG_DATA_HOME", ""}, {"HOME", (dir_ / "home").c_str()}});
        ASSERT_EQ(runWithoutDataDir(), 0) << err_;
        // With the variable empty, the folder falls back to .local/share under HOME, which points
        // into the test's own folder so that the user's real saves are not touched.
        EXPECT_TRUE(fs::is_regular_file(dir_ / "home" / ".local" / "share" / "casebook" / "store.db"));
    }
}

TEST_F(Program, ErrorLinesOfTheLogAlsoGoToStderrWhenHeadless) {
    // The program has not run yet, so the data folder must be created before a file can be put in
    // it.
    fs::create_directories(dir_ / "data");
    WriteFile(dir_ / "data" / "store.db", "this is not a database, only text that fills its place");
    // A damaged store is reported but does not stop the game, so the status is still 0.
    ASSERT_EQ(Run("frames 1\n"), 0) << err_;
    EXPECT_NE(err_.find("[error]"), std::string::npos) << err_;
    EXPECT_NE(err_.find("is damaged"), std::string::npos) << err_;
    // The rest of the log stays in the dump.
    EXPECT_EQ(err_.find("[info]"), std::string::npos) << err_;
}

}  // namespace
