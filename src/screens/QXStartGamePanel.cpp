#include "screens/QXStartGamePanel.h"

#include "core/UIGameManager.h"
#include "platform/Runtime.h"
#include "platform/scene/Object.h"
#include "screens/MusicToggle.h"
#include "screens/QXSheZhiPanel.h"
#include "screens/ScreenLinks.h"

namespace casebook {

namespace {

void OpenOutside(const std::string& url) { engine::Runtime::Current().GetSystem().OpenUrl(url); }

}  // namespace

void QXStartGamePanel::Start() {
    BasePanel::Start();
    UIGameManager::Instance().AddPanel(PanelName::StartGamePanel, this);
    startBtn = &FindOrFail<engine::Button>("bg/StartBtn");
    reviewBtn = &FindOrFail<engine::Button>("bg/ReviewBtn");
    musicBtn = &FindOrFail<engine::Button>("bg/MusicBtn");
    openBtn = &FindOrFail<engine::Button>("bg/OpenBtn");
    reviewBtn->onClick.AddListener([this] { OnReviewBtn(); });
    musicBtn->onClick.AddListener([this] { OnMusicBtn(); });
    openBtn->onClick.AddListener([this] { OnOpenBtn(); });
    Hide();
}

void QXStartGamePanel::OnReviewBtn() { OpenOutside(reviewUrl); }
void QXStartGamePanel::OnUtextBtn() { OpenOutside(utextUrl); }
void QXStartGamePanel::OnPtextBtn() { OpenOutside(ptextUrl); }

void QXStartGamePanel::OnMusicBtn() {
    RunMusicToggle([this](bool on) { on ? MusicOn() : MusicOff(); },
                   [](bool on) {
                       auto& settings = PanelComponent<QXSheZhiPanel>(PanelName::ConfigPanel, "QXSheZhiPanel");
                       on ? settings.MusicOn() : settings.MusicOff();
                   });
}

void QXStartGamePanel::OnOpenBtn() { UIGameManager::Instance().Open(); }

void QXStartGamePanel::OnStartBtn() {
    UIGameManager& manager = UIGameManager::Instance();
    manager.OpenPanel(PanelName::GamePanel);
    manager.OpenPanel(PanelName::QuestionPanel);
    if (manager.currentSectionId == 1) manager.OpenPanel(PanelName::StageStrart);
    Hide();
}

void QXStartGamePanel::OnConfigBtn() { UIGameManager::Instance().OpenPanel(PanelName::ConfigPanel); }

void QXStartGamePanel::MusicOn() {
    ShowSprite(music, "Texture/top/btn_music_on");
}

void QXStartGamePanel::MusicOff() {
    ShowSprite(music, "Texture/top/btn_music_off");
}

}  // namespace casebook
