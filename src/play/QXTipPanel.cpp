#include "play/QXTipPanel.h"

#include <algorithm>

#include "core/UIGameManager.h"

namespace casebook {

namespace {
constexpr const char* kHintText = "bg/HintBg/ShowTextBG/HintText";
constexpr const char* kCard = "bg/HintBg";
// The tallest card that stays clear of the screen's edges on the shortest layout, and the
// smallest font a hint may take to fit in it.
constexpr float kMaxCardHeight = 960, kMinFontSize = 20;
}  // namespace

void QXTipPanel::Start() {
    BasePanel::Start();
    UIGameManager::Instance().AddPanel(PanelName::HintPanel, this);
    hintText = &FindOrFail<engine::Text>(kHintText);
    closeBtn = &FindOrFail<engine::Button>("bg/HintBg/ShowTextBG/CloseBtn");
    closeBtn->onClick.AddListener([this] { OnCloseBtn(); });
    Hide();
}

void QXTipPanel::ChanegeHintInfo() {
    if (!hintText) hintText = &FindOrFail<engine::Text>(kHintText);
    hintText->SetText(UIGameManager::Instance().currentSection->hint);
    FitCard();
}

void QXTipPanel::FitCard() {
    // The card grows with its hint; its controls are placed from its middle, so they move
    // out with its edges. A hint too long even for the tallest card takes a smaller font.
    if (!card_) {
        card_ = &FindOrFail(kCard);
        textHeight_ = hintText->Rect().Size().y;
        cardHeight_ = card_->Rect().Size().y;
        fontSize_ = hintText->fontSize;
    }
    const float room = kMaxCardHeight - cardHeight_ + textHeight_;
    hintText->fontSize = fontSize_;
    while (hintText->PreferredHeight() > room && hintText->fontSize > kMinFontSize) hintText->fontSize -= 1;
    const float grow = std::clamp(hintText->PreferredHeight() - textHeight_, 0.f, room - textHeight_);
    hintText->Rect().SetSize({hintText->Rect().Size().x, textHeight_ + grow});
    card_->Rect().SetSize({card_->Rect().Size().x, cardHeight_ + grow});
}

}  // namespace casebook
