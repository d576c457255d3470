// The whole game played through the real program, as a player would: real taps and clicks
// through the automation interface, from a fresh data folder to the end of the last case.
// Every answer point is read from the content, so the run follows the cases as they are
// written; the picture is found through the dump's object rects.
//
// The run keeps its folder (build/playthrough) for a look after a failure: the scripts, the
// dumps they wrote and what the program printed.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace playthrough {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kBuild = CASEBOOK_BINARY_DIR;
const fs::path kRun = kBuild / "playthrough";
// A tall phone, where the layout has the most room to go wrong.
constexpr const char* kScreen = "1080x2340";
// The picture is 600 x 800 units at rest; answer points are in its own unzoomed frame.
constexpr float kPictureW = 600, kPictureH = 800;

struct Question {
    int json = 0, stage = 0, section = 0;
    float x = 0, y = 0;
    std::string name;  // the English question name, as the question screen titles it
};

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot read");
    return json::parse(in);
}

// Every question in playing order, from the assembled content the program loads.
std::vector<Question> Content() {
    const fs::path resources = kBuild / "assets" / "Resources";
    const json config = ReadJson(resources / "Json/StageNum/StageConfig.json");
    std::vector<Question> out;
    for (int c = 1; c <= config["stageNum"].get<int>(); ++c) {
        const json& row = config["stage"].at(static_cast<std::size_t>(c - 1));
        const json cases = ReadJson(resources / (row["EnStagePath"].get<std::string>() + ".json"));
        const int stages = std::min<int>(row["sectionNum"].get<int>(), static_cast<int>(cases["stage"].size()));
        for (int s = 1; s <= stages; ++s) {
            const json& stage = cases["stage"].at(static_cast<std::size_t>(s - 1));
            for (int q = 1; q <= 4; ++q) {
                const json& section = stage["section"].at(static_cast<std::size_t>(q - 1));
                out.push_back({c, s, q, section["answer_x"].get<float>(), section["answer_y"].get<float>(),
                               section["sectionName"].get<std::string>()});
            }
        }
    }
    return out;
}

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px > x && px < x + w && py > y && py < y + h; }
    // The canvas point of a point in the picture's own frame, at whatever zoom and drag.
    std::pair<float, float> At(float ax, float ay) const { return {x + w / 2 + ax * w / kPictureW, y + h / 2 + ay * h / kPictureH}; }
};

std::optional<json> FindObject(const json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return o;
    return std::nullopt;
}

Rect RectOf(const json& dump, const std::string& path) {
    const auto o = FindObject(dump, path);
    if (!o) throw std::runtime_error("no active object " + path + " in the dump");
    const auto& r = (*o)["rect"];
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

std::string TextOf(const json& dump, const std::string& path) {
    const auto o = FindObject(dump, path);
    return o && o->contains("text") ? (*o)["text"].get<std::string>() : std::string("(no text at " + path + ")");
}

std::vector<std::string> Shown(const json& dump) { return dump["shown"].get<std::vector<std::string>>(); }

bool IsShown(const json& dump, const std::string& panel) {
    const auto s = Shown(dump);
    return std::find(s.begin(), s.end(), panel) != s.end();
}

json Cursor(const Question& q) { return {{"json", q.json}, {"stage", q.stage}, {"section", q.section}}; }

std::string Fixed(float v) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(2);
    s << v;
    return s.str();
}

