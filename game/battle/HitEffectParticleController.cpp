/*
 * Hands its own object to the scene for delayed destruction in Start, so timeToDestroy must be set
 * before then.
 */
#include "game/battle/HitEffectParticleController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Scene.h"

void HitEffectParticleController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("timeToDestroy", timeToDestroy);
}

void HitEffectParticleController::Start() {
  scene().Destroy(gameObject(), timeToDestroy);
}
