// TweenSystem's sequences: building the timeline, laying it out, and playing it forward, backward and in
// loops.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTiming.h"

namespace engine {

using namespace tween_timing;

// --- Sequence handles ---

TweenSystem::SequenceRecord* TweenSystem::Find(Sequence sequence) {
  return IsLiveSequence(sequence._slot, sequence._generation) ? &_sequences[sequence._slot] : nullptr;
}

bool TweenSystem::IsLiveSequence(uint32_t slot, uint32_t generation) const {
  return _sequences.IsLive(slot, generation);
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
  const uint32_t generation = _sequences.Generation(slot);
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
  const uint32_t generation = _sequences.Generation(slot);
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
  const uint32_t generation = _sequences.Generation(slot);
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
  _sequences.Release(slot);
  for (const SequenceStep& step : sequence.steps) {
    if (IsTweenStep(step.kind) && Find(step.tween) != nullptr) ReleaseTween(step.tween._slot);
  }
  sequence.steps.clear();
  sequence.onComplete = nullptr;
}

}  // namespace engine
