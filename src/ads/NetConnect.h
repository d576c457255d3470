#pragma once
// Sits on the connectivity notice: parks it, hidden, as soon as it is created.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/base/Ref.h"

namespace casebook {

class NetConnect : public engine::Component {
public:
    engine::Ref<engine::Object> startPos;  // where the notice rests while hidden
    engine::Ref<engine::Object> endPos;    // where it shows

    void Awake() override;

    void ShowRecommend();
    void ShowNotNet();
};

}  // namespace casebook
