/*
 * Plays clips on SDL_mixer channels, with the channel number serving as the voice id. Play loads a
 * clip on first use and caches it by path until the destructor frees it.
 */
#include "platform/services/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/services/Log.h"

namespace engine {

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw std::runtime_error(std::string("audio: ") + SDL_GetError());
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // A constructor that throws gets no destructor call, so the subsystem is shut down here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error(std::string("audio device: ") + Mix_GetError());
    }
    Mix_AllocateChannels(16);
}

SdlAudio::~SdlAudio() {
    // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::Play(const AudioClip& clip, bool loop, float volume) {
    const std::string key = clip.file.string();
    auto it = chunks_.find(key);
    if (it == chunks_.end()) {
        Mix_Chunk* c = Mix_LoadWAV(key.c_str());
        if (!c) Log::Error(key + ": cannot load the sound (" + Mix_GetError() + ")");
        // A failed load is cached as null too, so it is logged once and not retried.
        it = chunks_.emplace(key, c).first;
    }
    if (!it->second) return -1;
    // The first -1 asks for any free channel; with all 16 busy the result is -1.
    const int ch = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    if (ch >= 0) SetVolume(ch, volume);
    return ch;
}

void SdlAudio::SetVolume(int voice, float volume) {
    // Mix_Volume takes -1 as every channel, hence the guard. A volume of 0.5 becomes 64 of 128.
    if (voice >= 0) Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

void SdlAudio::Stop(int voice) {
    if (voice >= 0) Mix_HaltChannel(voice);
}

bool SdlAudio::IsPlaying(int voice) const { return voice >= 0 && Mix_Playing(voice) != 0; }

}  // namespace engine
