// The floor under the game's start-up and memory: what any program on this machine pays to
// show one picture the way the headless game draws, and nothing else. It starts SDL as the
// headless game does (no window; a software renderer on a 32-bit surface of the game's
// screen size), decodes one picture, draws it over the whole frame, presents it and exits.
//
//   build/bench/baseline [--screen WxH] [PICTURE]   (default: 1080x2340, the intro picture)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <string>

#ifndef CASEBOOK_BINARY_DIR
#define CASEBOOK_BINARY_DIR "."
#endif

int main(int argc, char** argv) {
    int w = 1080, h = 2340;
    std::string picture = std::string(CASEBOOK_BINARY_DIR) + "/assets/Resources/Texture/intro.png";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screen") == 0 && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w < 1 || h < 1) {
                std::fprintf(stderr, "baseline: --screen is WxH\n");
                return 1;
            }
        } else {
            picture = argv[i];
        }
    }
    if (SDL_Init(0) != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "baseline: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    SDL_Surface* loaded = IMG_Load(picture.c_str());
    if (!renderer || !loaded) {
        std::fprintf(stderr, "baseline: %s: %s\n", picture.c_str(), SDL_GetError());
        return 1;
    }
    // The same conversion as the game's painter, so that both pay for the same pixels.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Texture* texture = argb ? SDL_CreateTextureFromSurface(renderer, argb) : nullptr;
    if (!texture) {
        std::fprintf(stderr, "baseline: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 23, 20, 18, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    IMG_Quit();
    SDL_Quit();
    return 0;
}
