#pragma once
// Lifts a user-interface subtree out of hierarchy order: while enabled, the element and everything below it
// draw after the rest of their canvas, lower sortingOrder first (a held item above every panel and control).
// Raycasts keep hierarchy order.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class SortingOverride : public Component {
 public:
  static constexpr const char* kTypeName = "SortingOverride";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  void OnEnable() override { ++_active; }
  void OnDisable() override { --_active; }

  int sortingOrder = 0;

  // The enabled override on the object, or null.
  static const SortingOverride* On(const GameObject& object);
  // Whether any override is enabled and active anywhere; while none is, drawing looks for none.
  static bool AnyActive() { return _active > 0; }

 private:
  static inline int _active = 0;
};

}  // namespace engine
