#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Float steps summed over a cycle fall a hair short of or past its length; a remainder this small counts as
// arrived, so a 1 s tween at 1/60 s steps ends on the 60th step rather than the 61st.
constexpr double kEpsilon = 1e-5;
constexpr double kForever = std::numeric_limits<double>::infinity();

uint32_t NextGeneration() {
  static uint32_t generation = 0;
  return ++generation;
}

// Cycles to play: -1 for endless.
int Cycles(int loops) {
  return loops < 0 ? -1 : std::max(1, loops);
}

// Exact at both ends, so a finished tween lands on its end value and a yoyo back on its start value.
float Blend(float from, float to, float progress) {
  return from * (1 - progress) + to * progress;
}

TweenValue PackVec3(Vec3 value) {
  return {{value.x, value.y, value.z, 0}};
}

Vec3 BlendVec3(const TweenValue& from, const TweenValue& to, float progress) {
  return {Blend(from.v[0], to.v[0], progress), Blend(from.v[1], to.v[1], progress),
          Blend(from.v[2], to.v[2], progress)};
}

// The cycle under way `play` seconds after the delay. The instant a cycle ends still belongs to it, so a
// restarting tween shows each cycle's end value before it starts over.
double CycleAt(double play, float duration) {
  if (play <= duration) return 0;  // the common case, spared the division
  return std::ceil(play / duration) - 1;
}

bool IsBackwardCycle(LoopType type, double cycle) {
  return type == LoopType::Yoyo && (static_cast<int64_t>(cycle) & 1) == 1;
}

// Eased progress of a tween `play` seconds after its delay.
float ProgressAt(Ease ease, float duration, int loops, LoopType type, double play) {
  const int cycles = Cycles(loops);
  if (duration <= 0) return cycles > 0 && IsBackwardCycle(type, cycles - 1) ? 0.0f : 1.0f;
  double cycle = cycles - 1;
  double local = duration;
  if (cycles < 0 || play < cycles * static_cast<double>(duration) - kEpsilon) {
    cycle = CycleAt(play, duration);
    local = std::max(play, 0.0) - cycle * duration;
  }
  const float linear = static_cast<float>(local / duration);
  return Evaluate(ease, IsBackwardCycle(type, cycle) ? 1 - linear : linear);
}

}  // namespace

// --- Frame step ---

void TweenSystem::Run(Scene& /*scene*/) {
  const double deltaTime = Time::deltaTime();
  _running = true;
  const auto tweenCount = static_cast<uint32_t>(_tweens.size());
  for (uint32_t slot = 0; slot < tweenCount; ++slot) {
    const TweenRecord& record = _tweens[slot];
    if (record.live && record.armed && record.sequence == kNoSlot) AdvanceTween(slot, deltaTime);
  }
  const auto sequenceCount = static_cast<uint32_t>(_sequences.size());
  for (uint32_t slot = 0; slot < sequenceCount; ++slot) {
    const SequenceRecord& sequence = _sequences[slot];
    if (sequence.live && sequence.armed) AdvanceSequence(slot, deltaTime);
  }
  _running = false;
  for (uint32_t slot : _armAfterRun) _tweens[slot].armed = true;
  for (uint32_t slot : _armSequencesAfterRun) _sequences[slot].armed = true;
  _armAfterRun.clear();
  _armSequencesAfterRun.clear();
}

// --- Creation ---

Tween TweenSystem::NewTween(Object* target, TweenProperty property, TweenValue start, TweenValue end,
                            float duration) {
  uint32_t slot = 0;
  if (_freeTweens.empty()) {
    slot = static_cast<uint32_t>(_tweens.size());
    _tweens.emplace_back();
    _tweenCallbacks.emplace_back();
  } else {
    slot = _freeTweens.back();
    _freeTweens.pop_back();
  }
  TweenRecord& record = _tweens[slot];
  record = TweenRecord{};
  record.generation = NextGeneration();
  record.live = true;
  record.armed = !_running;
  record.target = target;
  record.hasTarget = target != nullptr;
  record.property = property;
  record.start = start;
  record.end = end;
  record.duration = duration > 0 ? duration : 0;  // also turns NaN into an instant tween
  if (_running) _armAfterRun.push_back(slot);
  ++_liveTweens;
  return {slot, record.generation};
}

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
  const Tween tween = NewTween(target, TweenProperty::Value, read(), end, duration);
  _tweenCallbacks[tween._slot].apply = std::move(apply);
  _tweenCallbacks[tween._slot].read = std::move(read);
  return tween;
}

