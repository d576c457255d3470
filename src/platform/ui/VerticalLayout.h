#pragma once
// Stacks the active children from the top down, centred across (lists of copied entries);
// optionally sets its own height to fit them, so that a scroll view knows how far it goes.
#include "platform/scene/Component.h"

namespace engine {

class VerticalLayout : public Component {
public:
    float spacing = 0;
    float paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
    bool fitContentHeight = true;
    bool stretchChildWidth = false;

    // Places the children now (the frame's layout step calls it before drawing).
    void Arrange();
};

}  // namespace engine
