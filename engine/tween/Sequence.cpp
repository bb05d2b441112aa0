/*
 * Forwards calls on a sequence handle to the current scene's TweenSystem, which holds the real
 * timeline. The system is looked up again on every call, so a handle stores nothing but its slot
 * and generation. With no current system the setters do nothing and still return the handle, so a
 * chain of calls keeps working.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenSystem.h"

namespace engine {

Sequence& Sequence::Append(Tween tween) {
  if (TweenSystem* system = TweenSystem::FindCurrent()) system->AddTweenStep(*this, tween, false);
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  // The last argument is the only difference from Append: true makes the step share the last
  // appended tween's start.
  if (TweenSystem* system = TweenSystem::FindCurrent()) system->AddTweenStep(*this, tween, true);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenSystem* system = TweenSystem::FindCurrent()) system->AddIntervalStep(*this, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (TweenSystem* system = TweenSystem::FindCurrent()) system->AddCallbackStep(*this, std::move(callback));
  return *this;
}

Sequence& Sequence::SetLoops(int loops, LoopType type) {
  if (TweenSystem* system = TweenSystem::FindCurrent()) system->SetLoops(*this, loops, type);
  return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
  if (TweenSystem* system = TweenSystem::FindCurrent()) system->SetOnComplete(*this, std::move(callback));
  return *this;
}

void Sequence::Kill(bool complete) {
  if (TweenSystem* system = TweenSystem::FindCurrent()) system->Kill(*this, complete);
}

// With no current system, a sequence reads as inactive.
bool Sequence::IsActive() const {
  const TweenSystem* system = TweenSystem::FindCurrent();
  return system != nullptr && system->IsActive(*this);
}

}  // namespace engine
