// The automation script parser on any text, run against a small scene with a button, a
// label, a hidden object and a scroll view. Counts of frames and seconds are kept small so
// that an input costs a moment; everything else goes to the parser as it is.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzFolder.h"
#include "app/Dump.h"
#include "app/Script.h"
#include "app/Setup.h"
#include "platform/Runtime.h"
#include "platform/services/Log.h"

namespace fs = std::filesystem;
using fuzzing::Folder;

namespace {

constexpr const char* kScene = R"({
  "name": "Main",
  "objects": [ {
    "name": "Canvas",
    "components": [ { "type": "Canvas", "referenceWidth": 640, "referenceHeight": 1136 } ],
    "children": [
      { "name": "Box", "rect": { "size": [100, 50] },
        "components": [ { "type": "Image", "color": "#ffffff" },
                        { "type": "Button", "onClick": [ { "target": "Canvas/Layer", "method": "Show" } ] } ],
        "children": [ { "name": "Label", "rect": { "anchors": "stretch" },
                        "components": [ { "type": "Text", "text": "按钮 Button", "raycastTarget": false } ] } ] },
      { "name": "Layer", "rect": { "pos": [0, 300], "size": [200, 100] },
        "components": [ { "type": "VisibilityGroup", "alpha": 0, "blocksRaycasts": false } ] },
      { "name": "Hidden", "active": false }
    ]
  } ]
})";

// frames and wait beyond a second of game time make an input slow, not interesting.
bool Quick(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string command, count;
        words >> command >> count;
        if (command != "frames" && command != "wait") continue;
        const double v = std::strtod(count.c_str(), nullptr);
        if (!(std::fabs(v) <= (command == "frames" ? 60 : 1))) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::StartFuzzer("script");
    fs::create_directories(Folder() / "Scenes");
    std::ofstream(Folder() / "Scenes" / "Main.scene.json") << kScene;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!Quick(text)) return -1;  // not added to the corpus
    {
        engine::Runtime rt(Folder());
        rt.LoadSceneNow("Main");
        casebook::ScriptHooks hooks;
        hooks.dump = [&](const fs::path&) { (void)casebook::DumpState(rt); };
        casebook::ScriptRunner runner(rt, hooks);
        try {
            runner.RunText(text);
        } catch (const casebook::ScriptError&) {
        }
    }
    engine::Log::Clear();
    return 0;
}
