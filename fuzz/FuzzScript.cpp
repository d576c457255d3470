// The automation script parser on any text, run against the small scene of the script
// tests: a button with a label, a hidden layer it shows and an inactive object. Counts of frames and seconds are kept small so
// that an input costs a moment; everything else goes to the parser as it is.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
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
    fs::copy_file(CASEBOOK_SCRIPT_SCENE, Folder() / "Scenes" / "Main.scene.json");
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