Sequence TweenSystem::AddSequence() {
  uint32_t slot = 0;
  if (_freeSequences.empty()) {
    slot = static_cast<uint32_t>(_sequences.size());
    _sequences.emplace_back();
  } else {
    slot = _freeSequences.back();
    _freeSequences.pop_back();
  }
  SequenceRecord& sequence = _sequences[slot];
  sequence = SequenceRecord{};
  sequence.generation = NextGeneration();
  sequence.live = true;
  sequence.armed = !_running;
  if (_running) _armSequencesAfterRun.push_back(slot);
  ++_liveSequences;
  return {slot, sequence.generation};
}

// --- Queries by target ---

int TweenSystem::KillTweensOf(const Object* target, bool complete) {
  if (target == nullptr) return 0;
  int killed = 0;
  // Completion callbacks may add tweens; those are not this call's business.
  const auto count = static_cast<uint32_t>(_tweens.size());
  for (uint32_t slot = 0; slot < count; ++slot) {
    const TweenRecord& record = _tweens[slot];
    if (!record.live || !record.hasTarget || record.target.Get() != target) continue;
    ++killed;
    Kill(Tween(slot, record.generation), complete);
  }
  return killed;
}

bool TweenSystem::IsTweening(const Object* target) const {
  if (target == nullptr) return false;
  return std::any_of(_tweens.begin(), _tweens.end(), [&](const TweenRecord& record) {
    return record.live && record.hasTarget && record.target.Get() == target;
  });
}

// --- Tween handles ---

TweenSystem::TweenRecord* TweenSystem::Find(Tween tween) {
  return IsLive(tween._slot, tween._generation) ? &_tweens[tween._slot] : nullptr;
}

const TweenSystem::TweenRecord* TweenSystem::Find(Tween tween) const {
  return IsLive(tween._slot, tween._generation) ? &_tweens[tween._slot] : nullptr;
}

bool TweenSystem::IsLive(uint32_t slot, uint32_t generation) const {
  return slot < _tweens.size() && _tweens[slot].live && _tweens[slot].generation == generation;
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
    progress = IsBackwardCycle(record->loopType, cycle) ? 0.0f : 1.0f;
  }
  Apply(tween._slot, target, progress);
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
  if (record.elapsed < record.delay) return;
  const double play = record.elapsed - record.delay;
  const int cycles = Cycles(record.loops);
  const bool finished = record.duration <= 0 ||
                        (cycles > 0 && play >= cycles * static_cast<double>(record.duration) - kEpsilon);
  const uint32_t generation = record.generation;
  Apply(slot, target, ProgressAt(record.ease, record.duration, record.loops, record.loopType, play));
  if (finished && IsLive(slot, generation)) RunOnComplete(slot, true);
}

void TweenSystem::Apply(uint32_t slot, Object* target, float progress) {
  const TweenRecord& record = _tweens[slot];
  if (record.property == TweenProperty::Value) {
    TweenValue value;
    for (int i = 0; i < 4; ++i) value.v[i] = Blend(record.start.v[i], record.end.v[i], progress);
    // The setter is game code: it may add or kill tweens, so it runs from a local and goes back after.
    const uint32_t generation = record.generation;
    std::function<void(const TweenValue&)> apply = std::move(_tweenCallbacks[slot].apply);
    if (apply) apply(value);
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
        value.y += record.jumpPower * 4 * within * (1 - within);
      }
      if (record.snapping) value = {std::round(value.x), std::round(value.y), std::round(value.z)};
      transform->SetPosition(value);
      break;
    }
    case TweenProperty::Value:
      break;
  }
}

void TweenSystem::RunOnComplete(uint32_t slot, bool release) {
  const uint32_t generation = _tweens[slot].generation;
  std::function<void()> callback = std::move(_tweenCallbacks[slot].onComplete);
  if (release) ReleaseTween(slot);
  if (callback) callback();
  // A sequence member completes once per cycle, so its callback is kept.
  if (!release && IsLive(slot, generation) && !_tweenCallbacks[slot].onComplete)
    _tweenCallbacks[slot].onComplete = std::move(callback);
}

