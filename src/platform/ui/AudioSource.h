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
    // Plays the clip as soon as the source is switched on: when its object is created active
    // and every time it is switched on again (switching it off stops it).
    bool playOnAwake = false;

    float Volume() const { return volume_; }
    void SetVolume(float v);
    void Play();
    void Stop();
    bool IsPlaying() const;

    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    AudioBackend* Backend() const;
    float volume_ = 1;
    int voice_ = -1;
};

}  // namespace engine
