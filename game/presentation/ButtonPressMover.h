#pragma once
// Gives a button a pressed look: swaps its sprite and shifts chosen objects while it is held, and follows the
// button's interactable state. A press on a button that is not interactable still shifts the objects.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class ButtonPressMover : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
 public:
  static constexpr const char* kTypeName = "ButtonPressMover";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  engine::Ref<engine::Button> button;
  std::string pressedSprite;  // sprite resource paths
  std::string defaultSprite;
  std::string disabledSprite;
  std::vector<engine::Ref<engine::GameObject>> objectsToMove;
  std::vector<engine::Vec3> targetLocalPositions;  // by index of objectsToMove, while pressed

  // Re-applies the look when the button's interactable state has changed.
  void UpdateInteractable();

 private:
  void ApplyPressLook();
  void ApplyReleaseLook();
  void ShowSprite(const std::string& enabledSprite);
  void MoveObjects(const std::vector<engine::Vec3>& positions);

  std::vector<engine::Vec3> originalLocalPositions;
  bool isButtonPressed = false;
  std::optional<bool> _lastButtonInteractableState;
};
