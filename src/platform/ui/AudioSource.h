#pragma once
// Plays a clip from the scene, at a volume, through the runtime's audio backend.
#include "platform/assets/Resources.h"
#include "platform/scene/Component.h"
#include "platform/services/Audio.h"

namespace engine {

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
