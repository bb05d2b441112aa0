/*
 * Turns flags into weights, and weights into offsets on a target transform. Setters that change a
 * flag clear _resting; Advance then retargets states whose goal changed, moves eases and loops on,
 * and passes the sum from Compose to Write, which changes the target by the difference from
 * _applied. _states and _progress run in parallel and Progress::flag indexes _flags, so these
 * lists are appended to, not reordered. Awake must pick the target and read its rest values before
 * the first pose is written.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/IAlphaTarget.h"
#include "engine/anim/IAnchoredPositionTarget.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

void Animator::Fields(FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("states", _stateTexts);
  visitor.Field("visual", visual);
  visitor.Field("startFlags", startFlags);
}

// --- Flags ---

int Animator::FlagIndex(std::string_view name) const {
  for (size_t i = 0; i < _flags.size(); ++i) {
    if (_flags[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int Animator::FindOrAddFlag(std::string_view name) {
  const int found = FlagIndex(name);
  if (found >= 0) return found;
  _flags.push_back({std::string(name)});
  return static_cast<int>(_flags.size() - 1);
}

void Animator::SetBool(std::string_view name, bool value) {
  Flag& flag = _flags[FindOrAddFlag(name)];
  // Repeating the value of a plain flag leaves a resting animator asleep, so calling this every
  // frame is cheap. A trigger of that name becomes a plain flag and no longer clears itself.
  if (flag.value != value || flag.trigger) _resting = false;
  flag.value = value;
  flag.trigger = false;
}

bool Animator::GetBool(std::string_view name) const {
  const int index = FlagIndex(name);
  return index >= 0 && _flags[index].value;
}

void Animator::SetTrigger(std::string_view name) {
  Flag& flag = _flags[FindOrAddFlag(name)];
  _resting = false;
  flag.value = true;
  flag.trigger = true;
}

void Animator::ResetTrigger(std::string_view name) {
  const int index = FlagIndex(name);
  if (index >= 0 && _flags[index].trigger) {
    _flags[index] = {_flags[index].name};
    _resting = false;
  }
}

// --- States ---

void Animator::AddState(AnimatorState state) {
  Progress progress;
  if (!state.entry) progress.flag = FindOrAddFlag(state.name);
  if (state.entry && isActiveAndEnabled()) progress.from = 1;  // an entrance added while running plays now
  _states.push_back(std::move(state));
  _progress.push_back(progress);
  _resting = false;
  // Before Awake has set _targetRef, Write returns without touching anything, so states added
  // earlier first show when the animator is enabled.
  if (isActiveAndEnabled()) Write(Compose());
}

int Animator::StateIndex(std::string_view name) const {
  for (size_t i = 0; i < _states.size(); ++i) {
    if (_states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

float Animator::Weight(size_t state) const {
  const Progress& p = _progress[state];
  const float duration = _states[state].duration;
  // A finished ease returns its goal exactly, which lets Compose and IsAtRest compare with 0. A
  // duration of 0 lands here too, avoiding the division; an entrance without a duration is
  // therefore at rest at once.
  if (duration <= 0 || p.elapsed >= duration) return p.to;
  return Mathf::Lerp(p.from, p.to, Evaluate(_states[state].ease, p.elapsed / duration));
}

float Animator::StateWeight(std::string_view stateName) const {
  const int index = StateIndex(stateName);
  return index < 0 ? 0.0f : Weight(index);
}

// Starts easing from wherever the pose is now, so a flag flipped mid-ease never jumps.
void Animator::Retarget(size_t state, float goal) {
  Progress& p = _progress[state];
  // Weight reads from, to and elapsed, so it must run before they change. With InQuad halfway from
  // 0 to 1 the weight is 0.25; a flag cleared then eases from 0.25 to 0 over the full duration.
  p.from = Weight(state);
  p.to = goal;
  p.elapsed = 0;
  if (goal > 0) p.entered = ++_enterCount;
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  int best = -1;
  int entrance = -1;
  for (size_t i = 0; i < _states.size(); ++i) {
    const Progress& p = _progress[i];
    if (_states[i].entry) {
      if (entrance < 0) entrance = static_cast<int>(i);
    } else if (_flags[p.flag].value && (best < 0 || p.entered > _progress[best].entered)) {
      best = static_cast<int>(i);
    }
  }
  if (best >= 0) return _states[best].name;
  return entrance >= 0 ? _states[entrance].name : none;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  const int index = StateIndex(stateName);
  if (index < 0) {
    Log::Warning("Animator on '{}' has no state '{}' to play.", name(), stateName);
    return;
  }
  const AnimatorState& state = _states[index];
  Progress& p = _progress[index];
  // A state whose flag is clear eases from 0 to 0 and shows nothing, so set the flag before
  // playing it. Setting the goal here also keeps the next Advance from retargeting and losing the
  // chosen time.
  const bool holds = !state.entry && _flags[p.flag].value;
  p.from = state.entry ? 1.0f : 0.0f;
  p.to = holds ? 1.0f : 0.0f;
  p.elapsed = Mathf::Clamp01(normalizedTime) * state.duration;
  p.loopTime = 0;
  _resting = false;
  if (holds) p.entered = ++_enterCount;
  if (isActiveAndEnabled()) Write(Compose());
}

// --- Lifecycle ---

void Animator::Awake() {
  for (const std::string& text : _stateTexts) {
    std::string error;
    if (std::optional<AnimatorState> state = AnimatorState::Parse(text, error)) {
      AddState(std::move(*state));
    } else {
      Log::Warning("Animator on '{}' skips the state \"{}\": {}.", name(), text, error);
    }
  }
  for (const std::string& flag : startFlags) SetBool(flag, true);
  _target = visual ? visual.Get() : transform();
  _targetRef = _target;
  GameObject* owner = _target->gameObject();
  if (auto* alpha = owner->GetComponent<IAlphaTarget>()) {
    _alpha = alpha;
    _alphaOwner = dynamic_cast<Component*>(alpha);
    _restAlpha = alpha->GetAlpha();
  }
  if (auto* anchored = owner->GetComponent<IAnchoredPositionTarget>()) {
    _anchored = anchored;
    _anchoredOwner = dynamic_cast<Component*>(anchored);
  }
  // Rest scale and alpha are read once, while no pose is applied; read later, they would include
  // the animator's own offsets.
  _restScale = _target->localScale().xy();
}

void Animator::OnEnable() {
  scene().GetSystem<AnimatorSystem>().Add(*this);
  RestartAll();
  Write(Compose());
}

void Animator::OnDisable() {
  if (auto* system = scene().FindSystem<AnimatorSystem>()) system->Remove(*this);
  Write(Applied{});  // a disabled animator leaves the object at rest
}

// Every pose starts over from rest when the animator is enabled; the entrance starts at its pose.
void Animator::RestartAll() {
  _resting = false;
  for (size_t i = 0; i < _states.size(); ++i) {
    Progress& p = _progress[i];
    const bool holds = !_states[i].entry && _flags[p.flag].value;
    p.from = _states[i].entry ? 1.0f : 0.0f;
    p.to = holds ? 1.0f : 0.0f;
    p.elapsed = 0;
    p.loopTime = 0;
    // Numbers are handed out in list order, so of several flags that hold, the last listed state
    // becomes the current one.
    if (holds) p.entered = ++_enterCount;
  }
}

// --- Advancing ---

void Animator::Advance(float deltaTime) {
  if (_resting) return;
  for (size_t i = 0; i < _states.size(); ++i) {
    const AnimatorState& state = _states[i];
    Progress& p = _progress[i];
    const float goal = !state.entry && _flags[p.flag].value ? 1.0f : 0.0f;
    // Retargeting before time is added lets a new ease use this frame's time already.
    if (p.to != goal) Retarget(i, goal);
    p.elapsed += deltaTime;
    if (state.period > 0) {
      // The loop keeps running while it fades out, and starts from its beginning next time.
      if (goal > 0 || Weight(i) > 0) {
        // The remainder carries over: 0.44 s plus 0.02 s in a 0.45 s loop gives 0.01 s.
        p.loopTime = std::fmod(p.loopTime + deltaTime, state.period);
      } else {
        p.loopTime = 0;
      }
    }
  }
  // Runs after the weights have moved, so the full pose is still composed below. A trigger on a
  // state with duration 0 arrives and clears in the same call, shows for that frame, and leaves at
  // the next advance.
  for (Flag& flag : _flags) {
    if (!flag.trigger) continue;
    const int state = StateIndex(flag.name);
    if (state < 0 || Weight(state) >= 1) flag = {flag.name};
  }
  Write(Compose());
  _resting = IsAtRest();
}

bool Animator::IsAtRest() const {
  if (!(_applied == Applied{})) return false;
  for (const Flag& flag : _flags) {
    if (flag.trigger) return false;
  }
  for (size_t i = 0; i < _states.size(); ++i) {
    const Progress& p = _progress[i];
    if (p.to != 0 || p.loopTime != 0 || Weight(i) != 0) return false;
  }
  return true;
}

Animator::Applied Animator::Compose() const {
  Applied next;
  for (size_t i = 0; i < _states.size(); ++i) {
    const float weight = Weight(i);
    if (weight == 0) continue;
    const AnimatorState& state = _states[i];
    next.position += state.position * weight;
    next.anchored += state.anchored * weight;
    // Scale is a factor on the rest scale but is applied as a sum: 1.5 on a rest of 2 adds 1 at
    // full weight. Overlapping states add up.
    next.scale += Vec2::Scale(state.scale - Vec2{1, 1}, _restScale) * weight;
    next.rotation += state.rotation * weight;
    if (state.fades) next.alpha += (state.alpha - _restAlpha) * weight;
    if (state.period > 0) {
      const float phase = 2 * Mathf::PI * _progress[i].loopTime / state.period;
      // The cosine term runs from 0 up to 1 and back, so the offset never goes to the opposite
      // side: loop 0.25 with period 0.5 gives 0.125 at 0.125 s and 0.25 at 0.25 s.
      next.position += state.loop * (weight * 0.5f * (1 - std::cos(phase)));
    }
  }
  return next;
}

void Animator::Write(const Applied& next) {
  if (next == _applied || !_targetRef) return;
  const Vec3 position = _target->localPosition();
  const Vec2 shift = next.position - _applied.position;
  _target->SetLocalPosition({position.x + shift.x, position.y + shift.y, position.z});
  if (next.scale != _applied.scale) {
    const Vec3 scale = _target->localScale();
    const Vec2 grow = next.scale - _applied.scale;
    _target->SetLocalScale({scale.x + grow.x, scale.y + grow.y, scale.z});
  }
  if (next.rotation != _applied.rotation) {
    Vec3 euler = _target->localEulerAngles();
    euler.z += next.rotation - _applied.rotation;
    _target->SetLocalEulerAngles(euler);
  }
  if (next.anchored != _applied.anchored && _anchoredOwner) {
    _anchored->SetAnchoredPosition(_anchored->GetAnchoredPosition() + next.anchored - _applied.anchored);
  }
  if (next.alpha != _applied.alpha && _alphaOwner) {
    _alpha->SetAlpha(_alpha->GetAlpha() + next.alpha - _applied.alpha);
  }
  // Updated last, because each difference above needs the old values. If 0.25 was applied, other
  // code moved x from 5.25 to 6.25 and the pose now wants 0.5, x becomes 6.5.
  _applied = next;
}

}  // namespace engine
