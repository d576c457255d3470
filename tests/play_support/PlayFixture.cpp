#include "play_support/PlayFixture.h"

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/PanelName.h"
#include "core/UIGameManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace playtest {

using casebook::PanelName;
using nlohmann::json;

namespace {

// The screens under "Canvas", bottom to top.
const char* const kCanvasOrder[] = {
    "GamePanel",  "ChoiceLevelPanel", "SectionPanel", "ShowSectionQuestionPanel", "StartGamePanel", "QuestionPanel",
    "HintPanel",  "LogPanel",         "StageStrart",  "RigthtPanel",              "NotPanel",       "WrongPanel",
    "SolvePanel", "WaitPanel",        "ConfigPanel",  "NaoDialog",                "TiDialog",       "RcommendPanel",
    "ReviewPanel", "Ad2Panel",        "NetConnect",   "StartImage",
};
// Names that no screen registers under: no stand-in stands for them.
const std::set<std::string> kUnregistered = {"NaoDialog", "TiDialog", "ReviewPanel", "Ad2Panel", "NetConnect"};

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error(p.string() + ": cannot read");
    return {std::istreambuf_iterator<char>(in), {}};
}

// An include is named by the last part of its path: "a/b/GamePanel" gives "GamePanel". Without a
// slash, rfind returns npos, and adding 1 wraps to 0, so the whole string is kept. An entry with
// neither key gives an empty name, which matches no screen.
std::string EntryName(const json& entry) {
    if (entry.contains("include")) {
        const std::string inc = entry["include"];
        return inc.substr(inc.rfind('/') + 1);
    }
    return entry.value("name", "");
}

// Whether any scene file of the folder places a component of the type.
bool AnySceneHas(const fs::path& scenes, const std::string& type) {
    // The files are searched as text, so nesting plays no part, but the match needs exactly one
    // space after the colon. The closing quote keeps a longer type name that begins the same from
    // matching.
    const std::string needle = "\"type\": \"" + type + "\"";
    for (const auto& f : fs::recursive_directory_iterator(scenes))
        if (f.is_regular_file() && ReadText(f.path()).find(needle) != std::string::npos) return true;
    return false;
}

json StandIn(const std::string& name) {
    const std::string type = name == "ChoiceLevelPanel" ? "PlayChoiceStandIn" : "TestScreen";
    // The extra pair of braces around the component makes "components" an array with one object;
    // with one pair fewer it would be the object itself.
    return {{"name", name}, {"rect", {{"anchors", "stretch"}}}, {"components", {{{"type", type}, {"name", name}}}}};
}

json AdRoot() {
    return json::parse(R"({ "name": "AdmobInterface",
      "components": [
        { "type": "AdmobInterface", "ttadManager": "AdmobInterface", "gdtad": "AdmobInterface/GdtAd" },
        { "type": "TtadManager", "appid": "5283047", "bannerId_600_500": "948216375",
          "bannerId_600_90": "948216402", "reward_video_Id_V": "948216519" } ],
      "children": [ { "name": "GdtAd", "components": [
        { "type": "GdtAd", "App_ID": "1110842396", "Banner_ID": "7031583914260857" } ] } ] })");
}

}  // namespace

void EndIntro() {
    auto& manager = casebook::UIGameManager::Instance();
    // A scene without an intro has nothing to end, and GetObj below is only asked for a registered
    // panel.
    if (!manager.IsRegistered(PanelName::StartImage)) return;
    manager.ClosePanel(PanelName::StartImage);
    manager.GetObj(PanelName::StartImage)->SetActive(false);
}

void OpenOnStart::Start() {
    auto& manager = casebook::UIGameManager::Instance();
    // The intro has faded by the time the player is playing.
    EndIntro();
    // Screens open in the order listed. A name that ParsePanelName does not know is passed over
    // without an error.
    for (const std::string& name : open)
        if (auto p = casebook::ParsePanelName(name)) manager.OpenPanel(*p);
}

void RegisterPlayStandIns() {
    // The initializer of a static local runs once, so each fixture, and the program's own
    // registration step, can call this freely.
    static const bool once = [] {
        gamesupport::RegisterForTests();
        auto& r = engine::ComponentRegistry::Instance();
        r.Register<ChoiceStandIn>("PlayChoiceStandIn").Inherit<gamesupport::TestScreen>().Method("AddRigthNum", &ChoiceStandIn::AddRigthNum);
        r.Register<OpenOnStart>("OpenOnStart").Field("open", &OpenOnStart::open).StartOrder(1000);
        return true;
    }();
    (void)once;
}

void WritePlayFixture(const fs::path& dir, const std::vector<std::string>& openAtStart) {
    const fs::path game = gamesupport::RealAssets();
    // Everything in dir is deleted first, so it must be a folder of the fixture's own. Links from
    // an earlier fixture are removed as links, and the assets they lead to stay.
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* linked : {"Resources", "Fonts", "StreamingAssets"}) fs::create_directory_symlink(game / linked, dir / linked);
    // Copied and not linked, because the main scene is rewritten below and a link would carry that
    // into the build's assets.
    fs::copy(game / "Scenes", dir / "Scenes", fs::copy_options::recursive);

    const fs::path mainFile = dir / "Scenes" / "Main.scene.json";
    json scene = json::parse(ReadText(mainFile));
    // Points into scene["objects"], so it holds only until that array grows. That is why the new
    // children are stored before the ad root and the opener are appended.
    json* canvas = nullptr;
    for (json& o : scene["objects"])
        if (!o.contains("include") && o.value("name", "") == "Canvas") canvas = &o;
    if (!canvas) throw std::runtime_error(mainFile.string() + ": no Canvas");

    std::map<std::string, json> screens;
    json children = json::array();
    for (const json& entry : (*canvas)["children"]) {
        const std::string name = EntryName(entry);
        // Children that are no known screen keep their order and go first, beneath the screens.
        if (std::find(std::begin(kCanvasOrder), std::end(kCanvasOrder), name) != std::end(kCanvasOrder)) screens[name] = entry;
        else children.push_back(entry);
    }
    for (const char* name : kCanvasOrder) {
        if (auto it = screens.find(name); it != screens.end()) children.push_back(it->second);
        else if (!kUnregistered.contains(name)) children.push_back(StandIn(name));
    }
    (*canvas)["children"] = children;
    // The search covers the copied scenes before the main one is written back, so a second ad
    // facade is never added beside an existing one.
    if (!AnySceneHas(dir / "Scenes", "AdmobInterface")) scene["objects"].push_back(AdRoot());
    if (!openAtStart.empty())
        scene["objects"].push_back({{"name", "PlayOpener"}, {"components", {{{"type", "OpenOnStart"}, {"open", openAtStart}}}}});
    // The stream is a temporary that closes here, so the whole scene is on disk when the function
    // returns.
    std::ofstream(mainFile, std::ios::binary | std::ios::trunc) << scene.dump(2);
}

}  // namespace playtest