void TweenSystem::ReleaseTween(uint32_t slot) {
  TweenRecord& record = _tweens[slot];
  record.live = false;
  record.target.Reset();
  _tweenCallbacks[slot] = TweenCallbacks{};  // frees what the callbacks captured
  --_liveTweens;
  _freeTweens.push_back(slot);
}

// --- Sequence handles ---

TweenSystem::SequenceRecord* TweenSystem::Find(Sequence sequence) {
  return IsLiveSequence(sequence._slot, sequence._generation) ? &_sequences[sequence._slot] : nullptr;
}

bool TweenSystem::IsLiveSequence(uint32_t slot, uint32_t generation) const {
  return slot < _sequences.size() && _sequences[slot].live && _sequences[slot].generation == generation;
}

bool TweenSystem::IsActive(Sequence sequence) const {
  return IsLiveSequence(sequence._slot, sequence._generation) &&
         !MemberTargetDied(_sequences[sequence._slot]);
}

void TweenSystem::AddTweenStep(Sequence sequence, Tween tween, bool join) {
  // A step that begins later starts from what the steps before it left, not from the value at the time
  // the sequence was built (a punch of grow, shrink, settle would otherwise snap back between its steps).
  if (TweenRecord* member = Find(tween); member != nullptr && Find(sequence) != nullptr)
    member->startPending = true;
  SequenceStep step;
  step.kind = join ? StepKind::Join : StepKind::Append;
  step.tween = tween;
  AddStep(sequence, std::move(step));
}

void TweenSystem::AddIntervalStep(Sequence sequence, float seconds) {
  SequenceStep step;
  step.kind = StepKind::Interval;
  step.seconds = seconds;
  AddStep(sequence, std::move(step));
}

void TweenSystem::AddCallbackStep(Sequence sequence, std::function<void()> callback) {
  SequenceStep step;
  step.kind = StepKind::Callback;
  step.callback = std::move(callback);
  AddStep(sequence, std::move(step));
}

void TweenSystem::AddStep(Sequence sequence, SequenceStep step) {
  SequenceRecord* record = Find(sequence);
  if (record == nullptr) return;
  if (record->laidOut) {
    Log::Warning("A sequence takes no new steps once it has started playing; the step is ignored.");
    return;
  }
  if (IsTweenStep(step.kind)) {
    TweenRecord* member = Find(step.tween);
    if (member == nullptr || member->sequence != kNoSlot) {
      Log::Warning(
          "Only a running tween that belongs to no sequence can be added to one; the step is ignored.");
      return;
    }
    member->sequence = sequence._slot;
    member->elapsed = 0;
  }
  record->steps.push_back(std::move(step));
}

void TweenSystem::SetLoops(Sequence sequence, int loops, LoopType type) {
  if (SequenceRecord* record = Find(sequence)) {
    record->loops = loops;
    record->loopType = type;
  }
}

void TweenSystem::SetOnComplete(Sequence sequence, std::function<void()> callback) {
  if (SequenceRecord* record = Find(sequence)) record->onComplete = std::move(callback);
}

void TweenSystem::Kill(Sequence sequence, bool complete) {
  SequenceRecord* record = Find(sequence);
  if (record == nullptr) return;
  const uint32_t slot = sequence._slot;
  if (!complete || MemberTargetDied(*record)) {
    ReleaseSequence(slot);
    return;
  }
  if (!record->laidOut) LayOut(slot);
  double from = 0;
  EnterCycle(slot, from);
  if (!IsLiveSequence(slot, sequence._generation)) return;
  const bool backward = IsBackward(_sequences[slot]);
  Traverse(slot, backward, from, backward ? 0 : _sequences[slot].length);
  if (!IsLiveSequence(slot, sequence._generation)) return;
  const SequenceRecord& played = _sequences[slot];
  const int cycles = Cycles(played.loops);
  const bool endsBackward =
      cycles > 0 ? played.loopType == LoopType::Yoyo && (cycles - 1) % 2 == 1 : backward;
  if (endsBackward != backward) SetMembersAtCycleEdge(slot, !endsBackward);
  if (IsLiveSequence(slot, sequence._generation)) FinishSequence(slot);
}

// --- Advancing sequences ---

