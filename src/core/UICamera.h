#pragma once
// Fits the interface, laid out for a 640 x 1136 portrait screen, to the device once at start;
// supplies the background music and opens the intro. Its start step is the last of the
// game's start-up, after the screens and the manager have started.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/base/Ref.h"

namespace casebook {

class UICamera : public engine::Component {
public:
    engine::Ref<engine::Object> canvas;
    float screenHeight = 0;
    float screenWidht = 0;

    // Turns every registered screen a quarter turn counter-clockwise about its own pivot.
    void ChangeDirection();
    // The scale factor of "Canvas" that fits a width x height layout: the smaller ratio.
    void ChangeScaleFactor(int width, int height);

    void Start() override;
};

}  // namespace casebook
