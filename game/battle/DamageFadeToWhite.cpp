#include "game/battle/DamageFadeToWhite.h"

#include "engine/core/FieldVisitor.h"
#include "engine/render/SpriteRenderer.h"

void DamageFadeToWhite::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("fadeDuration", fadeDuration);
  visitor.Field("isFading", isFading);
  visitor.Field("startTime", startTime);
  visitor.Field("spriteRenderers", spriteRenderers);
}

void DamageFadeToWhite::StartFading() {}

void DamageFadeToWhite::ResetSprites() {}

void DamageFadeToWhite::StopFading() {}

void DamageFadeToWhite::Update() {}
