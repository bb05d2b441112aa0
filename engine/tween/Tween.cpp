/*
 * Passes each call on a tween handle to the current scene's TweenSystem, which owns the record
 * behind it. Without a system the setters and Kill do nothing, and the setters still return the
 * handle for chaining.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenSystem.h"

namespace engine {
Tween& Tween::SetEase(Ease ease) {
  if (TweenSystem* system = TweenSystem::FindCurrent()) system->SetEase(*this, ease);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenSystem* system = TweenSystem::FindCurrent()) system->SetLoops(*this, loops, type);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenSystem* system = TweenSystem::FindCurrent()) system->SetDelay(*this, seconds);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenSystem* system = TweenSystem::FindCurrent()) system->SetOnComplete(*this, std::move(callback));
  return *this;
}

void Tween::Kill(bool complete) {
  if (TweenSystem* system = TweenSystem::FindCurrent()) system->Kill(*this, complete);
}

// A missing system means inactive; otherwise the system checks both the handle and the tween's
// target.
bool Tween::IsActive() const {
  const TweenSystem* system = TweenSystem::FindCurrent();
  return system != nullptr && system->IsActive(*this);
}

}  // namespace engine
