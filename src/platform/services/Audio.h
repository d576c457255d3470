#pragma once
// Sound output: clips played through a backend (SDL_mixer on the desktop, a silent one
// headless). The component that plays a clip in the scene is ui/AudioSource.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

struct AudioClip {
    std::string name;
    std::filesystem::path file;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Returns a voice id, or -1 when the clip cannot be played.
    virtual int Play(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
};

// Keeps track of what would play, for runs without sound.
class SilentAudio : public AudioBackend {
public:
    int Play(const AudioClip&, bool, float) override { return next_++; }
    void SetVolume(int, float) override {}
    void Stop(int) override {}
    bool IsPlaying(int voice) const override { return voice >= 0; }

private:
    int next_ = 0;
};

}  // namespace engine
