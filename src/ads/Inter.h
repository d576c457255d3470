#pragma once
// Keeps the connectivity notice from staying up: every 10 s it hides the notice if it shows.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/base/Ref.h"
#include "platform/time/Routines.h"

namespace casebook {

class Inter : public engine::Component {
public:
    static constexpr float kCheckSeconds = 10;

    engine::Ref<engine::Object> notNet;

    void Start() override;
    engine::Routine Refresh();
};

}  // namespace casebook
