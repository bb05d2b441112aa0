/*
 * Creates, advances, completes and releases tweens, and drives the sequences once a frame. A new
 * tween takes a pool slot, a callback entry at the same index and, if it has a target, a place in
 * that target's list. Each frame, Run advances the armed standalone tweens and then the armed
 * sequences, which play their own members. Setters and completion callbacks can re-enter the
 * system, so code that runs them checks the slot's generation before touching the tween again.
 * Every tween ends through ReleaseTween, which undoes all three parts of its creation.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenTiming.h"

namespace engine {
namespace {

using namespace tween_timing;

// Exact at both ends, so a finished tween lands on its end value and a yoyo back on its start value.
float Blend(float from, float to, float progress) {
  // The form from + (to - from) * progress could miss `to` by a rounding error at progress 1.
  return from * (1 - progress) + to * progress;
}

TweenValue PackVec3(Vec3 value) {
  return {{value.x, value.y, value.z, 0}};
}

Vec3 BlendVec3(const TweenValue& from, const TweenValue& to, float progress) {
  return {Blend(from.v[0], to.v[0], progress), Blend(from.v[1], to.v[1], progress),
          Blend(from.v[2], to.v[2], progress)};
}

}  // namespace

// --- Frame step ---

void TweenSystem::Run(Scene& /*scene*/) {
  // Slot counts are read before each loop, so slots added by callbacks are not visited. A new
  // tween that reuses a lower slot is held back by its armed flag instead.
  const double deltaTime = Time::deltaTime();
  _running = true;
  const uint32_t tweenCount = _tweens.SlotCount();
  for (uint32_t slot = 0; slot < tweenCount; ++slot) {
    const TweenRecord& record = _tweens[slot];
    // A sequence member is skipped here because its sequence plays it; advancing it twice would
    // run it too fast.
    if (_tweens.IsLive(slot) && record.armed && record.sequence == kNoSlot) AdvanceTween(slot, deltaTime);
  }
  const uint32_t sequenceCount = _sequences.SlotCount();
  for (uint32_t slot = 0; slot < sequenceCount; ++slot) {
    const SequenceRecord& sequence = _sequences[slot];
    if (_sequences.IsLive(slot) && sequence.armed) AdvanceSequence(slot, deltaTime);
  }
  _running = false;
  // Arming waits until both loops are done, so a sequence created by a tween's callback also waits
  // for the next frame.
  for (uint32_t slot : _armAfterRun) _tweens[slot].armed = true;
  for (uint32_t slot : _armSequencesAfterRun) _sequences[slot].armed = true;
  _armAfterRun.clear();
  _armSequencesAfterRun.clear();
}

// --- Creation ---

Tween TweenSystem::NewTween(Object* target, TweenProperty property, TweenValue start, TweenValue end,
                            float duration) {
  const uint32_t slot = _tweens.Acquire();
  // The callback array must cover each slot in use, because other methods index it by tween slot
  // without a bounds check.
  if (slot >= _tweenCallbacks.size()) _tweenCallbacks.resize(slot + 1);
  TweenRecord& record = _tweens[slot];
  record.armed = !_running;
  record.target = target;
  // Remembers that there was a target, so a reference that later reads null means a destroyed
  // target and not a tween made without one.
  record.hasTarget = target != nullptr;
  record.property = property;
  record.start = start;
  record.end = end;
  record.duration = duration > 0 ? duration : 0;  // also turns NaN into an instant tween
  if (target != nullptr) LinkToTarget(slot, *target);
  if (_running) _armAfterRun.push_back(slot);
  return {slot, _tweens.Generation(slot)};
}

// On a null target or an unsuitable property the result is a default handle, on which further
// chained setters do nothing.
Tween TweenSystem::AddTransformTween(Transform* target, TweenProperty property, Vec3 end, float duration) {
  if (target == nullptr) {
    Log::Warning("A tween was asked to move a null transform; nothing will run.");
    return {};
  }
  Vec3 start;
  switch (property) {
    case TweenProperty::Position:
    case TweenProperty::Jump:
      start = target->position();
      break;
    case TweenProperty::LocalPosition:
      start = target->localPosition();
      break;
    case TweenProperty::LocalScale:
      start = target->localScale();
      break;
    case TweenProperty::EulerAngles:
      start = target->eulerAngles();
      break;
    case TweenProperty::LocalEulerAngles:
      start = target->localEulerAngles();
      break;
    case TweenProperty::Value:
      Log::Warning("A transform tween needs a transform property; nothing will run.");
      return {};
  }
  return NewTween(target, property, PackVec3(start), PackVec3(end), duration);
}

