#pragma once
// The two effect components the effect templates carry are built on another branch. Until they are
// registered here, stand-ins that declare the same fields take their place, so the templates' shape (type
// names, field names, field kinds) is still checked; once the real classes are registered these are unused.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

namespace testing_support {

class PendingHitEffectStandIn : public engine::Component {
 public:
  const char* TypeName() const override { return "HitEffectParticleController"; }
  void Fields(engine::FieldVisitor& visitor) override { visitor.Field("timeToDestroy", timeToDestroy); }
  float timeToDestroy = 1;
};

class PendingDropEffectStandIn : public engine::Component {
 public:
  const char* TypeName() const override { return "DropCoinEffectController"; }
  void Fields(engine::FieldVisitor& visitor) override {
    visitor.Field("dropDuration", dropDuration);
    visitor.Field("randomXRange", randomXRange);
    visitor.Field("jumpPower", jumpPower);
    visitor.Field("numJumps", numJumps);
    visitor.Field("waitTime", waitTime);
    visitor.Field("moveToCornerDuration", moveToCornerDuration);
  }
  float dropDuration = 1, randomXRange = 1, jumpPower = 2;
  int numJumps = 1;
  float waitTime = 3, moveToCornerDuration = 1;
};

inline void RegisterPendingEffectComponents() {
  if (!engine::ComponentRegistry::Has("HitEffectParticleController")) {
    engine::ComponentRegistry::Add("HitEffectParticleController",
                                   [] { return engine::Component::Make<PendingHitEffectStandIn>(); });
  }
  if (!engine::ComponentRegistry::Has("DropCoinEffectController")) {
    engine::ComponentRegistry::Add("DropCoinEffectController",
                                   [] { return engine::Component::Make<PendingDropEffectStandIn>(); });
  }
}

inline const engine::Component* FindByTypeName(const engine::GameObject& object, std::string_view type) {
  for (const auto& component : object.components()) {
    if (type == component->TypeName()) return component.get();
  }
  return nullptr;
}

}  // namespace testing_support
