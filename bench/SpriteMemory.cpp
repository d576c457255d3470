// Decoded picture memory over a run through all the content, as the game shows it: each
// case's title picture (choice list) and cover (stage start screen), each stage's
// illustration, and over it each of its solution pictures. The interface sprites are held
// all the while, as the scene's widgets hold them, and drawn once on a screen of their own.
// Each screen is one frame that holds its pictures while it is drawn and lets go of them
// after, as the widgets do. (bench_memory_trace follows the real game instead.) The pictures go through the SDL painter and
// its budget; the program prints the peak of decoded bytes it held, and the peak while a
// picture is being decoded (the painter makes room before it decodes).
//
// Run: build/bench/bench_sprite_memory [ASSETS]   (default: build/assets)
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ContentData.h"
#include "platform/assets/Resources.h"
#include "platform/render/sdl/SdlFonts.h"
#include "platform/render/sdl/SdlPainter.h"
#include "platform/render/sdl/SdlTargets.h"

namespace fs = std::filesystem;
using casebook::JsonData;
using casebook::SectionData;
using casebook::StageConfigData;
using casebook::StageData;

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

class Run {
public:
    Run(engine::Resources& res, engine::SdlPainter& painter) : res_(res), painter_(painter) {}

    // One screen: the interface and the given pictures, each drawn once.
    void Show(const std::vector<std::string>& pictures) {
        std::size_t screen = 0;
        painter_.Clear({0, 0, 0, 1});
        std::vector<engine::SpritePtr> held;  // what the screen's widgets hold while it shows
        for (const auto& name : pictures) screen += Draw(name, held);
        workingSet_ = std::max(workingSet_, screen);
        ++screens_;
    }
    // The interface: held for the whole run, drawn once.
    void ShowInterface(const std::vector<std::string>& names) {
        painter_.Clear({0, 0, 0, 1});
        std::size_t screen = 0;
        for (const auto& name : names) screen += Draw(name, interface_);
        workingSet_ = std::max(workingSet_, screen);
        ++screens_;
    }

    void Report() const {
        std::printf("screens shown: %d, pictures drawn: %d (missing: %d), decoded: %llu\n", screens_, drawn_, missing_,
                    static_cast<unsigned long long>(painter_.PicturesDecoded()));
        std::printf("largest picture: %s, %.1f MiB decoded\n", largestName_.c_str(), static_cast<double>(largest_) / kMiB);
        std::printf("largest screen (interface and its pictures): %.1f MiB\n", static_cast<double>(workingSet_) / kMiB);
        std::printf("peak decoded bytes held: %zu (%.1f MiB)\n", peak_, static_cast<double>(peak_) / kMiB);
        std::printf("peak while decoding: %zu (%.1f MiB)\n", transientPeak_,
                    static_cast<double>(transientPeak_) / kMiB);
        std::printf("painter budget: %zu (%.1f MiB)\n", engine::SdlPainter::kSpriteBudget,
                    static_cast<double>(engine::SdlPainter::kSpriteBudget) / kMiB);
    }

private:
    // Draws one picture; returns its decoded size.
    std::size_t Draw(const std::string& name, std::vector<engine::SpritePtr>& held) {
        const auto sprite = res_.LoadSprite(name);
        held.push_back(sprite);
        if (!sprite) {
            ++missing_;
            std::fprintf(stderr, "missing picture: %s\n", name.c_str());
            return 0;
        }
        // A small quad: the decoded size is the picture's, whatever it is drawn at.
        const engine::Color white{1, 1, 1, 1};
        const engine::Vertex v[4] = {{{0, 0}, white, {0, 0}}, {{0, 8}, white, {0, 1}}, {{8, 8}, white, {1, 1}}, {{8, 0}, white, {1, 0}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        const auto decoded = painter_.PicturesDecoded();
        painter_.DrawTriangles(sprite.get(), v, idx);
        const std::size_t bytes = static_cast<std::size_t>(sprite->pixelWidth) * static_cast<std::size_t>(sprite->pixelHeight) * 4;
        // Decoded just now: the room was made first, so what is held now was held while it
        // was decoded (the decoder's own buffer aside).
        if (painter_.PicturesDecoded() != decoded) transientPeak_ = std::max(transientPeak_, painter_.SpriteBytes());
        peak_ = std::max(peak_, painter_.SpriteBytes());
        if (bytes > largest_) largest_ = bytes, largestName_ = name;
        ++drawn_;
        return bytes;
    }

    engine::Resources& res_;
    engine::SdlPainter& painter_;
    std::vector<engine::SpritePtr> interface_;
    std::size_t peak_ = 0, transientPeak_ = 0, largest_ = 0, workingSet_ = 0;
    std::string largestName_;
    int screens_ = 0, drawn_ = 0, missing_ = 0;
};

std::string Stem(std::string file) {
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0) file.resize(file.size() - 4);
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path assets = argc > 1 ? fs::path(argv[1]) : fs::path(CASEBOOK_BINARY_DIR) / "assets";
    engine::Resources res(assets);
    const auto configText = res.LoadText("Json/StageNum/StageConfig");
    if (!configText) {
        std::fprintf(stderr, "%s: no stage configuration; build the assets first\n", assets.string().c_str());
        return 1;
    }
    try {
        const auto config = engine::MapJsonText<StageConfigData>(*configText, "StageConfig");
        engine::SdlLibraries libs(false);
        engine::SdlFonts fonts(engine::SdlFonts::FindFallback());
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        {
            engine::SdlPainter painter(renderer, 64, 64, fonts);
            Run run(res, painter);
            // The interface: every sprite outside the content folders.
            const fs::path textures = res.ResourcesDir() / "Texture";
            std::vector<std::string> ui;
            for (const auto& e : fs::recursive_directory_iterator(textures)) {
                if (!e.is_regular_file() || e.path().extension() != ".png") continue;
                const std::string rel = fs::relative(e.path(), res.ResourcesDir()).replace_extension().generic_string();
                if (rel.rfind("Texture/Image/", 0) == 0 || rel.rfind("Texture/case/", 0) == 0 || rel.rfind("Texture/stage/", 0) == 0)
                    continue;
                ui.push_back(rel);
            }
            std::sort(ui.begin(), ui.end());
            run.ShowInterface(ui);

            const int cases = std::min<int>(config.stageNum, static_cast<int>(config.stage.size()));
            for (int c = 0; c < cases; ++c) {
                const auto text = res.LoadText(config.stage[static_cast<std::size_t>(c)].CnStagePath);
                if (!text) {
                    std::fprintf(stderr, "case %d: no case file\n", c + 1);
                    continue;
                }
                const auto content = engine::MapJsonText<JsonData>(*text, config.stage[static_cast<std::size_t>(c)].CnStagePath);
                run.Show({"Texture/stage/title_" + std::to_string(c)});
                for (const StageData& stage : content.stage) {
                    const std::string illust = "Texture/Image/illust/" + Stem(stage.illust);
                    run.Show({"Texture/case/" + std::to_string(c)});
                    run.Show({illust});
                    for (const SectionData& q : stage.section)
                        run.Show({illust, "Texture/Image/answer/" + Stem(q.answer_image)});
                }
            }
            run.Report();
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
