#pragma once
// The passes over the widget tree: layout before drawing, drawing in tree order (later
// widgets on top), and the raycast that finds the topmost widget under a point.
#include "platform/render/Painter.h"

namespace engine {

class Object;
class Scene;

// Frames lay out what can be seen: a tree under a fully transparent group (a hidden screen)
// waits until it is shown, so that a scene of a score of screens does not measure every
// label of all of them before its first frame. Dumps and tests ask for All.
enum class LayoutScope { Shown, All };
void LayoutTree(Scene& scene, LayoutScope scope = LayoutScope::Shown);
void DrawTree(Scene& scene, Painter& painter);
// The topmost object whose graphic takes touches at the screen point; hidden groups and
// masks are respected.
Object* RaycastTree(Scene& scene, Vec2 screen);

}  // namespace engine