// A script under construction; "dump NAME" lands in the run's folder as NAME.json.
class Script {
public:
    Script& operator<<(const std::string& line) {
        text_ += line + "\n";
        return *this;
    }
    void Dump(const std::string& name) { *this << "dump " + (kRun / (name + ".json")).string(); }
    void Tap(std::pair<float, float> p) { *this << "tap " + Fixed(p.first) + " " + Fixed(p.second); }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

struct Result {
    int status = -1;
    std::string errors;  // what the program wrote to stderr
};

// Runs the real program on a script, in its own process, on the run's data folder.
Result RunGame(const Script& script, const std::string& name, const fs::path& data) {
    const fs::path file = kRun / (name + ".script"), err = kRun / (name + ".stderr"), out = kRun / (name + ".stdout");
    std::ofstream(file) << script.Text();
    std::vector<std::string> args = {(kBuild / "casebook").string(), "--headless", "--script", file.string(), "--data-dir",
                                     data.string(), "--screen", kScreen, "--system-language", "en", "--seed", "12"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Result r;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(err);
    std::ostringstream ss;
    ss << in.rdbuf();
    r.errors = ss.str();
    return r;
}

json Dump(const std::string& name) { return ReadJson(kRun / (name + ".json")); }

// The error lines of a dump's log.
std::vector<std::string> LogErrors(const json& dump) {
    std::vector<std::string> out;
    for (const auto& line : dump["log"])
        if (line[0] == "error") out.push_back(line[1].get<std::string>());
    return out;
}

const std::string kImage = "Canvas/GamePanel/UI/GameImageMask/GameImage";
const std::string kMask = "Canvas/GamePanel/UI/GameImageMask";

// From the start menu into the question under the cursor: the start button, the stage
// start card when the question is its stage's first, and the question screen closed.
void StartPlaying(Script& s, const Question& at, bool firstTime) {
    s << "wait 2.2";
    s << "click Canvas/StartGamePanel/bg/StartBtn";
    if (at.section == 1) s << "tap 320 300";
    s << "click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn";
    if (firstTime) s << "click Canvas/GamePanel/TutorialPanel/CloseBtn";
}

// Two fingers spread about the picture's centre, then one finger drags: a zoom of about
// 1.7x at this screen, the picture moved by (drag.x, drag.y) units.
void ZoomAndDrag(Script& s, std::pair<float, float> centre, std::pair<float, float> drag) {
    const auto [cx, cy] = centre;
    s << "touch down 0 " + Fixed(cx - 50) + " " + Fixed(cy);
    s << "touch down 1 " + Fixed(cx + 50) + " " + Fixed(cy);
    s << "frames 1";
    for (int i = 1; i <= 3; ++i) {
        s << "touch move 0 " + Fixed(cx - 50 - 10.f * static_cast<float>(i)) + " " + Fixed(cy);
        s << "touch move 1 " + Fixed(cx + 50 + 10.f * static_cast<float>(i)) + " " + Fixed(cy);
        s << "frames 1";
    }
    s << "touch up 0 " + Fixed(cx - 80) + " " + Fixed(cy);
    s << "touch up 1 " + Fixed(cx + 80) + " " + Fixed(cy);
    s << "frames 1";
    s << "touch down 0 " + Fixed(cx) + " " + Fixed(cy);
    s << "frames 1";
    for (int i = 1; i <= 4; ++i) {
        s << "touch move 0 " + Fixed(cx + drag.first * static_cast<float>(i) / 4) + " " + Fixed(cy + drag.second * static_cast<float>(i) / 4);
        s << "frames 1";
    }
    s << "touch up 0 " + Fixed(cx + drag.first) + " " + Fixed(cy + drag.second);
    s << "frames 1";
}

// The drag that brings an answer point towards the middle of the viewport.
std::pair<float, float> DragFor(const Question& q) { return {-0.5f * q.x, -0.5f * q.y}; }

TEST(Playthrough, EveryQuestionFromAFreshInstallToTheWaitScreen) {
    const std::vector<Question> all = Content();
    const int total = static_cast<int>(all.size());
    ASSERT_GE(total, 30) << "the content should hold the three cases";
    fs::remove_all(kRun);
    fs::create_directories(kRun);

    // Where the picture is, at rest and after the zoom-and-drag gesture: a first run on a
    // scratch folder shows it; the real run checks it finds the picture at the same rects.
    const int missAt = 1, zoomAt = [&] {
        for (int i = 2; i < total; ++i)
            if (std::abs(all[i].x) < 180 && std::abs(all[i].y) < 220) return i;
        return -1;
    }();
    ASSERT_GE(zoomAt, 0) << "no answer point near enough the middle for the zoomed hit";
    const int switchAt = std::min(total - 2, 10), restartAt = std::min(total - 1, 26);
    Rect rest, zoomed, mask;
    {
        Script probe;
        StartPlaying(probe, all[0], true);
        probe.Dump("probe-rest");
        const json d = [&] {
            Result r = RunGame(probe, "probe-rest", kRun / "probe-data");
            EXPECT_EQ(r.status, 0) << r.errors;
            return Dump("probe-rest");
        }();
        rest = RectOf(d, kImage);
        mask = RectOf(d, kMask);
        ZoomAndDrag(probe, rest.At(0, 0), DragFor(all[zoomAt]));
        probe.Dump("probe-zoomed");
        fs::remove_all(kRun / "probe-data");
        ASSERT_EQ(RunGame(probe, "probe-zoomed", kRun / "probe-data").status, 0);
        zoomed = RectOf(Dump("probe-zoomed"), kImage);
        ASSERT_GT(zoomed.w, rest.w * 1.3f) << "the pinch zoomed in";
        ASSERT_NE(zoomed.At(0, 0), rest.At(0, 0)) << "the drag moved the zoomed picture";
    }

    const fs::path data = kRun / "data";
    Script s;
    s << "wait 0.5";
    s.Dump("intro");
    s << "wait 1.7";
    s.Dump("menu");
    StartPlaying(s, all[0], true);
    std::vector<std::pair<std::string, Result>> runs;

    for (int i = 0; i < total; ++i) {
        const Question& q = all[static_cast<std::size_t>(i)];
        const std::string n = std::to_string(i);
        s.Dump("at" + n);
        if (i == missAt) {
            // A spot well away from the answer, still on the picture.
            s.Tap(rest.At(q.x > 0 ? q.x - 150 : q.x + 150, q.y));
            s << "click Canvas/GamePanel/UI/AnswerBtn";
            s << "wait 1.1";
            s.Dump("miss");
            s << "click Canvas/NotPanel/CloseBtn";
            s.Dump("wrong");
            s << "click Canvas/WrongPanel/VideoBtn";
            s.Dump("video");
            s << "wait 5.1";
            s << "click HostOverlay/RewardVideo/CloseBtn";
            s.Dump("solution-by-video");
        } else {
            if (i == zoomAt) {
                ZoomAndDrag(s, rest.At(0, 0), DragFor(q));
                s.Dump("zoomed");
                s.Tap(zoomed.At(q.x, q.y));
            } else {
                s.Tap(rest.At(q.x, q.y));
            }
            s << "click Canvas/GamePanel/UI/AnswerBtn";
            s << "wait 1.1";
            s.Dump("verdict" + n);
            s << "click Canvas/RigthtPanel/CloseBtn";
        }
        s << "click Canvas/SolvePanel/NextBtn";
        if (i == total - 1) break;
        const Question& next = all[static_cast<std::size_t>(i + 1)];
        s.Dump("next" + n);
        if (next.section == 1) s << "tap 320 300";
        s << "click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn";
        if (i + 1 == switchAt) {
            // Over to Chinese and back from the game's settings; each switch reloads the scene.
            for (const char* to : {"Cn", "En"}) {
                s << "click Canvas/GamePanel/UI/ConfigBtn";
                s << std::string("click Canvas/ConfigPanel/bg/IsConfigBG/") + to + "Btn";
                s << "frames 1";
                s << "wait 2.2";
                s.Dump(std::string("switched-") + to);
                s << "click Canvas/StartGamePanel/bg/StartBtn";
                s.Dump(std::string("playing-") + to);
                if (next.section == 1) s << "tap 320 300";
                s << "click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn";
            }
        }
        if (i + 1 == restartAt) {
            s.Dump("before-restart");
            runs.emplace_back("first-run", RunGame(s, "first-run", data));
            s = Script();
            s << "wait 2.2";
            s.Dump("restarted-menu");
            s << "click Canvas/StartGamePanel/bg/StartBtn";
            s.Dump("restarted");
            if (next.section == 1) s << "tap 320 300";
            s << "click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn";
        }
    }
    s.Dump("end");
    s << "click Canvas/WaitPanel/CloseBtn";
    s.Dump("choice");
    runs.emplace_back("second-run", RunGame(s, "second-run", data));
    for (const auto& [name, r] : runs) {
        // A failing command names its line: build/playthrough/NAME.script holds it.
        EXPECT_EQ(r.status, 0) << name << ": " << r.errors;
        EXPECT_EQ(r.errors, "") << name << " printed to stderr";
    }

    // What the dumps saw, in the order of play: the first step that went wrong stops the
    // check, since the script's later clicks land wherever that step left the game.
    auto near = [](const Rect& a, const Rect& b) {
        return std::abs(a.x - b.x) < 0.05f && std::abs(a.y - b.y) < 0.05f && std::abs(a.w - b.w) < 0.05f && std::abs(a.h - b.h) < 0.05f;
    };
    using V = std::vector<std::string>;
    ASSERT_EQ(Shown(Dump("intro")), V{"StartImage"});
    const json menu = Dump("menu");
    ASSERT_EQ(Shown(menu), V{"StartGamePanel"});
    EXPECT_FALSE(menu["store"].contains("KIVRAN73SectionId")) << "a fresh data folder";
    EXPECT_EQ(menu["tili"], 50);
    for (int i = 0; i < total; ++i) {
        const Question& q = all[static_cast<std::size_t>(i)];
        SCOPED_TRACE("question " + std::to_string(i + 1) + " of " + std::to_string(total) + ", at " + Cursor(q).dump());
        const json at = Dump("at" + std::to_string(i));
        ASSERT_EQ(at["cursor"], Cursor(q));
        ASSERT_EQ(Shown(at), V{"GamePanel"}) << "nothing over the picture";
        ASSERT_TRUE(near(RectOf(at, kImage), rest)) << "the picture is where the tap goes";

        if (i == missAt) {
            const json miss = Dump("miss");
            ASSERT_EQ(Shown(miss), (V{"GamePanel", "NotPanel"})) << "the miss";
            EXPECT_EQ(miss["tili"], 45);
            EXPECT_EQ(miss["store"]["tili"], 45);
            EXPECT_EQ(TextOf(miss, "Canvas/GamePanel/UI/Tili"), "45");
            const json wrong = Dump("wrong");
            ASSERT_EQ(Shown(wrong), (V{"GamePanel", "WrongPanel"}));
            int messages = 0;
            for (const char* t : {"Text1", "Text2", "Text3", "Text4"})
                messages += FindObject(wrong, std::string("Canvas/WrongPanel/") + t) ? 1 : 0;
            EXPECT_EQ(messages, 1) << "one of the four messages";
            ASSERT_TRUE(FindObject(Dump("video"), "HostOverlay/RewardVideo/CloseBtn")) << "the desktop host plays its video";
            const json byVideo = Dump("solution-by-video");
            ASSERT_EQ(Shown(byVideo), (V{"GamePanel", "SolvePanel"})) << "the reward opens the solution";
            EXPECT_NE(byVideo["analytics"].dump().find("OpenAnswer"), std::string::npos);
        }
        if (i == zoomAt) {
            const json z = Dump("zoomed");
            ASSERT_TRUE(near(RectOf(z, kImage), zoomed)) << "the zoomed picture is where the probe found it";
            const auto [zx, zy] = zoomed.At(q.x, q.y);
            ASSERT_TRUE(mask.Contains(zx, zy)) << "the answer point is in view at " << zx << ", " << zy;
        }
        if (i != missAt) {
            const auto [tx, ty] = (i == zoomAt ? zoomed : rest).At(q.x, q.y);
            ASSERT_EQ(Shown(Dump("verdict" + std::to_string(i))), (V{"GamePanel", "RigthtPanel"}))
                << "a tap at (" << tx << ", " << ty << ") on the answer point (" << q.x << ", " << q.y << ") is a hit";
        }
        if (i + 1 == total) break;

        const Question& to = all[static_cast<std::size_t>(i + 1)];
        const json next = Dump("next" + std::to_string(i));
        ASSERT_EQ(next["cursor"], Cursor(to)) << "next moves on by one question";
        ASSERT_TRUE(IsShown(next, "QuestionPanel"));
        ASSERT_EQ(IsShown(next, "StageStrart"), to.section == 1) << "the stage start card opens at each new stage";
        EXPECT_EQ(TextOf(next, "Canvas/QuestionPanel/bg/ShowTextBG/TitleText"), std::to_string(to.section) + "." + to.name);
        EXPECT_EQ(next["store"]["KIVRAN73SectionId"], to.section) << "saved at next";

        if (i + 1 == switchAt) {
            for (const char* lang : {"Cn", "En"}) {
                SCOPED_TRACE(std::string("switched to ") + lang);
                const json switched = Dump(std::string("switched-") + lang), playing = Dump(std::string("playing-") + lang);
                ASSERT_EQ(switched["language"], lang);
                ASSERT_EQ(Shown(switched), V{"StartGamePanel"}) << "the reloaded scene's intro has run";
                ASSERT_EQ(playing["cursor"], Cursor(to)) << "the switch keeps the place";
                const std::string title = TextOf(playing, "Canvas/QuestionPanel/bg/ShowTextBG/TitleText");
                const std::string english = std::to_string(to.section) + "." + to.name;
                if (std::string(lang) == "Cn") {
                    EXPECT_NE(title, english) << "the question reads in Chinese";
                } else {
                    EXPECT_EQ(title, english);
                }
            }
        }
        if (i + 1 == restartAt) {
            const json before = Dump("before-restart"), restarted = Dump("restarted");
            ASSERT_EQ(Shown(Dump("restarted-menu")), V{"StartGamePanel"}) << "a new process starts at the intro";
            ASSERT_EQ(restarted["cursor"], before["cursor"]) << "the new process resumes at the saved cursor";
            EXPECT_EQ(restarted["max"], before["max"]);
            EXPECT_EQ(restarted["tili"], 45);
            EXPECT_EQ(restarted["language"], "En");
        }
    }

    const json end = Dump("end");
    ASSERT_TRUE(IsShown(end, "WaitPanel")) << "the last next ends on the wait screen";
    EXPECT_EQ(end["store"]["Over"], 1);
    EXPECT_EQ(end["cursor"], Cursor(all.back()));
    const json choice = Dump("choice");
    ASSERT_EQ(Shown(choice), V{"ChoiceLevelPanel"});
    EXPECT_EQ(TextOf(choice, "Canvas/ChoiceLevelPanel/RigthtNum/RightNumText"), std::to_string(total) + "/" + std::to_string(total));

    for (const auto& entry : fs::directory_iterator(kRun))
        if (entry.path().extension() == ".json" && !entry.path().stem().string().starts_with("probe")) {
            EXPECT_EQ(LogErrors(ReadJson(entry.path())), V{}) << entry.path().filename();
        }
}

}  // namespace
}  // namespace playthrough
