// The engine's folders form layers: each file includes only headers of its own folder and of
// the folders below it, so that no two folders use each other and each can be built and
// tested with only what lies below it. The runtime sits on top of them all; the SDL
// backends, which the runtime is handed, sit above it, and so does the web page's side of
// the browser build (web).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kLayers = {"base", "json",  "services", "store", "assets", "render",
                                          "input", "time", "scene",    "ui",    "host",   "(runtime)",
                                          "web"};

// The layer of a file below src/platform: its folder, the runtime for the files at the top,
// and none for an SDL backend.
std::string LayerOf(const fs::path& relative) {
    const std::string first = relative.begin()->string();
    if (relative.filename().string().starts_with("Sdl") || relative.string().starts_with("render/sdl/")) return "";
    return std::distance(relative.begin(), relative.end()) == 1 ? "(runtime)" : first;
}

int Rank(const std::string& layer) {
    const auto it = std::find(kLayers.begin(), kLayers.end(), layer);
    return it == kLayers.end() ? -1 : static_cast<int>(it - kLayers.begin());
}

TEST(EngineLayers, EveryFileIncludesOnlyItsOwnFolderAndTheFoldersBelow) {
    const fs::path root = fs::path(CASEBOOK_SOURCE_DIR) / "src" / "platform";
    ASSERT_TRUE(fs::is_directory(root)) << root;
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> faults;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), root);
        const std::string layer = LayerOf(rel);
        ++files;
        if (layer.empty()) continue;
        ASSERT_NE(Rank(layer), -1) << "src/platform/" << rel.string() << " is in a folder of no layer; add it to kLayers";
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string header = m[1];
            const std::string where = "src/platform/" + rel.string() + ":" + std::to_string(number) + " includes " + header;
            if (!header.starts_with("platform/")) {
                faults.push_back(where + ", which is not an engine header");
                continue;
            }
            const std::string target = LayerOf(fs::path(header.substr(9)));
            if (target.empty()) faults.push_back(where + ", an SDL backend, which only the program and its tests use");
            else if (Rank(target) > Rank(layer)) faults.push_back(where + ", which is above " + layer);
        }
    }
    EXPECT_GT(files, 50) << "the engine's sources were not where they were looked for";
    EXPECT_THAT(faults, ::testing::IsEmpty());
}

}  // namespace
