// The content in the game: any text as the stage configuration (when it names "stageNum") or
// as the first case file, in a copy of the shipped assets, and the real main scene started on
// it with saved progress inside that case. Every screen that shows content is then opened
// and its first frames run: whatever the content holds, the game logs what it cannot use and
// goes on (a fault ends only its handler); nothing else may happen.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "app/Setup.h"
#include "core/GameDataManager.h"
#include "core/LocalizationManager.h"
#include "core/PanelName.h"
#include "core/UIGameManager.h"
#include "platform/Runtime.h"
#include "platform/services/Log.h"

namespace fs = std::filesystem;
using fuzzing::Folder;

namespace {

// Mirrors from in to: the folders on the way to an own file are made, own files are copied,
// everything else is a link to the shipped one.
void Mirror(const fs::path& from, const fs::path& to, const fs::path& within, const std::vector<fs::path>& own) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path name = within / entry.path().filename();
        bool onTheWay = false, isOwn = false;
        for (const auto& o : own) {
            isOwn = isOwn || o == name;
            const std::string n = name.string() + "/";
            onTheWay = onTheWay || o.string().rfind(n, 0) == 0;
        }
        if (isOwn) fs::copy_file(entry.path(), to / entry.path().filename());
        else if (onTheWay) Mirror(entry.path(), to / entry.path().filename(), name, own);
        else fs::create_symlink(entry.path(), to / entry.path().filename());
    }
}

const fs::path kConfig = "Resources/Json/StageNum/StageConfig.json";
const fs::path kCase = "Resources/Json/En/Case1.json";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::StartFuzzer("content");
    Mirror(CASEBOOK_ASSETS, Folder(), "", {kConfig, kCase});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool config = text.find("\"stageNum\"") != std::string::npos;
    const fs::path file = Folder() / (config ? kConfig : kCase);
    const fs::path shipped = fs::path(CASEBOOK_ASSETS) / (config ? kConfig : kCase);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    {
        engine::Runtime rt(Folder());
        rt.GetSystem().SetLanguage(engine::SystemLanguage::English);
        auto& store = rt.GetStore();
        store.SetInt("pd", 1);
        store.SetInt("First", 1);
        for (const std::string prefix : {"KIVRAN73", "KIVRAN73max"}) {
            store.SetInt(prefix + "JsonId", 1);
            store.SetInt(prefix + "StageId", 2);
            store.SetInt(prefix + "SectionId", 3);
        }
        rt.LoadSceneNow("Main");
        rt.Frame(1.f / 60);
        using casebook::PanelName;
        for (PanelName screen : {PanelName::ChoiceLevelPanel, PanelName::SectionPanel, PanelName::ShowSectionQuestionPanel,
                                 PanelName::GamePanel, PanelName::QuestionPanel, PanelName::HintPanel, PanelName::StageStrart,
                                 PanelName::SolvePanel, PanelName::LogPanel}) {
            try {
                casebook::UIGameManager::Instance().OpenPanel(screen);
            } catch (const std::exception&) {
                // A fault ends its handler, as in the frame loop; the log has it.
            }
            rt.Frame(1.f / 60);
        }
    }
    std::ifstream in(shipped, std::ios::binary);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << in.rdbuf();
    casebook::GameDataManager::Instance().jsonDataList.clear();
    casebook::LocalizationManager::GetInstance().dic.clear();
    engine::Log::Clear();
    return 0;
}
