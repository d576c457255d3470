#pragma once
// The main camera. The interface is drawn in screen space, so world coordinates are screen
// pixels (origin bottom-left, y up) and the conversion keeps the point; depth is always 0.
// Game code converts through here so that a later perspective camera changes one place.
#include "platform/base/Math.h"

namespace engine {

struct Camera {
    static Vec3 ScreenToWorld(Vec2 screen) { return {screen.x, screen.y, 0}; }
    static Vec2 WorldToScreen(Vec3 world) { return {world.x, world.y}; }
};

}  // namespace engine
