// Where the playthrough's memory goes: runs a script (bench/playthrough.py writes one) in
// this process, as the headless game runs it, and after every frame drawn reads the
// resident memory, the decoded picture bytes the painter holds and its rendered text lines.
// Prints the peaks and the step where each was reached.
//
//   build/bench/bench_memory_trace SCRIPT [ASSETS]
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchGame.h"
#include "app/Dump.h"
#include "app/Script.h"

namespace {

double ResidentMiB() {
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    in >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);  // as the program does
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_memory_trace SCRIPT [ASSETS]\n");
        return 2;
    }
    benchgame::Options o;
    if (argc > 2) o.assets = argv[2];
    benchgame::Game g(std::move(o));
    g.Start();
    double peakRss = 0, peakPictures = 0;
    int step = 0, rssAt = 0, picturesAt = 0;
    // Stage illustrations held at once: one, when a stage's is let go as it is left.
    std::size_t illustrations = 0;
    casebook::ScriptHooks hooks;
    hooks.present = [&] {
        g.Present();
        ++step;
        const double rss = ResidentMiB();
        const double pictures = static_cast<double>(g.Painter().SpriteBytes()) / (1024.0 * 1024.0);
        if (rss > peakRss) peakRss = rss, rssAt = step;
        if (pictures > peakPictures) peakPictures = pictures, picturesAt = step;
        std::size_t held = 0;
        for (const auto& file : g.Painter().HeldPictures()) held += file.find("/illust/") != std::string::npos ? 1 : 0;
        illustrations = std::max(illustrations, held);
        if (std::getenv("TRACE"))
            std::printf("%4d rss %6.1f MiB  pictures %5.1f MiB, text lines %5.1f MiB, %zu textures\n", step, rss, pictures,
                        static_cast<double>(g.Painter().TextBytes()) / (1024.0 * 1024.0), g.Painter().CachedTextures());
    };
    hooks.dump = [&](const std::filesystem::path& file) { casebook::WriteDump(g.Rt(), file); };
    casebook::ScriptRunner runner(g.Rt(), hooks);
    std::ifstream in(argv[1]);
    std::stringstream ss;
    ss << in.rdbuf();
    runner.RunText(ss.str());
    std::printf("frames drawn: %d, pictures decoded: %llu, text lines rendered: %llu\n", step,
                static_cast<unsigned long long>(g.Painter().PicturesDecoded()),
                static_cast<unsigned long long>(g.Painter().LinesRendered()));
    std::printf("peak resident: %.1f MiB (frame %d)\n", peakRss, rssAt);
    std::printf("peak decoded pictures held: %.1f MiB (frame %d); budget %.1f MiB\n", peakPictures, picturesAt,
                static_cast<double>(engine::SdlPainter::kSpriteBudget) / (1024.0 * 1024.0));
    std::printf("stage illustrations held at once, at most: %zu\n", illustrations);
    return 0;
}
