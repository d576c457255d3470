#pragma once
// The solution screen: the answer picture and text of the current question. Its next button
// marks the question solved, moves the cursor on (across stages and cases) and saves; after
// the last question of all content it opens the wait screen instead.
#include "core/BasePanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace casebook {

class QXReSultPanel : public BasePanel {
public:
    engine::Ref<engine::Button> listBtn;
    engine::Ref<engine::Button> shareBtn;
    engine::Ref<engine::Button> nextBtn;
    engine::Ref<engine::Text> rightTxt;
    engine::Ref<engine::Image> rightImage;

    void ChangeRightImageAndText();
    void OnNextBtn();
    void OnListBtn();
    void OnShareBtn() {}

protected:
    void Start() override;

private:
    void Look();
};

}  // namespace casebook
