#pragma once
// A 2D body. Nothing is simulated: the game only switches bodies between kinematic and not.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

class Rigidbody2D : public Component {
 public:
  static constexpr const char* kTypeName = "Rigidbody2D";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override {
    Component::Fields(visitor);
    visitor.Field("isKinematic", isKinematic);
  }

  bool isKinematic = false;
};

}  // namespace engine