// Used when a sequence member first plays, to replace the start value taken at creation. The cast
// below holds because every property other than Value is created through AddTransformTween.
TweenValue TweenSystem::ReadCurrent(uint32_t slot, Object* target) {
  const TweenRecord& record = _tweens[slot];
  if (record.property == TweenProperty::Value) {
    const auto& read = _tweenCallbacks[slot].read;
    return read ? read() : record.start;
  }
  auto* transform = static_cast<Transform*>(target);
  switch (record.property) {
    case TweenProperty::Position:
    case TweenProperty::Jump:
      return PackVec3(transform->position());
    case TweenProperty::LocalPosition:
      return PackVec3(transform->localPosition());
    case TweenProperty::LocalScale:
      return PackVec3(transform->localScale());
    case TweenProperty::EulerAngles:
      return PackVec3(transform->eulerAngles());
    case TweenProperty::LocalEulerAngles:
      return PackVec3(transform->localEulerAngles());
    case TweenProperty::Value:
      break;
  }
  return record.start;
}

Tween TweenSystem::AddJump(Transform* target, Vec3 endPosition, float power, int numJumps, float duration,
                           bool snapping) {
  const Tween tween = AddTransformTween(target, TweenProperty::Jump, endPosition, duration);
  // Find returns null when AddTransformTween refused the target, and the jump settings are then
  // skipped.
  if (TweenRecord* record = Find(tween)) {
    record->jumpPower = power;
    record->numJumps = numJumps;
    record->snapping = snapping;
  }
  return tween;
}

Tween TweenSystem::AddValueTween(Object* target, std::function<TweenValue()> read, TweenValue end,
                                 float duration, std::function<void(const TweenValue&)> apply) {
  if (!apply || !read) {
    Log::Warning("A value tween was made without a getter or a setter; nothing will run.");
    return {};
  }
  // The getter runs here, before a slot is taken, so it may itself create tweens without
  // disturbing this one.
  const Tween tween = NewTween(target, TweenProperty::Value, read(), end, duration);
  _tweenCallbacks[tween._slot].apply = std::move(apply);
  _tweenCallbacks[tween._slot].read = std::move(read);
  return tween;
}

Sequence TweenSystem::AddSequence() {
  const uint32_t slot = _sequences.Acquire();
  SequenceRecord& sequence = _sequences[slot];
  sequence.armed = !_running;
  if (_running) _armSequencesAfterRun.push_back(slot);
  return {slot, _sequences.Generation(slot)};
}

// --- Queries by target ---

int TweenSystem::KillTweensOf(const Object* target, bool complete) {
  if (target == nullptr) return 0;
  // Completion callbacks may add tweens; those are not this call's business. Kills go in slot order. The
  // batch's storage is reused; a callback that kills the tweens of another object gets storage of its own.
  std::vector<Tween> batch = std::move(_killBatch);
  // The reused storage still holds the handles of the previous call.
  batch.clear();
  for (uint32_t slot = FirstTweenOf(*target); slot != kNoSlot; slot = _tweens[slot].nextOfTarget) {
    if (_tweens[slot].target.Get() == target) batch.push_back(Tween(slot, _tweens.Generation(slot)));
  }
  // The list runs from newest link to oldest, so it needs sorting to give slot order.
  std::sort(batch.begin(), batch.end(), [](Tween a, Tween b) { return a._slot < b._slot; });
  int killed = 0;
  for (Tween tween : batch) {
    if (Find(tween) == nullptr) continue;  // an earlier kill's callback ended it
    ++killed;
    Kill(tween, complete);
  }
  _killBatch = std::move(batch);
  return killed;
}

bool TweenSystem::IsTweening(const Object* target) const {
  if (target == nullptr) return false;
  for (uint32_t slot = FirstTweenOf(*target); slot != kNoSlot; slot = _tweens[slot].nextOfTarget) {
    if (_tweens[slot].target.Get() == target) return true;
  }
  return false;
}

// Each object slot heads a list of the tweens whose target holds it. A dead target's tweens may share the
// list with those of a newer object in its slot until they are released, so walks compare the target.
uint32_t TweenSystem::FirstTweenOf(const Object& target) const {
  const uint32_t objectSlot = target.SlotIndex();
  return objectSlot < _firstTweenOf.size() ? _firstTweenOf[objectSlot] : kNoSlot;
}

