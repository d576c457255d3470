#pragma once
// The start menu, the hub the player comes back to from the choice screen: continue at the
// cursor, settings, the review page and the maker's two web pages (outside the game), the
// music switch and the open button.
#include <string>

#include "core/BasePanel.h"
#include "platform/base/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace casebook {

class QXStartGamePanel : public BasePanel {
public:
    engine::Ref<engine::Button> startBtn;
    engine::Ref<engine::Button> reviewBtn;
    engine::Ref<engine::Button> musicBtn;
    engine::Ref<engine::Button> openBtn;
    // Set with the scene: the music button's picture.
    engine::Ref<engine::Image> music;
    // Set with the scene: the three outside addresses (the review page differs from the
    // store page that the review prompt opens).
    std::string reviewUrl;
    std::string utextUrl;
    std::string ptextUrl;

    void OnReviewBtn();
    void OnMusicBtn();
    // Opens every stage and question in memory until the next start; the highest progress
    // and the solved marks stay as they are, and nothing is saved.
    void OnOpenBtn();
    void OnStartBtn();
    void OnConfigBtn();
    void OnUtextBtn();
    void OnPtextBtn();
    void MusicOn();
    void MusicOff();

protected:
    void Start() override;
};

}  // namespace casebook
