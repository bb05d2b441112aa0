#pragma once
// A test walker: walks its navigation agent towards `target` until it is within Distance of it. Nothing in
// the game sets the target; it is for trying the navigation out in a sandbox scene.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine

class EnemyAI : public engine::Component {
 public:
  static constexpr const char* kTypeName = "EnemyAI";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  engine::Ref<engine::Transform> target;
  engine::Ref<engine::NavMeshAgent> agent;
  float Distance = 1;  // world units (x and y) at which it stops following
};
