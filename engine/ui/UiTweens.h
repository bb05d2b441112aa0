#pragma once
// Tweens of user-interface values: canvas-group fades, image fills, graphic colours and anchored moves.
// Each dies silently with its target, like every tween; the start value is read when it is created.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Image;
class Graphic;
class RectTransform;

namespace Tweens {

Tween Fade(CanvasGroup* target, float endAlpha, float duration);
Tween FillAmount(Image* target, float endFill, float duration);
Tween ColorTo(Graphic* target, Color end, float duration);
Tween AnchorPos(RectTransform* target, Vec2 endPosition, float duration);

}  // namespace Tweens
}  // namespace engine
