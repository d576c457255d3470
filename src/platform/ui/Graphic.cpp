#include "platform/ui/Graphic.h"

#include "platform/scene/Object.h"

namespace engine {

bool Graphic::HitTest(Vec2 screen) const {
    // A widget scaled to nothing covers no point (its inverse would map every point onto it).
    const Affine toWorld = Rect().LocalToWorld();
    if (toWorld.Determinant() == 0) return false;
    return Rect().LocalRect().Contains(toWorld.Inverse().Apply(screen));
}

}  // namespace engine
