#include "game/battle/DamageFadeToWhite.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// The flash drops to this opacity on its first step and fades linearly from there to 0.
constexpr float kFlashOpacity = 0.8f;

}  // namespace

void DamageFadeToWhite::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("fadeDuration", fadeDuration);
  visitor.Field("isFading", isFading);
  visitor.Field("startTime", startTime);
  visitor.Field("spriteRenderers", spriteRenderers);
}

void DamageFadeToWhite::StartFading() {
  ResetSprites();
  startTime = engine::Time::time();
  isFading = true;
}

void DamageFadeToWhite::ResetSprites() {
  SetOpacity(1);
}

void DamageFadeToWhite::StopFading() {
  isFading = false;
}

void DamageFadeToWhite::Update() {
  if (!isFading) return;
  const float elapsed = engine::Time::time() - startTime;
  SetOpacity(kFlashOpacity * (1 - FadeProgress(elapsed)));
  if (elapsed >= fadeDuration) isFading = false;
}

float DamageFadeToWhite::FadeProgress(float elapsed) const {
  // A fade of no length is over at its first step (0/0 would give a NaN opacity).
  if (!(fadeDuration > 0)) return 1;
  return engine::Mathf::Clamp01(elapsed / fadeDuration);
}

void DamageFadeToWhite::SetOpacity(float alpha) {
  for (const engine::Ref<engine::SpriteRenderer>& sprite : spriteRenderers) {
    if (!sprite) continue;
    sprite->color.a = alpha;
  }
}
