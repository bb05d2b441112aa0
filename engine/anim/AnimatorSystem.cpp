/*
 * Keeps enabled animators in a packed list where each stores its own slot, so a second Add is
 * ignored and Remove needs no search.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void AnimatorSystem::Run(Scene& /*scene*/) {
  const float deltaTime = Time::deltaTime();
  for (size_t i = 0; i < _animators.size(); ++i) _animators[i]->Advance(deltaTime);
}

void AnimatorSystem::Add(Animator& animator) {
  if (animator._systemIndex != SIZE_MAX) return;
  animator._systemIndex = _animators.size();
  _animators.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
  const size_t index = animator._systemIndex;
  if (index >= _animators.size() || _animators[index] != &animator) return;
  _animators[index] = _animators.back();
  _animators[index]->_systemIndex = index;
  _animators.pop_back();
  // Comes last: when the removed animator is itself the last entry, the swap above has just
  // rewritten its index.
  animator._systemIndex = SIZE_MAX;
}

}  // namespace engine
