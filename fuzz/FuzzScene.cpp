// The scene and template loader on any text, with every component class of the game
// registered: the text is loaded as a scene (which may include the shipped screen files and
// name the shipped templates and pictures), its first frame runs, and the same text is
// copied as a template into it. A broken file is a LoadError, a fault in a start step is
// logged; nothing else may happen.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzFolder.h"
#include "app/Setup.h"
#include "core/GameDataManager.h"
#include "core/LocalizationManager.h"
#include "platform/Runtime.h"
#include "platform/assets/LoadError.h"
#include "platform/json/JsonMapper.h"
#include "platform/services/Log.h"

namespace fs = std::filesystem;
using fuzzing::Folder;

// An asset folder of the shipped files, with the scene under test beside the shipped ones.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::StartFuzzer("scene");
    const fs::path real = CASEBOOK_ASSETS;
    for (const char* linked : {"Resources", "StreamingAssets", "Fonts"})
        fs::create_directory_symlink(real / linked, Folder() / linked);
    fs::copy(real / "Scenes", Folder() / "Scenes", fs::copy_options::recursive);
    fs::create_directories(Folder() / "Prefab");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(Folder() / "Scenes" / "Fuzz.scene.json", std::ios::binary | std::ios::trunc) << text;
    {
        engine::Runtime rt(Folder());
        try {
            rt.LoadSceneNow("Fuzz");
            rt.Frame(1.f / 60);
        } catch (const engine::LoadError&) {
        }
        // The same text as a template: scene files and template files share their objects.
        try {
            engine::Template t;
            t.name = t.source = "fuzz template";
            auto doc = std::make_shared<nlohmann::json>(engine::ParseJson(text, t.source));
            if (doc->is_object()) {
                t.document = doc;
                t.node = doc.get();
                rt.Instantiate(t, nullptr);
                rt.Frame(1.f / 60);
            }
        } catch (const engine::LoadError&) {
        } catch (const engine::JsonError&) {
        }
    }
    casebook::GameDataManager::Instance().jsonDataList.clear();
    casebook::LocalizationManager::GetInstance().dic.clear();
    engine::Log::Clear();
    return 0;
}
