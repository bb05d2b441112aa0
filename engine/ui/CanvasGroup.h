#pragma once
// Settings for a whole user-interface subtree: its opacity, whether its controls react, and whether the
// pointer can hit it. Groups nest: alphas multiply, and any group up the hierarchy that turns interaction
// or raycasts off turns them off for everything below it. Only enabled groups count.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  static constexpr const char* kTypeName = "CanvasGroup";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  float alpha = 1;  // 0 transparent .. 1 opaque
  bool interactable = true;
  bool blocksRaycasts = true;  // false lets the pointer pass through to what lies below

  // The product of the alphas of the groups on the object and above it.
  static float EffectiveAlpha(const GameObject* object);
  // False when a group on the object or above it is not interactable.
  static bool AllowsInteraction(const GameObject* object);
  // False when a group on the object or above it does not block raycasts.
  static bool AllowsRaycasts(const GameObject* object);
};

}  // namespace engine
