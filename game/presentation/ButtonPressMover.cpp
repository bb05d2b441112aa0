/*
 * Drives the pressed and released looks from two sides: pointer events switch between them, and a
 * check in every Update applies the current one again when the button becomes interactable or
 * stops being so. Start must run before a release can put objects back, because it records their
 * resting positions. The isButtonPressed flag decides which look is repeated.
 */
#include "game/presentation/ButtonPressMover.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {

// The visitor both reads and writes, so the positions go through their flat form and back.
void Vec3ListField(engine::FieldVisitor& visitor, const char* name, std::vector<engine::Vec3>& positions) {
  // Two positions travel as six floats. If the visitor changes the list, its new length sets the
  // number of positions, and leftover floats are dropped: seven floats give two positions.
  std::vector<float> flat;
  flat.reserve(positions.size() * 3);
  for (const engine::Vec3& p : positions) flat.insert(flat.end(), {p.x, p.y, p.z});
  visitor.Field(name, flat);
  positions.resize(flat.size() / 3);
  for (size_t i = 0; i < positions.size(); ++i)
    positions[i] = {flat[3 * i], flat[3 * i + 1], flat[3 * i + 2]};
}

}  // namespace

void ButtonPressMover::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("button", button);
  visitor.Field("pressedSprite", pressedSprite);
  visitor.Field("defaultSprite", defaultSprite);
  visitor.Field("disabledSprite", disabledSprite);
  visitor.Field("objectsToMove", objectsToMove);
  Vec3ListField(visitor, "targetLocalPositions", targetLocalPositions);
}

void ButtonPressMover::Start() {
  originalLocalPositions.clear();
  // An unset object still gets a zero entry, so that indexes here keep matching objectsToMove.
  for (const engine::Ref<engine::GameObject>& object : objectsToMove)
    originalLocalPositions.push_back(object ? object->transform()->localPosition() : engine::Vec3{});
  UpdateInteractable();
}

void ButtonPressMover::Update() {
  UpdateInteractable();
}

void ButtonPressMover::UpdateInteractable() {
  if (!button) return;
  const bool interactable = button->interactable;
  // The remembered state is empty until the first check, and an empty optional equals neither true
  // nor false, so that check applies a look whatever the button's state.
  if (_lastButtonInteractableState == interactable) return;
  _lastButtonInteractableState = interactable;
  if (isButtonPressed) {
    ApplyPressLook();
  } else {
    ApplyReleaseLook();
  }
}

void ButtonPressMover::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  if (isButtonPressed) return;
  isButtonPressed = true;
  ApplyPressLook();
}

void ButtonPressMover::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  // A release without a press before it changes nothing.
  if (isButtonPressed) ApplyReleaseLook();
}

void ButtonPressMover::ApplyPressLook() {
  ShowSprite(pressedSprite);
  MoveObjects(targetLocalPositions);
}

void ButtonPressMover::ApplyReleaseLook() {
  ShowSprite(defaultSprite);
  MoveObjects(originalLocalPositions);
  isButtonPressed = false;
}

void ButtonPressMover::ShowSprite(const std::string& enabledSprite) {
  if (!button) return;
  engine::Image* image = button->gameObject()->GetComponent<engine::Image>();
  if (image == nullptr) return;
  // A button that is not interactable gets the disabled sprite in both looks.
  const std::string& wanted = button->interactable ? enabledSprite : disabledSprite;
  if (image->sprite() != wanted) image->SetSprite(wanted);
}

void ButtonPressMover::MoveObjects(const std::vector<engine::Vec3>& positions) {
  // The shorter list sets the limit: with three objects and two positions, the third object stays
  // where it is.
  const size_t count = std::min(objectsToMove.size(), positions.size());
  for (size_t i = 0; i < count; ++i)
    if (objectsToMove[i]) objectsToMove[i]->transform()->SetLocalPosition(positions[i]);
}
