#pragma once
// Switches its own object off on request, for animation events and buttons
// ("DeactivateSelfObject.deactivateMe").
#include "engine/core/Component.h"

class DeactivateSelfObject : public engine::Component {
 public:
  static constexpr const char* kTypeName = "DeactivateSelfObject";
  const char* TypeName() const override { return kTypeName; }

  void Methods(engine::MethodVisitor& visitor) override;

  void deactivateMe();
};
