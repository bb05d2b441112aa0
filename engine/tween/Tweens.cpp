#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"

namespace engine::Tweens {
namespace {

TweenSystem& System() {
  return Scene::Current().GetSystem<TweenSystem>();
}

TweenValue Pack(float value) {
  return {{value, 0, 0, 0}};
}
TweenValue Pack(Vec2 value) {
  return {{value.x, value.y, 0, 0}};
}
TweenValue Pack(Vec3 value) {
  return {{value.x, value.y, value.z, 0}};
}
TweenValue Pack(Color value) {
  return {{value.r, value.g, value.b, value.a}};
}

template <typename T>
T Unpack(const TweenValue& value) {
  if constexpr (std::is_same_v<T, float>) {
    return value.v[0];
  } else if constexpr (std::is_same_v<T, Vec2>) {
    return {value.v[0], value.v[1]};
  } else if constexpr (std::is_same_v<T, Vec3>) {
    return {value.v[0], value.v[1], value.v[2]};
  } else {
    return {value.v[0], value.v[1], value.v[2], value.v[3]};
  }
}

template <typename T>
Tween ValueTween(Object* target, const std::function<T()>& get, std::function<void(T)> set, T end,
                 float duration) {
  if (!get || !set) {
    Log::Warning("A value tween needs both a getter and a setter; nothing will run.");
    return {};
  }
  return System().AddValueTween(
      target, [get] { return Pack(get()); }, Pack(end), duration,
      [set = std::move(set)](const TweenValue& value) { set(Unpack<T>(value)); });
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

Sequence MakeSequence() {
  return System().AddSequence();
}

int Kill(Object* target, bool complete) {
  TweenSystem* system = TweenSystem::FindCurrent();
  return system != nullptr ? system->KillTweensOf(target, complete) : 0;
}

bool IsTweening(Object* target) {
  const TweenSystem* system = TweenSystem::FindCurrent();
  return system != nullptr && system->IsTweening(target);
}

}  // namespace engine::Tweens
