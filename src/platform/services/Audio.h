#pragma once
// Audio sources with a volume, played through a backend (SDL_mixer on the desktop, a silent
// one headless).
#include <memory>

#include "platform/assets/Resources.h"
#include "platform/scene/Component.h"

namespace engine {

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

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;

    float Volume() const { return volume_; }
    void SetVolume(float v);
    void Play();
    void Stop();
    bool IsPlaying() const;

    void Start() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    float volume_ = 1;
    int voice_ = -1;
};

}  // namespace engine
