#pragma once
// The promo overlay: hidden from the start, shown by a control of the scene, closed by its
// own button.
#include "platform/scene/Component.h"
#include "platform/base/Ref.h"
#include "platform/ui/Button.h"

namespace casebook {

class Ad2Panel : public engine::Component {
public:
    engine::Ref<engine::Button> closeBtn;

    void Start() override;
    void OnCloseBtn();
};

}  // namespace casebook
