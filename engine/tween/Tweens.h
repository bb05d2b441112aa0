#pragma once
// Making tweens and sequences in the current scene.
//
// Every tween reads its start value now, when it is made, and first advances in the next tween step of the
// frame (step 5): one made during Update advances the same frame, by that frame's deltaTime. Durations are
// game seconds. A tween dies silently (no setter call, no OnComplete) once its target has been destroyed.
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class Object;
class Transform;

namespace Tweens {

Tween Move(Transform* target, Vec3 end, float duration);  // world position
Tween LocalMove(Transform* target, Vec3 end, float duration);
Tween Scale(Transform* target, Vec3 end, float duration);   // local scale
Tween Scale(Transform* target, float end, float duration);  // uniform local scale
// Euler angles in degrees, blended as plain numbers: 0 to 360 turns a full circle.
Tween Rotate(Transform* target, Vec3 endEuler, float duration);  // world
Tween LocalRotate(Transform* target, Vec3 endEuler, float duration);
// Moves the world position to endPosition along the eased line, with numJumps hops of height `power` on top
// of it; it lands exactly on endPosition. Snapping rounds the position to whole units each step.
Tween Jump(Transform* target, Vec3 endPosition, float power, int numJumps, float duration,
           bool snapping = false);

// Value tweens: `get` is read once, now, for the start value; `set` receives the value each step.
// `target` is the object whose death ends the tween silently (null for none).
Tween To(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
         float duration);
Tween To(Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
Tween To(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
Tween To(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
         float duration);

namespace tween_detail {
Tween AddValueTween(Object* target, std::function<TweenValue()> read, TweenValue end, float duration,
                    std::function<void(const TweenValue&)> apply);
}  // namespace tween_detail

// The same for a getter and a setter of any callable type (a lambda): they are kept as they are, so a small
// one (a captured pointer or two) costs no allocation, where wrapping a std::function would.
template <typename Get, typename Set, TweenBlendable T>
requires std::is_invocable_r_v<T, Get&> && std::is_invocable_v<Set&, T> Tween To(Object* target, Get get,
                                                                                 Set set, T end,
                                                                                 float duration) {
  return tween_detail::AddValueTween(
      target, [get]() mutable { return PackTweenValue(static_cast<T>(get())); }, PackTweenValue(end),
      duration, [set](const TweenValue& value) mutable { set(UnpackTweenValue<T>(value)); });
}

Sequence MakeSequence();

// Kills every tween on that target (sequence members included); returns how many.
int Kill(Object* target, bool complete = false);
bool IsTweening(Object* target);

}  // namespace Tweens
}  // namespace engine
