#include "screens/MusicToggle.h"

#include "core/UIGameManager.h"
#include "platform/ui/AudioSource.h"

namespace casebook {

namespace {

// A source the scene does not have makes no sound, so it counts as silent.
float VolumeOf(const engine::Ref<engine::AudioSource>& source) { return source ? source->Volume() : 0.f; }

void SetVolume(const engine::Ref<engine::AudioSource>& source, float volume) {
    if (source) source->SetVolume(volume);
}

}  // namespace

void RunMusicToggle(const std::function<void(bool on)>& show, const std::function<void(bool on)>& showOther) {
    UIGameManager& manager = UIGameManager::Instance();
    const bool on = VolumeOf(manager.audioSource) <= 0 && VolumeOf(manager.btnAudio) <= 0;
    const float volume = on ? 1.f : 0.f;
    SetVolume(manager.audioSource, volume);
    SetVolume(manager.btnAudio, volume);
    show(on);
    showOther(on);
}

}  // namespace casebook
