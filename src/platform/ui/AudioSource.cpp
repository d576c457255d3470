/*
 * Plays one clip at a time through the scene's audio backend, tracking it by voice_, where a
 * negative value means nothing to control. Without services or a backend, calls make no sound.
 */
#include "platform/ui/AudioSource.h"

#include <algorithm>

#include "platform/scene/SceneServices.h"

namespace engine {

AudioBackend* AudioSource::Backend() const {
    const SceneServices* s = Services();
    return s ? s->audio : nullptr;
}

void AudioSource::SetVolume(float v) {
    // Kept even when silent, since the next Play passes it on.
    volume_ = std::clamp(v, 0.f, 1.f);
    if (AudioBackend* a = Backend(); a && voice_ >= 0) a->SetVolume(voice_, volume_);
}

void AudioSource::Play() {
    AudioBackend* a = Backend();
    // Returning before Stop leaves a current voice playing when the clip is missing.
    if (!clip || !a) return;
    Stop();
    voice_ = a->Play(*clip, loop, volume_);
}

void AudioSource::Stop() {
    if (AudioBackend* a = Backend(); a && voice_ >= 0) a->Stop(voice_);
    voice_ = -1;
}

bool AudioSource::IsPlaying() const {
    const AudioBackend* a = Backend();
    return a && voice_ >= 0 && a->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

}  // namespace engine
