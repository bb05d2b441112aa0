/*
 * Routes tween requests to the current scene's TweenSystem and holds no state of its own.
 * Transform tweens pass a property tag and an end vector, while float, Vec2, Vec3 and Color tweens
 * are packed into TweenValue so that one value path serves them. Making a tween fetches the system
 * through the scene; Kill and IsTweening ask FindCurrent instead and accept that there may be
 * none.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"

namespace engine::Tweens {
namespace {

// Looked up on each call rather than cached, so a new tween goes to the scene that is current when
// it is made.
TweenSystem& System() {
  return Scene::Current().GetSystem<TweenSystem>();
}

template <typename T>
Tween ValueTween(Object* target, const std::function<T()>& get, std::function<void(T)> set, T end,
                 float duration) {
  // Calling an empty std::function throws, so an empty one is turned away here and the caller gets
  // a default-made Tween.
  if (!get || !set) {
    Log::Warning("A value tween needs both a getter and a setter; nothing will run.");
    return {};
  }
  // The getter is copied into its closure and the setter moved, so neither refers to the caller's
  // arguments afterwards. A Vec2 end of {3, 4} travels as {3, 4, 0, 0}, and unpacking hands the
  // setter the first two components.
  return System().AddValueTween(
      target, [get] { return PackTweenValue(get()); }, PackTweenValue(end), duration,
      [set = std::move(set)](const TweenValue& value) { set(UnpackTweenValue<T>(value)); });
}

}  // namespace

Tween Move(Transform* target, Vec3 end, float duration) {
  return System().AddTransformTween(target, TweenProperty::Position, end, duration);
}

Tween LocalMove(Transform* target, Vec3 end, float duration) {
  return System().AddTransformTween(target, TweenProperty::LocalPosition, end, duration);
}

Tween Scale(Transform* target, Vec3 end, float duration) {
  return System().AddTransformTween(target, TweenProperty::LocalScale, end, duration);
}

Tween Scale(Transform* target, float end, float duration) {
  // Sets all three axes, z included: an end of 2 becomes {2, 2, 2}.
  return Scale(target, Vec3{end, end, end}, duration);
}

Tween Rotate(Transform* target, Vec3 endEuler, float duration) {
  return System().AddTransformTween(target, TweenProperty::EulerAngles, endEuler, duration);
}

Tween LocalRotate(Transform* target, Vec3 endEuler, float duration) {
  return System().AddTransformTween(target, TweenProperty::LocalEulerAngles, endEuler, duration);
}

Tween Jump(Transform* target, Vec3 endPosition, float power, int numJumps, float duration, bool snapping) {
  return System().AddJump(target, endPosition, power, numJumps, duration, snapping);
}

Tween To(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
         float duration) {
  return ValueTween<float>(target, get, std::move(set), end, duration);
}

Tween To(Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
  return ValueTween<Vec2>(target, get, std::move(set), end, duration);
}

Tween To(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
  return ValueTween<Vec3>(target, get, std::move(set), end, duration);
}

Tween To(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
         float duration) {
  return ValueTween<Color>(target, get, std::move(set), end, duration);
}

namespace tween_detail {
Tween AddValueTween(Object* target, std::function<TweenValue()> read, TweenValue end, float duration,
                    std::function<void(const TweenValue&)> apply) {
  // Lets the header's To template reach the system without knowing its type; both callables arrive
  // already working in TweenValue.
  return System().AddValueTween(target, std::move(read), end, duration, std::move(apply));
}
}  // namespace tween_detail

Sequence MakeSequence() {
  return System().AddSequence();
}

int Kill(Object* target, bool complete) {
  TweenSystem* system = TweenSystem::FindCurrent();
  // With no system there is nothing to kill, so the count is 0.
  return system != nullptr ? system->KillTweensOf(target, complete) : 0;
}

bool IsTweening(Object* target) {
  const TweenSystem* system = TweenSystem::FindCurrent();
  return system != nullptr && system->IsTweening(target);
}

}  // namespace engine::Tweens
