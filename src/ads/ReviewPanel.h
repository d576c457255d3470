#pragma once
// Asks the player to rate the game. The store page opens from here once per installation;
// the saved flag remembers that it did. Controls of the scene show the panel.
#include "platform/scene/Component.h"
#include "platform/base/Ref.h"
#include "platform/ui/Button.h"

namespace casebook {

class ReviewPanel : public engine::Component {
public:
    engine::Ref<engine::Button> noThanksBtn;
    engine::Ref<engine::Button> reviewBtn;
    int num = 0;

    void Start() override;
    void OnNoThanksBtn();
    void OnReviewBtn();
};

}  // namespace casebook
