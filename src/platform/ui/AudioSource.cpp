#include "platform/ui/AudioSource.h"

#include <algorithm>

#include "platform/Runtime.h"

namespace engine {

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.f, 1.f);
    if (voice_ >= 0 && Runtime::HasCurrent()) Runtime::Current().GetAudio().SetVolume(voice_, volume_);
}

void AudioSource::Play() {
    if (!clip || !Runtime::HasCurrent()) return;
    Stop();
    voice_ = Runtime::Current().GetAudio().Play(*clip, loop, volume_);
}

void AudioSource::Stop() {
    if (voice_ >= 0 && Runtime::HasCurrent()) Runtime::Current().GetAudio().Stop(voice_);
    voice_ = -1;
}

bool AudioSource::IsPlaying() const {
    return voice_ >= 0 && Runtime::HasCurrent() && Runtime::Current().GetAudio().IsPlaying(voice_);
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

}  // namespace engine
