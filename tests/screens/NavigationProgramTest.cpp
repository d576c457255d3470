// The program on the real scene through its automation interface: a script from the intro
// to a question of a chosen stage, then the language switch, read back from the dumps.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "game_support/GameTestSupport.h"

namespace screenstest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the whole program on the real assets with a written script and judges it by its exit code
// and the dumps it leaves. Run writes the script and starts the program, so it comes before Dump,
// which parses one result; Shown and Texts pick out the panels and the labels by path. Table reads
// key=value lines, split at the first equals sign and skipped without one, so that labels from
// before and after the language switch can be matched through their keys.
std::map<std::string, std::string> Table(const std::string& name) {
    std::ifstream in(gamesupport::RealAssets() / "Resources" / (name + ".txt"));
    std::map<std::string, std::string> table;
    for (std::string line; std::getline(in, line);)
        if (const auto eq = line.find('='); eq != std::string::npos) table.emplace(line.substr(0, eq), line.substr(eq + 1));
    return table;
}

class NavigationProgramTest : public ::testing::Test {
protected:
    // Runs the script; each "dump NAME" in it writes NAME.json in the run's folder.
    void Run(const std::string& script, const std::string& screen) {
        // The program runs inside the test process, once for each screen size, so what an earlier
        // run left in process state has to go first.
        gamesupport::GameHarness::ResetProcessState();
        std::string text;
        std::istringstream in(script);
        for (std::string line; std::getline(in, line);)
            text += line.starts_with("dump ") ? "dump " + (Dir() / (line.substr(5) + ".json")).string() + "\n" : line + "\n";
        fs::create_directories(Dir());
        // The stream is a temporary, so the script is flushed and closed before the program opens
        // it.
        std::ofstream(Dir() / "s.script") << text;
        std::vector<std::string> args = {"casebook", "--headless", "--assets", gamesupport::RealAssets().string(), "--data-dir",
                                         (Dir() / "data").string(), "--script", (Dir() / "s.script").string(), "--screen", screen,
                                         "--system-language", "en"};
        // These pointers reach into the strings of args, so args must stay alive and unchanged
        // until RunCasebook returns.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        ASSERT_EQ(casebook::RunCasebook(static_cast<int>(argv.size()), argv.data()), 0);
    }
    // A dump that was not written fails the test here, as json::parse throws on a stream it cannot
    // read.
    json Dump(const std::string& name) { return json::parse(std::ifstream(Dir() / (name + ".json"))); }
    fs::path Dir() { return assets_.Dir() / "run"; }
    static std::vector<std::string> Shown(const json& d) { return d["shown"].get<std::vector<std::string>>(); }
    static std::map<std::string, std::string> Texts(const json& d) {
        std::map<std::string, std::string> out;
        for (const auto& o : d["objects"])
            if (o.contains("text")) out[o["path"]] = o["text"];
        return out;
    }

    ptest::TempAssets assets_;
};

// Each step relies on the ones before: both waits outlast the intro, OpenBtn makes stage 2
// choosable, and the card, the question and the tutorial are closed before BackBtn is pressed.
// After CnBtn, one frame is enough to find the new scene at its intro.
constexpr const char* kScript = R"(wait 2.2
dump menu
click Canvas/StartGamePanel/bg/OpenBtn
click Canvas/StartGamePanel/bg/StartBtn
dump start
click Canvas/StageStrart
click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn
click Canvas/GamePanel/TutorialPanel/CloseBtn
click Canvas/GamePanel/UI/BackBtn
dump choice
click Canvas/ChoiceLevelPanel/Stage Scroll View/Viewport/Content/Stage1/ContinueBtn
dump sections
click Canvas/SectionPanel/bg/Section Scroll View/Viewport/Content/Section2
dump questions
click Canvas/ShowSectionQuestionPanel/Question Scroll View/Viewport/Content/Question3
dump game
click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn
click Canvas/GamePanel/UI/ConfigBtn
dump english
click Canvas/ConfigPanel/bg/IsConfigBG/CnBtn
frames 1
dump reloaded
wait 2.2
dump chinese
)";

