#pragma once
// The settings dialog over the current screen: music, volume, Chinese or English (which
// reloads the whole scene), the click mode of the scene image, share and close.
#include "core/BasePanel.h"
#include "platform/base/Ref.h"
#include "platform/scene/Object.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "play/QXYouXiImage.h"

namespace casebook {

class QXSheZhiPanel : public BasePanel {
public:
    engine::Ref<engine::Button> shareBtn;
    engine::Ref<engine::Button> musicBtn;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Object> ads;
    // Set with the scene.
    engine::Ref<engine::Image> music;
    engine::Ref<QXYouXiImage> _GameIamge;
    engine::Ref<engine::AudioSource> asound;
    engine::Ref<engine::Slider> sd;

    void OnShareBtn();
    void OnMusicBtn();
    void OnCloseBtn();
    // The slider's value-change action.
    void Con_sound();
    // Both store the two language keys and reload the scene, also when the language is
    // already the one chosen.
    void ChangeCn();
    void ChangeEn();
    void OnChangeClickWay();
    void ClosePanel();
    void CloseAds();
    // The slider follows: it shows the music's volume, or 0.
    void MusicOn();
    void MusicOff();

protected:
    void Start() override;

private:
    void SwitchLanguage(const char* table, const char* content);
    engine::Slider& VolumeSlider() const;
};

}  // namespace casebook
