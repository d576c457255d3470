#include "platform/ui/Graphic.h"

#include "platform/scene/Object.h"

namespace engine {

bool Graphic::HitTest(Vec2 screen) const {
    const Affine inv = Rect().WorldToLocal();
    return Rect().LocalRect().Contains(inv.Apply(screen));
}

}  // namespace engine
