#pragma once
// Tweens of the widget values the game animates: fill amount, rectangle size, colour and
// local position. Each starts from the value as it is now.
#include "platform/time/Tweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {

TweenHandle TweenFill(Image* image, float to, float duration, Ease ease = Ease::OutQuad);
TweenHandle TweenSize(Object* object, Vec2 to, float duration, Ease ease = Ease::OutQuad);
TweenHandle TweenColor(Graphic* graphic, Color to, float duration, Ease ease = Ease::OutQuad);
TweenHandle TweenLocalX(Object* object, float to, float duration, Ease ease = Ease::OutQuad);
TweenHandle TweenLocalY(Object* object, float to, float duration, Ease ease = Ease::OutQuad);

}  // namespace engine
