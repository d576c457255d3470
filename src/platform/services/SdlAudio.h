#pragma once
// Sound through SDL_mixer. Clips are decoded once and kept.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <string>

#include "platform/services/Audio.h"

namespace engine {

class SdlAudio : public AudioBackend {
public:
    // Throws std::runtime_error when no audio device can be opened.
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int Play(const AudioClip& clip, bool loop, float volume) override;
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;

private:
    std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace engine
