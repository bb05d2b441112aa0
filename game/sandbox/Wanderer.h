#pragma once
// Walks its NavMeshAgent from point to point of `points` (x, y pairs, world units) in turn, and holds the
// animator's "isWalking" flag while it moves.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Wanderer : public engine::Component {
 public:
  static constexpr float kArrivalDistance = 0.2f;  // world units

  static constexpr const char* kTypeName = "Wanderer";

  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  std::vector<float> points;
  engine::Ref<engine::Animator> animator;
  int nextPoint = 0;  // index of the pair walked to

 private:
  void WalkToNext();
};