void TweenSystem::LayOut(uint32_t slot) {
  SequenceRecord& sequence = _sequences[slot];
  double end = 0;
  double lastStart = 0;
  for (SequenceStep& step : sequence.steps) {
    step.offset = end;
    step.span = 0;
    switch (step.kind) {
      case StepKind::Append:
      case StepKind::Join:
        if (TweenRecord* member = Find(step.tween)) {
          if (member->loops < 0) {
            Log::Warning("An endless tween plays one cycle inside a sequence.");
            member->loops = 1;
          }
          step.span = member->delay + Cycles(member->loops) * static_cast<double>(member->duration);
        }
        if (step.kind == StepKind::Append) {
          lastStart = step.offset;
        } else {
          step.offset = lastStart;
        }
        break;
      case StepKind::Interval:
        step.span = step.seconds > 0 ? step.seconds : 0;
        break;
      case StepKind::Callback:
        break;
    }
    end = std::max(end, step.offset + step.span);
  }
  sequence.length = end;
  sequence.laidOut = true;
}

bool TweenSystem::MemberTargetDied(const SequenceRecord& sequence) const {
  for (const SequenceStep& step : sequence.steps) {
    if (!IsTweenStep(step.kind)) continue;
    const TweenRecord* member = Find(step.tween);
    if (member != nullptr && member->hasTarget && !member->target) return true;
  }
  return false;
}

bool TweenSystem::IsBackward(const SequenceRecord& sequence) const {
  return sequence.loopType == LoopType::Yoyo && sequence.cycle % 2 == 1;
}

bool TweenSystem::IsFinalCycle(const SequenceRecord& sequence) const {
  const int cycles = Cycles(sequence.loops);
  return cycles > 0 && sequence.cycle >= cycles - 1;
}

// Sets `from` to the playhead's timeline position; on entering a cycle, plays that cycle's start first.
// Positions run from 0 to length on the timeline; -1 stands for "before the start", so that steps at 0 run.
void TweenSystem::EnterCycle(uint32_t slot, double& from) {
  SequenceRecord& sequence = _sequences[slot];
  const bool backward = IsBackward(sequence);
  if (sequence.cycleEntered) {
    from = backward ? sequence.length - sequence.cycleTime : sequence.cycleTime;
    return;
  }
  sequence.cycleEntered = true;
  if (sequence.cycle == 0) {
    from = -1;
  } else if (sequence.loopType == LoopType::Restart) {
    from = -1;
    SetMembersAtCycleEdge(slot, false);  // rewind, so every member starts the cycle from its start value
  } else {
    from = backward ? sequence.length : 0;  // a yoyo turn: the edge was played at the end of the last pass
  }
}

void TweenSystem::AdvanceSequence(uint32_t slot, double deltaTime) {
  if (!_sequences[slot].laidOut) LayOut(slot);
  if (MemberTargetDied(_sequences[slot])) {
    ReleaseSequence(slot);
    return;
  }
  const uint32_t generation = _sequences[slot].generation;
  if (_sequences[slot].length <= kEpsilon) {
    // Only instant steps: one pass, whatever the loops, or an endless sequence would spin forever.
    _sequences[slot].cycleEntered = true;
    Traverse(slot, false, -1, 0);
    if (IsLiveSequence(slot, generation)) FinishSequence(slot);
    return;
  }
  double remaining = deltaTime;
  while (true) {
    double from = 0;
    EnterCycle(slot, from);
    if (!IsLiveSequence(slot, generation)) return;
    SequenceRecord& sequence = _sequences[slot];
    const double left = sequence.length - sequence.cycleTime;
    const bool reachesEnd = remaining >= left - kEpsilon;
    sequence.cycleTime = reachesEnd ? sequence.length : sequence.cycleTime + remaining;
    remaining = reachesEnd ? std::max(remaining - left, 0.0) : 0.0;
    const bool backward = IsBackward(sequence);
    Traverse(slot, backward, from, backward ? sequence.length - sequence.cycleTime : sequence.cycleTime);
    if (!IsLiveSequence(slot, generation) || !reachesEnd) return;
    SequenceRecord& ended = _sequences[slot];
    if (IsFinalCycle(ended)) {
      FinishSequence(slot);
      return;
    }
    ++ended.cycle;
    ended.cycleTime = 0;
    ended.cycleEntered = false;
    if (remaining <= 0) return;
  }
}

