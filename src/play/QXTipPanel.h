#pragma once
// The hint screen: the hint of the current question.
#include "core/BasePanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace casebook {

class QXTipPanel : public BasePanel {
public:
    engine::Ref<engine::Text> hintText;
    engine::Ref<engine::Button> closeBtn;

    void ChanegeHintInfo();
    void OnCloseBtn() { Hide(); }

protected:
    void Start() override;

private:
    void FitCard();
    engine::Ref<engine::Object> card_;
    float textHeight_ = 0, cardHeight_ = 0, fontSize_ = 0;  // as the scene lays them out
};

}  // namespace casebook