// Inserts at the head, which needs no walk. The object's slot is stored in the record so that
// unlinking works after the target has been destroyed.
void TweenSystem::LinkToTarget(uint32_t slot, const Object& target) {
  const uint32_t objectSlot = target.SlotIndex();
  if (objectSlot >= _firstTweenOf.size()) _firstTweenOf.resize(objectSlot + 1, kNoSlot);
  TweenRecord& record = _tweens[slot];
  record.targetSlot = objectSlot;
  record.previousOfTarget = kNoSlot;
  record.nextOfTarget = _firstTweenOf[objectSlot];
  if (record.nextOfTarget != kNoSlot) _tweens[record.nextOfTarget].previousOfTarget = slot;
  _firstTweenOf[objectSlot] = slot;
}

void TweenSystem::UnlinkFromTarget(uint32_t slot) {
  TweenRecord& record = _tweens[slot];
  // The tween has no target or is already unlinked; going on would index the heads with kNoSlot.
  if (record.targetSlot == kNoSlot) return;
  if (record.previousOfTarget != kNoSlot) {
    _tweens[record.previousOfTarget].nextOfTarget = record.nextOfTarget;
  } else {
    // No predecessor means this tween was the head, so the next one takes its place.
    _firstTweenOf[record.targetSlot] = record.nextOfTarget;
  }
  if (record.nextOfTarget != kNoSlot) _tweens[record.nextOfTarget].previousOfTarget = record.previousOfTarget;
  record.targetSlot = record.previousOfTarget = record.nextOfTarget = kNoSlot;
}

// --- Tween handles ---

TweenSystem::TweenRecord* TweenSystem::Find(Tween tween) {
  // Both slot and generation must match, which is how a stale handle turns into null here.
  return IsLive(tween._slot, tween._generation) ? &_tweens[tween._slot] : nullptr;
}

const TweenSystem::TweenRecord* TweenSystem::Find(Tween tween) const {
  return IsLive(tween._slot, tween._generation) ? &_tweens[tween._slot] : nullptr;
}

bool TweenSystem::IsLive(uint32_t slot, uint32_t generation) const {
  return _tweens.IsLive(slot, generation);
}

void TweenSystem::SetEase(Tween tween, Ease ease) {
  if (TweenRecord* record = Find(tween)) record->ease = ease;
}

void TweenSystem::SetLoops(Tween tween, int loops, LoopType type) {
  if (TweenRecord* record = Find(tween)) {
    record->loops = loops;
    record->loopType = type;
  }
}

void TweenSystem::SetDelay(Tween tween, float seconds) {
  // Negative values and NaN become no delay.
  if (TweenRecord* record = Find(tween)) record->delay = seconds > 0 ? seconds : 0;
}

void TweenSystem::SetOnComplete(Tween tween, std::function<void()> callback) {
  if (Find(tween) != nullptr) _tweenCallbacks[tween._slot].onComplete = std::move(callback);
}

bool TweenSystem::IsActive(Tween tween) const {
  const TweenRecord* record = Find(tween);
  if (record == nullptr) return false;
  bool dead = false;
  LiveTarget(*record, dead);
  return !dead;
}

// A plain kill or a dead target releases the tween without running its completion callback.
// Otherwise the end value is written first and the callback runs last.
void TweenSystem::Kill(Tween tween, bool complete) {
  TweenRecord* record = Find(tween);
  if (record == nullptr) return;
  bool dead = false;
  Object* target = LiveTarget(*record, dead);
  if (!complete || dead) {
    ReleaseTween(tween._slot);
    return;
  }
  float progress = ProgressAt(record->ease, record->duration, record->loops, record->loopType, kForever);
  if (Cycles(record->loops) < 0 && record->duration > 0) {
    // Endless: the end of the cycle under way.
    const double cycle = CycleAt(record->elapsed - record->delay, record->duration);
    // An endless yoyo killed on its way back ends at its start value, progress 0; in any other
    // cycle it ends at progress 1.
    progress = IsBackwardCycle(record->loopType, cycle) ? 0.0f : 1.0f;
  }
  Apply(tween._slot, target, progress);
  // The setter run by Apply may already have killed this tween.
  if (IsLive(tween._slot, tween._generation)) RunOnComplete(tween._slot, true);
}

// --- Advancing tweens ---

Object* TweenSystem::LiveTarget(const TweenRecord& record, bool& dead) const {
  if (!record.hasTarget) {
    dead = false;
    return nullptr;
  }
  Object* target = record.target.Get();
  dead = target == nullptr;
  return target;
}

