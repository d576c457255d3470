#pragma once
// The passes over the widget tree: layout before drawing, drawing in tree order (later
// widgets on top), and the raycast that finds the topmost widget under a point.
#include "platform/render/Painter.h"

namespace engine {

class Object;
class Scene;

void LayoutTree(Scene& scene);
void DrawTree(Scene& scene, Painter& painter);
// The topmost object whose graphic takes touches at the screen point; hidden groups and
// masks are respected.
Object* RaycastTree(Scene& scene, Vec2 screen);

}  // namespace engine
