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
};

}  // namespace casebook
