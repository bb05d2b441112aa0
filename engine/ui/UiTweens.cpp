#include "engine/ui/UiTweens.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::Tweens {

// The getters and setters run only while the target lives (the tween dies with it), so the raw pointers
// they capture are never used after the target is gone. A null target would be dereferenced at once, so it
// gets an inactive tween instead, as the transform tweens do.
namespace {
bool Missing(const void* target, const char* what) {
  if (target != nullptr) return false;
  Log::Warning("A tween was asked to change a null {}; nothing will run.", what);
  return true;
}
}  // namespace

Tween Fade(CanvasGroup* target, float endAlpha, float duration) {
  if (Missing(target, "canvas group")) return {};
  return To(
      target, [target] { return target->alpha; }, [target](float alpha) { target->alpha = alpha; }, endAlpha,
      duration);
}

Tween FillAmount(Image* target, float endFill, float duration) {
  if (Missing(target, "image")) return {};
  return To(
      target, [target] { return target->fillAmount; }, [target](float fill) { target->fillAmount = fill; },
      endFill, duration);
}

Tween ColorTo(Graphic* target, Color end, float duration) {
  if (Missing(target, "graphic")) return {};
  return To(
      target, [target] { return target->color; }, [target](Color color) { target->color = color; }, end,
      duration);
}

Tween AnchorPos(RectTransform* target, Vec2 endPosition, float duration) {
  if (Missing(target, "rect transform")) return {};
  return To(
      target, [target] { return target->anchoredPosition(); },
      [target](Vec2 position) { target->SetAnchoredPosition(position); }, endPosition, duration);
}

}  // namespace engine::Tweens
