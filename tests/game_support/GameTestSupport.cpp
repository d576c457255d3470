#include "game_support/GameTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/App.h"
#include "app/Dump.h"
#include "app/Script.h"
#include "app/Setup.h"
#include "core/GameDataManager.h"
#include "platform/host/DesktopHost.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/Log.h"
#include "platform/store/ResilientStore.h"

namespace gamesupport {

using casebook::PanelName;

fs::path RealAssets() { return fs::path(CASEBOOK_BINARY_DIR) / "assets"; }

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

void TestScreen::Start() {
    BasePanel::Start();
    casebook::UIGameManager::Instance().AddPanel(name, this);
    if (!stayShown) Hide();
}

void TestScreen::Note(const std::string& what) { Calls().push_back(casebook::PanelNameText(name) + "." + what); }

namespace {


// What a new process would start without: the content list and the log.
void ResetProcessStateForRun() {
    // Calls() is deliberately absent from this reset: notes made before a Restart() stay readable
    // after it, while ResetProcessState() clears them as well.
    casebook::GameDataManager::Instance().jsonDataList.clear();
    engine::Log::Clear();
}

}  // namespace

// The strings are the names by which scene files and callers reach these members. StandInScene()
// writes "name" and "stayShown", so a renamed string here has to be changed there too.
void RegisterStandIns() {
    engine::ComponentRegistry::Instance()
        .Register<TestScreen>("TestScreen")
        .Inherit<casebook::BasePanel>()
        .Enum("name", &TestScreen::name, casebook::AllPanelNames())
        .Field("stayShown", &TestScreen::stayShown)
        .Method("ChangeInfo", &TestScreen::ChangeInfo)
        .Method("ChanegeHintInfo", &TestScreen::ChanegeHintInfo)
        .Method("ChangeRightImageAndText", &TestScreen::ChangeRightImageAndText)
        .Method("ChangeImage", &TestScreen::ChangeImage)
        .Method("ChangeAllText", &TestScreen::ChangeAllText)
        .Method("ChangeStageStartImage", &TestScreen::ChangeStageStartImage);
}

void RegisterForTests() {
    // The initialiser of a local static runs on the first call alone, so each harness can call
    // this without registering the classes again.
    static const bool once = [] {
        casebook::RegisterAllComponents();
        RegisterStandIns();
        return true;
    }();
    (void)once;
}

int RunProgram(std::vector<std::string> args, std::string* errors) {
    ResetProcessStateForRun();
    // The program name must go in before the pointers are collected, because inserting at the
    // front moves the strings and would leave earlier pointers dangling.
    args.insert(args.begin(), "casebook");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStderr();
    const int status = casebook::RunCasebook(static_cast<int>(argv.size()), argv.data(), RegisterStandIns);
    // Fetched even when the caller wants no errors, since this call also ends the capture and
    // restores stderr.
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (errors) *errors = err;
    return status;
}

// The memory store is created once here and outlives each runtime that Build() makes, which is how
// saved state survives a restart. No scene is loaded yet; the test calls Load() or Start() for
// that.
GameHarness::GameHarness(fs::path assets, HarnessOptions options)
    : assets_(std::move(assets)), options_(options), store_(std::make_unique<engine::MemoryStore>()) {
    RegisterForTests();
    engine::Log::SetConsole(false);
    ResetProcessState();
    Build();
}

GameHarness::~GameHarness() {
    // The runtime goes first, so anything its teardown logs or notes is cleared as well and the
    // next test begins empty.
    rt_.reset();
    ResetProcessState();
}

void GameHarness::ResetProcessState() {
    ResetProcessStateForRun();
    Calls().clear();
}

void GameHarness::Build() {
    // Without this reset the assignment below would construct the new runtime while the old one
    // still existed.
    rt_.reset();
    rt_ = std::make_unique<engine::Runtime>(assets_);
    // The runtime owns the store it is given and destroys it with itself. It therefore gets a thin
    // forwarding wrapper around store_, or a store reopened on the file, and the saved values stay
    // outside the runtime.
    if (storeFile_.empty()) rt_->SetStore(std::make_unique<ForwardingStore>(*store_));
    else rt_->SetStore(engine::ResilientStore::Open(storeFile_));
    if (options_.host) rt_->SetHost(std::make_unique<engine::DesktopHost>());
    else rt_->SetHost(std::make_unique<engine::NoHost>());
    // Screen and language are read from options_ at each build, so a change made through Options()
    // takes effect at the next Restart(), not in the current run.
    rt_->GetSystem().SetScreenSize(options_.screen);
    rt_->GetSystem().SetLanguage(options_.language);
}

// Rebuilding at once swaps the store but also discards a scene that is already loaded. Values in
// the memory store are not copied to the file.
void GameHarness::UseStoreFile(const fs::path& file) {
    storeFile_ = file;
    Build();
}

void GameHarness::Load(const std::string& scene) { rt_->LoadSceneNow(scene); }

void GameHarness::Start(const std::string& scene) {
    Load(scene);
    Frames(1);
}

void GameHarness::Restart(const std::string& scene) {
    // The old runtime is destroyed before the list and log are cleared, so its teardown can't
    // leave entries for the new run.
    rt_.reset();
    ResetProcessStateForRun();
    Build();
    Start(scene);
}

void GameHarness::Frames(int n) {
    // Every frame advances by the script runner's fixed step, so results do not depend on real
    // time. Zero or a negative count runs nothing.
    for (int i = 0; i < n; ++i) rt_->Frame(casebook::ScriptRunner::kFrame);
}

void GameHarness::Wait(float seconds) { Run("wait " + std::to_string(seconds)); }

void GameHarness::Run(const std::string& command) {
    // Each command gets its own runner on the current runtime, so no runner state carries over
    // from one command to the next.
    casebook::ScriptRunner runner(*rt_, {});
    try {
        runner.Run(command);
    } catch (const std::exception& e) {
        // The failure is recorded without ending the test, so the statements after a failed
        // command still run.
        ADD_FAILURE() << command << ": " << e.what();
    }
}

engine::Object* GameHarness::Find(const std::string& path) { return rt_->GetScene().Find(path); }

nlohmann::json GameHarness::Dump() { return casebook::DumpState(*rt_); }

std::vector<std::string> GameHarness::Shown() {
    std::vector<std::string> out;
    const auto d = Dump();
    for (const auto& n : d["shown"]) out.push_back(n.get<std::string>());
    return out;
}

std::vector<std::string> GameHarness::Errors() const { return ptest::ErrorLines(); }

// ---- fixtures ---------------------------------------------------------------------------

std::string WriteContent(const TempAssets& assets, const std::vector<int>& stagesPerCase) {
    nlohmann::json config = {{"stageNum", stagesPerCase.size()}, {"stage", nlohmann::json::array()}};
    for (std::size_t i = 0; i < stagesPerCase.size(); ++i) {
        // Ids count from 1 while the vector counts from 0: {2, 1} gives case 1 with two stages and
        // case 2 with one.
        const int c = static_cast<int>(i) + 1;
        const std::string file = "Case" + std::to_string(c);
        config["stage"].push_back({{"stageId", c},
                                   {"CnStagePath", "Json/Cn/" + file},
                                   {"EnStagePath", "Json/En/" + file},
                                   {"RuStagePath", "Json/Ru/" + file},
                                   {"sectionNum", stagesPerCase[i]}});
        for (const std::string lang : {"Cn", "En"}) {
            const std::string prefix = lang == "Cn" ? "CN " : "";
            nlohmann::json json = {{"stage", nlohmann::json::array()}};
            for (int s = 1; s <= stagesPerCase[i]; ++s) {
                nlohmann::json stage = {{"stageId", s},
                                        {"stageName", prefix + "Stage " + std::to_string(c) + "." + std::to_string(s)},
                                        {"illust", "Stage" + std::to_string(c) + "_" + std::to_string(s) + ".png"},
                                        {"section", nlohmann::json::array()}};
                for (int q = 1; q <= 4; ++q) {
                    const std::string id = std::to_string(c) + "." + std::to_string(s) + "." + std::to_string(q);
                    // The numbers identify the question: case 2, stage 3, question 4 has the id
                    // "2.3.4" and the answer point (2, 34). A test can tell from any of these
                    // fields which question was loaded.
                    stage["section"].push_back({{"sectionId", q},
                                                {"sectionName", prefix + "Q " + id},
                                                {"question", prefix + "question " + id},
                                                {"answer", prefix + "answer " + id},
                                                {"hint", prefix + "hint " + id},
                                                {"answer_x", c},
                                                {"answer_y", s * 10 + q},
                                                {"answer_w", 400},
                                                {"answer_h", 300},
                                                {"answer_image", "Answer" + id + ".png"}});
                }
                json["stage"].push_back(stage);
            }
            // The file name carries ".json", while the paths in the configuration leave it out:
            // "Json/Cn/Case1" there is Json/Cn/Case1.json here.
            assets.Resource("Json/" + lang + "/" + file + ".json", json.dump(2));
        }
    }
    const std::string text = config.dump(2);
    assets.Resource("Json/StageNum/StageConfig.json", text);
    return text;
}

std::string StandInScene(const StandInOptions& options) {
    static const PanelName order[] = {
        PanelName::GamePanel,     PanelName::ChoiceLevelPanel, PanelName::SectionPanel, PanelName::ShowSectionQuestionPanel,
        PanelName::StartGamePanel, PanelName::QuestionPanel,   PanelName::HintPanel,    PanelName::LogPanel,
        PanelName::StageStrart,   PanelName::RigthtPanel,      PanelName::NotPanel,     PanelName::WrongPanel,
        PanelName::SolvePanel,    PanelName::WaitPanel,        PanelName::ConfigPanel,  PanelName::RcommendPanel,
        PanelName::StartImage,
    };
    nlohmann::json screens = nlohmann::json::array();
    for (PanelName n : order) {
        // A screen left out gets no object at all, so nothing registers under its name.
        if (std::find(options.without.begin(), options.without.end(), n) != options.without.end()) continue;
        const std::string name = casebook::PanelNameText(n);
        nlohmann::json screen = {{"type", "TestScreen"}, {"name", name}};
        if (n == PanelName::StartImage) screen["stayShown"] = true;
        screens.push_back({{"name", name},
                           {"rect", {{"anchors", "stretch"}, {"insets", {0, 0, 0, 0}}}},
                           {"components", {{{"type", "Image"}, {"color", "#e9dcc3"}}, screen}}});
    }
    nlohmann::json manager = {{"type", "UIGameManager"}, {"storeUrl", "https://example.org/store"}};
    // The extra fields are wrapped in braces and merged over the defaults, so a repeated key such
    // as storeUrl replaces the value above. Malformed text throws here.
    if (!options.managerFields.empty()) manager.update(nlohmann::json::parse("{" + options.managerFields + "}"));
    // The JSON library reads a braced list as an object when every element is a pair starting with
    // a string, and as an array otherwise. The extra brace levels around components and children
    // therefore decide the type and can't be trimmed for looks.
    const nlohmann::json scene = {
        {"name", "Main"},
        {"objects",
         {
             {{"name", "UIGameManager"}, {"components", {manager}}},
             {{"name", "Canvas"},
              {"components", {{{"type", "Canvas"}, {"referenceWidth", 640}, {"referenceHeight", 1136}}}},
              {"children", screens}},
             {{"name", "UICamera"},
              {"components",
               {{{"type", "UICamera"}}, {{"type", "AudioSource"}, {"clip", "Audio/bgm"}, {"loop", true}, {"playOnAwake", true}}}}},
             {{"name", "PlayButtonAudio"}, {"components", {{{"type", "AudioSource"}, {"clip", "Audio/click"}}}}},
             {{"name", "GameTitleText"},
              {"components",
               {{{"type", "Canvas"}, {"followCanvas", "Canvas"}},
                {{"type", "GameTitleText"}, {"TitleText", "GameTitleText/TitleText"}}}},
              {"children", {{{"name", "TitleText"}, {"components", {{{"type", "Text"}}}}}}}},
         }},
    };
    return scene.dump(2);
}

void WriteStandInResources(const TempAssets& assets) {
    // Both sound files hold just the four-byte marker that opens an Ogg page, so they exist under
    // the names the scene uses but contain no audio.
    assets.Resource("Audio/bgm.ogg", "OggS");
    assets.Resource("Audio/click.ogg", "OggS");
    const std::pair<const char*, const char*> tables[] = {
        {"Chinese", "common.close=关闭\ncommon.back=返回"},
        {"English", "common.close=Close\ncommon.back=Back"},
        {"Japanese.txt", "common.close=閉じる\ncommon.back=戻る"},
        {"Russian.txt", "common.close=Закрыть\ncommon.back=Назад"},
    };
    for (const auto& [name, text] : tables) {
        const std::string file = name;
        // Resource files need the .txt ending, while the StreamingAssets copy keeps the name from
        // the table: "Chinese" becomes Chinese.txt in the first and Chinese in the second, and
        // "Japanese.txt" is the same in both.
        assets.Resource(file.ends_with(".txt") ? file : file + ".txt", text);
        assets.Write("StreamingAssets/" + file, text);
    }
}

// The options affect the scene alone. It is saved as "Main", the name the harness loads by
// default.
void WriteStandInGame(const TempAssets& assets, const std::vector<int>& stagesPerCase, const StandInOptions& options) {
    WriteContent(assets, stagesPerCase);
    WriteStandInResources(assets);
    assets.Scene("Main", StandInScene(options));
}

}  // namespace gamesupport