TEST_F(NavigationProgramTest, FromTheIntroThroughTheListsIntoAQuestionAndOverToChinese) {
    for (const char* screen : {"640x1136", "1080x2340"}) {
        SCOPED_TRACE(screen);
        // Clears the dumps and the saved data of the previous size, so the second run starts anew
        // too.
        fs::remove_all(Dir());
        Run(kScript, screen);
        using V = std::vector<std::string>;
        EXPECT_EQ(Shown(Dump("menu")), V{"StartGamePanel"});
        EXPECT_EQ(Shown(Dump("start")), (V{"GamePanel", "QuestionPanel", "StageStrart"}));
        EXPECT_EQ(Shown(Dump("choice")), V{"ChoiceLevelPanel"});
        EXPECT_EQ(Shown(Dump("sections")), (V{"ChoiceLevelPanel", "SectionPanel"}));
        EXPECT_EQ(Shown(Dump("questions")), (V{"ChoiceLevelPanel", "ShowSectionQuestionPanel"}));
        const json game = Dump("game");
        EXPECT_EQ(Shown(game), (V{"GamePanel", "QuestionPanel"}));
        EXPECT_EQ(game["cursor"], (json{{"json", 1}, {"stage", 2}, {"section", 3}}));
        EXPECT_EQ(game["max"], (json{{"json", 1}, {"stage", 1}, {"section", 1}})) << "browsing reaches nothing";
        EXPECT_EQ(Shown(Dump("reloaded")), V{"StartImage"});
        EXPECT_EQ(Dump("chinese")["language"], "Cn");

        // Every label that read a table's English reads its Chinese after the switch, and no
        // English one is left anywhere.
        const auto english = Table("English"), chinese = Table("Chinese");
        // One English text may stand for several keys ("Close"); its label reads one of theirs.
        std::map<std::string, std::set<std::string>> onlyEnglish;
        // Texts equal in both languages are left out, since they could not show a switch. Keys
        // sharing an English text pool their Chinese ones, and an English key missing from the
        // Chinese table makes at() throw.
        for (const auto& [key, text] : english)
            if (chinese.at(key) != text) onlyEnglish[text].insert(chinese.at(key));
        // Before: what any English dump showed (a list switched off shows nothing).
        std::map<std::string, std::string> before;
        // merge keeps the entry already there, so a path seen in several dumps has the text of the
        // earliest.
        for (const char* name : {"menu", "start", "choice", "sections", "questions", "game", "english"}) before.merge(Texts(Dump(name)));
        const auto after = Texts(Dump("chinese"));
        int labels = 0;
        for (const auto& [path, text] : before) {
            const auto it = onlyEnglish.find(text);
            // The tutorial, say, is not shown again in the new scene: nothing to compare.
            if (it == onlyEnglish.end() || !after.contains(path)) continue;
            ++labels;
            EXPECT_TRUE(it->second.contains(after.at(path))) << path << ": " << after.at(path);
        }
        // Without a floor the loop could pass by comparing nothing, as labels without a match are
        // skipped.
        EXPECT_GT(labels, 60) << "the menu, the choice screen, the lists, the card, the log, the settings and the game's";
        // Goes over every label after the switch, also those at paths that no English dump had.
        for (const auto& [path, text] : after) EXPECT_FALSE(onlyEnglish.contains(text)) << path << ": " << text;
        for (const char* path : {"Canvas/StartGamePanel/bg/StartBtn/Text", "Canvas/ChoiceLevelPanel/Title",
                                 "Canvas/SectionPanel/bg/Title", "Canvas/ShowSectionQuestionPanel/Title", "Canvas/StageStrart/Tap",
                                 "Canvas/LogPanel/bg/ShowTextBG/Title", "Canvas/ConfigPanel/bg/IsConfigBG/Title",
                                 "Canvas/ChoiceLevelPanel/Stage Scroll View/Viewport/Content/Stage1/ContinueBtn/Text"}) {
            ASSERT_TRUE(before.contains(path)) << path;
            EXPECT_TRUE(onlyEnglish.contains(before.at(path))) << path << " is among them";
        }
    }
}

}  // namespace
}  // namespace screenstest
