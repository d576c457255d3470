#pragma once
// The correct-answer screen. While it is open the banner gives way to the rectangle ad; its
// close button swaps them back and leads to the solution.
#include "core/BasePanel.h"
#include "platform/ui/Button.h"

namespace casebook {

class QXZhengQuePanel : public BasePanel {
public:
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Object> ad;
    int AdOnSuccess = 0;

    void Show() override;
    void OnCloseBtn();
    void CloseADS();

protected:
    void Start() override;
};

}  // namespace casebook
