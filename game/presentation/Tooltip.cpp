/*
 * Each frame compares the highlighted record with the one shown last frame, moves to the pointer,
 * and blends two colours, one for the image and one for the text, toward their on or off values. A
 * change of record restarts the timer both blends share, taking the colours now on screen as the
 * start, so a fade can be interrupted without a jump. With no change, only the position and a fade
 * still running are updated.
 */
#include "game/presentation/Tooltip.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenFit.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/Text.h"
#include "game/inventory/InventoryCommon.h"
#include "game/inventory/ItemStats.h"
#include "game/presentation/FadeTimer.h"

namespace {

// From this timer value on, AdvanceFade writes no more colours.
constexpr float kFadeDone = 0.998f;
constexpr float kTextFadeSpeedUp = 6;

// Two empty records count as the same. Otherwise both identifiers must match, so a record that
// changes in other fields alone does not rebuild the text.
bool SameRecord(const std::optional<Item>& a, const std::optional<Item>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->id_i == b->id_i && a->id_s == b->id_s);
}

}  // namespace

void Tooltip::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("text", text);
  visitor.Field("image", image);
  visitor.Field("animationDuration", animationDuration);
  visitor.Field("offColor", offColor);
  visitor.Field("onColor", onColor);
  visitor.Field("offColorText", offColorText);
  visitor.Field("onColorText", onColorText);
}

void Tooltip::SetImage(engine::Image* background) {
  image = background;
}

void Tooltip::Start() {
  // The timer starts at 0, so the first fade runs at once; with both ends set to the off colour it
  // shows nothing but that colour.
  currentColor = targetColor = offColor;
  currentColorText = targetColorText = offColorText;
}

void Tooltip::Update() {
  const std::optional<Item>& currentItem = InventoryCommon::highlitedItem;
  const bool changed = !SameRecord(currentItem, previousItem);
  // Written when the record changes, not every frame: the text is built from the documents.
  if (changed && currentItem && text) text->text = ItemStats::Of(*currentItem).Describe();
  FollowPointer();
  if (changed) {
    RestartFade(currentItem.has_value());
    previousItem = currentItem;
  }
  AdvanceFade();
}

void Tooltip::FollowPointer() {
  const engine::Vec3 at = engine::ScreenSpace::ScreenToWorld(engine::Input::mousePosition());
  // The pointer supplies only x and y; the tip keeps its own depth.
  transform()->SetPosition({at.x, at.y, transform()->position().z});
  // At the window's edges the tip is pushed back onto the screen rather than cut off.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) engine::KeepInsideScreen(*rect);
}

void Tooltip::RestartFade(bool hasItem) {
  timer = 0;
  if (image) currentColor = image->color;
  if (text) currentColorText = text->color;
  targetColor = hasItem ? onColor : offColor;
  targetColorText = hasItem ? onColorText : offColorText;
}

void Tooltip::AdvanceFade() {
  if (timer >= kFadeDone) return;
  timer = AdvanceFadeTimer(timer, engine::Time::unscaledDeltaTime(), animationDuration);
  if (image) image->color = engine::Color::Lerp(currentColor, targetColor, FadeBlend(timer));
  if (text)
    text->color = engine::Color::Lerp(currentColorText, targetColorText, FadeBlend(timer * kTextFadeSpeedUp));
}
