#pragma once
// Opacity and touch blocking for a whole widget tree: a screen is shown or hidden by its group.
#include "platform/scene/Component.h"

namespace engine {

class VisibilityGroup : public Component {
public:
    float alpha = 1;
    bool blocksRaycasts = true;  // false: touches pass through the whole tree
    bool interactable = true;    // false: buttons below do not react
};

}  // namespace engine
