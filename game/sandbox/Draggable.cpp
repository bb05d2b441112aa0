/*
 * Adds each drag step, converted to the parent's space, to the anchored position; without a
 * rectangle for a parent, or if either point cannot be converted, nothing moves.
 */
#include "game/sandbox/Draggable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void Draggable::OnDrag(engine::PointerEventData& eventData) {
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  auto* parent = rect != nullptr ? dynamic_cast<engine::RectTransform*>(rect->parent()) : nullptr;
  if (parent == nullptr) return;
  engine::Vec2 before, after;
  // The earlier point is the position minus the delta. Only the difference of the two is used, so
  // the rectangle does not jump to the pointer.
  if (!engine::RectTransform::ScreenPointToLocalPointInRectangle(parent, eventData.position - eventData.delta,
                                                                 before) ||
      !engine::RectTransform::ScreenPointToLocalPointInRectangle(parent, eventData.position, after)) {
    return;
  }
  rect->SetAnchoredPosition(rect->anchoredPosition() + (after - before));
}
