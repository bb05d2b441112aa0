/*
 * TurnOn and TurnOff only prepare a fade: they zero the timer and take the image's present colour
 * as the start. Update then blends toward the target each frame, on unscaled time, until the timer
 * passes the done mark.
 */
#include "game/presentation/UIBackground.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/presentation/FadeTimer.h"

namespace {
constexpr float kFadeDone = 0.998f;
}

void UIBackground::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("animationDuration", animationDuration);
  visitor.Field("offColor", offColor);
  visitor.Field("onColor", onColor);
}

void UIBackground::Awake() {
  image = gameObject()->GetComponent<engine::Image>();
}

void UIBackground::Update() {
  // The timer begins at 1, so the image keeps its own colour until the first fade is asked for.
  if (timer > kFadeDone || !image) return;
  timer = AdvanceFadeTimer(timer, engine::Time::unscaledDeltaTime(), animationDuration);
  image->color = engine::Color::Lerp(currentColor, targetColor, FadeBlend(timer));
}

void UIBackground::TurnOn() {
  FadeTo(onColor);
}

void UIBackground::TurnOff() {
  FadeTo(offColor);
}

void UIBackground::FadeTo(engine::Color target) {
  timer = 0;
  if (image) currentColor = image->color;
  targetColor = target;
}
