#pragma once
// A short-lived effect (a hit spark, a death puff) that removes its own object after timeToDestroy.
#include "engine/core/Component.h"

class HitEffectParticleController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "HitEffectParticleController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  float timeToDestroy = 1;  // seconds the effect lives
};
