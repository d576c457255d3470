#pragma once
// Opacity and touch blocking for a whole widget tree: a screen is shown or hidden by its group.
#include "platform/scene/Component.h"

namespace engine {

class VisibilityGroup : public Component {
public:
    float alpha = 1;
    bool blocksRaycasts = true;  // false: touches pass through the whole tree
    bool interactable = true;    // false: buttons below do not react

    // Shown: opaque and taking touches; hidden: transparent and letting them through.
    void Show() { alpha = 1, blocksRaycasts = true; }
    void Hide() { alpha = 0, blocksRaycasts = false; }
};

}  // namespace engine
