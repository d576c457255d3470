#pragma once
// The wait screen, shown once the last question of all content is passed; its close button
// leads back to the case list.
#include "core/BasePanel.h"
#include "platform/ui/Button.h"

namespace casebook {

class QXDengPanel : public BasePanel {
public:
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Object> ad;

    void OnCloseBtn();
    void CloseADS();

protected:
    void Start() override;
};

}  // namespace casebook
