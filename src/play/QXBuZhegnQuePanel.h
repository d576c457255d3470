#pragma once
// The incorrect-answer screen. While it is open the banner gives way to the rectangle ad;
// its close button swaps them back and leads to the wrong-answer screen.
#include "core/BasePanel.h"
#include "platform/ui/Button.h"

namespace casebook {

class QXBuZhegnQuePanel : public BasePanel {
public:
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Object> ad;

    void Show() override;
    void OnCloseBtn();
    void CloseADS();

protected:
    void Start() override;
};

}  // namespace casebook
