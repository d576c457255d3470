#pragma once
// Turns the frame's touches into pointer events for the widgets: down and up on the widget
// under the finger, a click when the finger lifts over the widget it went down on, and drags
// for widgets that scroll or slide (a drag that another widget takes cancels the click).
#include <map>

#include "platform/input/Input.h"
#include "platform/ui/PointerEvents.h"
#include "platform/base/Ref.h"

namespace engine {

class Object;
class Scene;

class EventSystem {
public:
    // Pixels a finger must travel before a drag begins.
    float dragThreshold = 10;

    void Process(const Input& input, Scene& scene);
    // A press and release at one point by a pointer that is no finger (a mouse click, an
    // automation click): the widget under it gets down, up and click, as a tap would give.
    void Click(Vec2 screen, Scene& scene);
    void Reset() { pointers_.clear(); }

private:
    struct Pointer {
        Ref<Object> down;   // the object that got the down event
        Ref<Object> press;  // the object that would get the click
        Ref<Object> drag;   // the object that would get the drag
        bool dragging = false;
        bool eligibleForClick = true;
        Vec2 pressPosition;
    };
    std::map<int, Pointer> pointers_;
};

}  // namespace engine
