#pragma once
// Turns a unit's art the way it walks: the `facing` transform is mirrored (negative x scale) whenever the
// navigation agent's velocity points against the art's rest direction. Below `deadZone` the last facing
// stays, so a unit braking at its target or nudged by the crowd does not flicker.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine

class FaceMoveDirection : public engine::Component {
 public:
  static constexpr const char* kTypeName = "FaceMoveDirection";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;
  void LateUpdate() override;

  // Faces right (true) or left; the sign of `facing`'s x scale follows.
  void Face(bool right);
  bool IsFacingRight() const { return _facingRight; }

  engine::Ref<engine::Transform> facing;  // what is mirrored; the unit's art sits below it
  bool facesRightAtRest = true;           // which way the art looks unmirrored
  float deadZone = 0.05f;                 // world units per second of sideways speed that turn the unit

 private:
  engine::Ref<engine::NavMeshAgent> _agent;
  bool _facingRight = true;
};