// Moves the playhead from one timeline position to another within one cycle. Forward, steps run in order and
// callbacks in (from, to] fire; backward, steps run in reverse and callbacks in [to, from) fire.
void TweenSystem::Traverse(uint32_t slot, bool backward, double from, double to) {
  const uint32_t generation = _sequences[slot].generation;
  const size_t count = _sequences[slot].steps.size();
  for (size_t k = 0; k < count && IsLiveSequence(slot, generation); ++k) {
    const size_t index = backward ? count - 1 - k : k;
    SequenceStep& step = _sequences[slot].steps[index];
    if (IsTweenStep(step.kind)) {
      PlayMember(slot, static_cast<uint32_t>(index), backward, from, to);
      continue;
    }
    if (step.kind != StepKind::Callback) continue;
    const bool passed =
        backward ? to <= step.offset && step.offset < from : from < step.offset && step.offset <= to;
    if (!passed) continue;
    std::function<void()> callback = std::move(step.callback);
    if (callback) callback();
    if (IsLiveSequence(slot, generation) && !_sequences[slot].steps[index].callback)
      _sequences[slot].steps[index].callback = std::move(callback);
  }
}

void TweenSystem::PlayMember(uint32_t slot, uint32_t index, bool backward, double from, double to) {
  const SequenceStep& step = _sequences[slot].steps[index];
  const Tween tween = step.tween;
  const TweenRecord* member = Find(tween);
  if (member == nullptr) return;
  const double start = step.offset;
  const double end = step.offset + step.span;
  const bool touched = backward ? start <= from && end >= to : start <= to && end >= from;
  if (!touched) return;
  const double local = std::clamp(to - start, 0.0, step.span);
  // Forward, a step with a duration leaves its target alone until time has passed in it, so at the instant
  // one step hands over to the next the earlier one's end value is what shows.
  if (!backward && local <= member->delay && step.span > member->delay) return;
  bool dead = false;
  Object* target = LiveTarget(*member, dead);
  if (dead) return;  // the sequence dies at its next step
  if (member->startPending && !backward) {
    const TweenValue current = ReadCurrent(tween._slot, target);
    TweenRecord& record = _tweens[tween._slot];
    record.start = current;
    record.startPending = false;
  }
  const bool completes = !backward && end > from && end <= to;
  const double play = std::max(local - member->delay, 0.0);
  Apply(tween._slot, target,
        ProgressAt(member->ease, member->duration, member->loops, member->loopType, play));
  if (completes && IsLive(tween._slot, tween._generation)) RunOnComplete(tween._slot, false);
}

void TweenSystem::SetMembersAtCycleEdge(uint32_t slot, bool atEnd) {
  const uint32_t generation = _sequences[slot].generation;
  const size_t count = _sequences[slot].steps.size();
  // At the start, the earliest member writes last, so its start value is the one that shows.
  for (size_t k = 0; k < count && IsLiveSequence(slot, generation); ++k) {
    const size_t index = atEnd ? k : count - 1 - k;
    const SequenceStep& step = _sequences[slot].steps[index];
    if (!IsTweenStep(step.kind)) continue;
    const Tween tween = step.tween;
    const TweenRecord* member = Find(tween);
    if (member == nullptr) continue;
    bool dead = false;
    Object* target = LiveTarget(*member, dead);
    if (dead) continue;
    Apply(tween._slot, target,
          ProgressAt(member->ease, member->duration, member->loops, member->loopType, atEnd ? kForever : 0));
  }
}

void TweenSystem::FinishSequence(uint32_t slot) {
  std::function<void()> callback = std::move(_sequences[slot].onComplete);
  ReleaseSequence(slot);
  if (callback) callback();
}

void TweenSystem::ReleaseSequence(uint32_t slot) {
  SequenceRecord& sequence = _sequences[slot];
  sequence.live = false;
  for (const SequenceStep& step : sequence.steps) {
    if (IsTweenStep(step.kind) && Find(step.tween) != nullptr) ReleaseTween(step.tween._slot);
  }
  sequence.steps.clear();
  sequence.onComplete = nullptr;
  --_liveSequences;
  _freeSequences.push_back(slot);
}

}  // namespace engine