void TweenSystem::AdvanceTween(uint32_t slot, double deltaTime) {
  TweenRecord& record = _tweens[slot];
  bool dead = false;
  Object* target = LiveTarget(record, dead);
  if (dead) {
    ReleaseTween(slot);
    return;
  }
  record.elapsed += deltaTime;
  // Time beyond the delay is kept: with a delay of 0.1 and 0.12 elapsed, the first step plays at
  // 0.02.
  if (record.elapsed < record.delay) return;
  const double play = record.elapsed - record.delay;
  const int cycles = Cycles(record.loops);
  // Three cycles of 0.5 seconds finish once play reaches 1.5, less kEpsilon to absorb rounding in
  // the summed frame times. A zero duration finishes on its first step even when the loops are
  // endless.
  const bool finished = record.duration <= 0 ||
                        (cycles > 0 && play >= cycles * static_cast<double>(record.duration) - kEpsilon);
  // Taken before Apply, since a setter could kill this tween and let a new one take the slot,
  // which must not be completed in its place.
  const uint32_t generation = _tweens.Generation(slot);
  Apply(slot, target, ProgressAt(record.ease, record.duration, record.loops, record.loopType, play));
  if (finished && IsLive(slot, generation)) RunOnComplete(slot, true);
}

void TweenSystem::Apply(uint32_t slot, Object* target, float progress) {
  const TweenRecord& record = _tweens[slot];
  if (record.property == TweenProperty::Value) {
    TweenValue value;
    for (int i = 0; i < 4; ++i) value.v[i] = Blend(record.start.v[i], record.end.v[i], progress);
    // The setter is game code: it may add or kill tweens, so it runs from a local and goes back after.
    const uint32_t generation = _tweens.Generation(slot);
    std::function<void(const TweenValue&)> apply = std::move(_tweenCallbacks[slot].apply);
    if (apply) apply(value);
    // The setter goes back only if the same tween still holds the slot.
    if (IsLive(slot, generation) && !_tweenCallbacks[slot].apply)
      _tweenCallbacks[slot].apply = std::move(apply);
    return;
  }
  auto* transform = static_cast<Transform*>(target);
  Vec3 value = BlendVec3(record.start, record.end, progress);
  switch (record.property) {
    case TweenProperty::Position:
      transform->SetPosition(value);
      break;
    case TweenProperty::LocalPosition:
      transform->SetLocalPosition(value);
      break;
    case TweenProperty::LocalScale:
      transform->SetLocalScale(value);
      break;
    case TweenProperty::EulerAngles:
      transform->SetEulerAngles(value);
      break;
    case TweenProperty::LocalEulerAngles:
      transform->SetLocalEulerAngles(value);
      break;
    case TweenProperty::Jump: {
      if (record.numJumps > 0) {
        // One arc per hop; the eased progress runs through the hops, and each lands back on the line.
        const double hops = static_cast<double>(progress) * record.numJumps;
        const auto within = static_cast<float>(hops - std::floor(hops));
        // The factor 4 makes the arc peak at jumpPower. With 2 hops, progress 0.25 gives hops 0.5
        // and a height of 4 * 0.5 * 0.5 = 1 times jumpPower; at progress 1 `within` is 0, so the
        // jump ends on the target.
        value.y += record.jumpPower * 4 * within * (1 - within);
      }
      // Rounding comes after the arc is added, so the height moves in whole units too.
      if (record.snapping) value = {std::round(value.x), std::round(value.y), std::round(value.z)};
      transform->SetPosition(value);
      break;
    }
    case TweenProperty::Value:
      break;
  }
}

// Standalone tweens pass release = true and end here; sequence members pass false and stay for
// later cycles.
void TweenSystem::RunOnComplete(uint32_t slot, bool release) {
  const uint32_t generation = _tweens.Generation(slot);
  std::function<void()> callback = std::move(_tweenCallbacks[slot].onComplete);
  // Released before the callback runs, so inside it the handle already reads as inactive and the
  // slot is free for a new tween. The callback was moved out first because releasing clears the
  // slot's callbacks.
  if (release) ReleaseTween(slot);
  if (callback) callback();
  // A sequence member completes once per cycle, so its callback is kept.
  if (!release && IsLive(slot, generation) && !_tweenCallbacks[slot].onComplete)
    _tweenCallbacks[slot].onComplete = std::move(callback);
}

void TweenSystem::ReleaseTween(uint32_t slot) {
  // Unlinking needs the links still in the record, so it comes before the slot goes back to the
  // pool.
  UnlinkFromTarget(slot);
  _tweens[slot].target.Reset();
  _tweenCallbacks[slot] = TweenCallbacks{};  // frees what the callbacks captured
  _tweens.Release(slot);
}

}  // namespace engine
