#pragma once
// A coin or food drop: it hops away from where the kill happened, lies on the ground for waitTime and then
// flies to the in-game coin counter, where it vanishes. The run has already been paid; this only shows it.
// Without a coin counter in the scene the drop lands, lies and vanishes where it lies.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class DropCoinEffectController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "DropCoinEffectController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  float dropDuration = 1;  // seconds of the hop
  float randomXRange = 1;  // largest sideways displacement of the landing point, world units
  float jumpPower = 2;     // height of the hop, world units
  int numJumps = 1;
  float waitTime = 3;              // seconds on the ground
  float moveToCornerDuration = 1;  // seconds of the flight to the counter

 private:
  engine::Routine WaitAndFlyToCounter();
  void Vanish();
};
