#pragma once
// Clips the drawing and the touches of everything below to this object's rectangle.
#include "platform/scene/Component.h"

namespace engine {

class Mask : public Component {
public:
    bool showMaskGraphic = true;  // draw the mask object's own graphic, if it has one
};

}  // namespace engine
