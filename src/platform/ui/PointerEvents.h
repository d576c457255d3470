#pragma once
// What a component implements to receive pointer events from the event system. A pointer is
// one finger; events go to the topmost widget under it that takes touches, and bubble up to
// the nearest object with a handler of the kind.
#include "platform/base/Math.h"

namespace engine {

struct PointerEvent {
    int pointerId = 0;
    Vec2 position;       // screen pixels
    Vec2 pressPosition;  // where the finger went down
    Vec2 delta;          // since the previous frame
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& e) = 0;
    virtual void OnDrag(const PointerEvent& e) = 0;
    virtual void OnEndDrag(const PointerEvent& e) = 0;
};

}  // namespace engine
