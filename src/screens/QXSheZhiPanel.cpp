/*
 * Connects the controls of the settings dialog to sound, language and click mode. Start wires
 * share, music and close; the volume, language and click-mode handlers are public methods called
 * from outside this class. The music button goes through RunMusicToggle, which calls MusicOn or
 * MusicOff here and then on the start menu, so that both screens show the same state.
 */
#include "screens/QXSheZhiPanel.h"

#include "core/GameDataManager.h"
#include "core/GameFault.h"
#include "core/LocalizationManager.h"
#include "core/PersonData.h"
#include "core/UIGameManager.h"
#include "platform/Runtime.h"
#include "screens/MusicToggle.h"
#include "screens/QXStartGamePanel.h"
#include "screens/ScreenLinks.h"

namespace casebook {

void QXSheZhiPanel::Start() {
    BasePanel::Start();
    UIGameManager::Instance().AddPanel(PanelName::ConfigPanel, this);
    shareBtn = &FindOrFail<engine::Button>("bg/IsConfigBG/ShareBtn");
    musicBtn = &FindOrFail<engine::Button>("bg/IsConfigBG/MusicBtn");
    closeBtn = &FindOrFail<engine::Button>("bg/IsConfigBG/CloseBtn");
    ads = &FindOrFail("AdBG");
    shareBtn->onClick.AddListener([this] { OnShareBtn(); });
    musicBtn->onClick.AddListener([this] { OnMusicBtn(); });
    closeBtn->onClick.AddListener([this] { OnCloseBtn(); });
    Hide();
}

engine::Slider& QXSheZhiPanel::VolumeSlider() const {
    // Checked on use rather than in Start, so a dialog without a slider still starts and fails
    // only when the volume is read or shown.
    if (!sd) RaiseFault(GetObject()->Path() + ": the settings have no volume slider (sd)");
    return *sd;
}

void QXSheZhiPanel::OnShareBtn() {
    UIGameManager::Instance().Share();
    Hide();
}

void QXSheZhiPanel::OnMusicBtn() {
    RunMusicToggle([this](bool on) { on ? MusicOn() : MusicOff(); },
                   [](bool on) {
                       auto& menu = PanelComponent<QXStartGamePanel>(PanelName::StartGamePanel, "QXStartGamePanel");
                       on ? menu.MusicOn() : menu.MusicOff();
                   });
}

void QXSheZhiPanel::OnCloseBtn() { Hide(); }
void QXSheZhiPanel::ClosePanel() { Hide(); }

void QXSheZhiPanel::Con_sound() {
    if (asound) asound->SetVolume(VolumeSlider().Value());
}

void QXSheZhiPanel::SwitchLanguage(const char* table, const char* content) {
    GameDataManager::Instance().EmptyCaseList();
    auto& rt = engine::Runtime::Current();
    auto& store = rt.GetStore();
    // Both keys or neither: a table in one language over content in the other would follow
    // the player into every later start.
    store.Batch([&] {
        // Language and language are two separate keys: ChangeCn stores the chinese table name
        // under the first and "Cn" under the second.
        store.SetString(PersonData::Language, table);
        store.SetString(PersonData::language, content);
    });
    // Comes last, so that the scene starts again with both keys already stored.
    rt.LoadScene(rt.ActiveSceneName());
}

void QXSheZhiPanel::ChangeCn() { SwitchLanguage(LocalizationManager::chinese, "Cn"); }
void QXSheZhiPanel::ChangeEn() { SwitchLanguage(LocalizationManager::english, "En"); }

void QXSheZhiPanel::OnChangeClickWay() {
    if (!_GameIamge) RaiseFault(GetObject()->Path() + ": the settings know no scene image (_GameIamge) to switch");
    _GameIamge->ChangeClickWay();
    Hide();
}

void QXSheZhiPanel::CloseAds() {
    if (ads) ads->SetActive(false);
}

void QXSheZhiPanel::MusicOn() {
    // RunMusicToggle has already set the manager's volumes when it calls this, so if asound is one
    // of those sources the slider lands on 1; with no source it stands at 1 as well.
    VolumeSlider().SetValue(asound ? asound->Volume() : 1.f);
    ShowSprite(music, "Texture/play/btn_music_on");
}

void QXSheZhiPanel::MusicOff() {
    VolumeSlider().SetValue(0);
    ShowSprite(music, "Texture/play/btn_music_off");
}

}  // namespace casebook
