/*
 * Exposes the coins' target transform to the field visitor, after the base component's fields.
 */
#include "game/menus/CoinsInGameBarController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"

void CoinsInGameBarController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("targetUIElement", targetUIElement);
}
