#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Game time is a sum of float steps; a wait that is over by less than this still counts as over.
constexpr double kTimeSlack = 1e-6;
// Stale timer entries (of routines stopped while they slept) are swept out once they outnumber this.
constexpr size_t kStaleTimerAllowance = 64;
}  // namespace

bool RoutineScheduler::Later(const Timer& a, const Timer& b) {
  return a.until != b.until ? a.until > b.until : a.order > b.order;
}

bool RoutineScheduler::DueLater(const Invocation& a, const Invocation& b) {
  return a.due != b.due ? a.due > b.due : a.order > b.order;
}

RoutineScheduler::~RoutineScheduler() {
  for (uint32_t slot = 0; slot < _records.SlotCount(); ++slot) {
    if (_records.IsLive(slot) && !_records[slot].running) _records[slot].handle.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  if (owner != nullptr && !owner->gameObject()->activeInHierarchy()) {
    Log::Warning("Routine couldn't be started because the game object '{}' is inactive!", owner->name());
    handle.destroy();
    return {};
  }
  handle.promise().scheduler = this;
  handle.promise().owner = owner;

  const uint32_t slot = _records.Acquire();
  Record& record = _records[slot];
  record.handle = handle;
  record.owner = owner;
  const RoutineHandle started{slot, _records.Generation(slot)};
  if (owner != nullptr) LinkToOwner(slot);
  Resume(slot);
  return started;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const Record* record = _records.Find(handle.index, handle.generation);
  return record != nullptr && !record->stopRequested;
}

bool RoutineScheduler::IsSuspended(RoutineHandle routine) const {
  const Record* record = _records.Find(routine.index, routine.generation);
  return record != nullptr && !record->running && !record->stopRequested;
}

std::vector<RoutineHandle>& RoutineScheduler::WaitersOf(uint32_t slot) {
  if (_waitersOf.size() <= slot) _waitersOf.resize(_records.SlotCount());
  return _waitersOf[slot];
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return;
  Record& record = _records[handle.index];
  if (record.running) {
    record.stopRequested = true;  // it is on the stack; finish it when it suspends
  } else {
    Finish(handle.index);
  }
}

void RoutineScheduler::LinkToOwner(uint32_t slot) {
  Record& record = _records[slot];
  const uint32_t first = record.owner->_firstRoutine;
  record.previousOfOwner = SlotPool<Record>::kNoSlot;
  record.nextOfOwner = first;
  if (first != SlotPool<Record>::kNoSlot) _records[first].previousOfOwner = slot;
  record.owner->_firstRoutine = slot;
}

void RoutineScheduler::UnlinkFromOwner(uint32_t slot) {
  Record& record = _records[slot];
  if (record.previousOfOwner != SlotPool<Record>::kNoSlot) {
    _records[record.previousOfOwner].nextOfOwner = record.nextOfOwner;
  } else {
    record.owner->_firstRoutine = record.nextOfOwner;
  }
  if (record.nextOfOwner != SlotPool<Record>::kNoSlot)
    _records[record.nextOfOwner].previousOfOwner = record.previousOfOwner;
  record.owner = nullptr;
}

void RoutineScheduler::StopAll(const Component* owner) {
  if (owner == nullptr) return;
  // A stopped frame's locals may stop or start routines of the same owner: stop by handle, and look again
  // until none is left that has not been asked to stop.
  for (;;) {
    _ownedBatch.clear();
    for (uint32_t slot = owner->_firstRoutine; slot != SlotPool<Record>::kNoSlot;
         slot = _records[slot].nextOfOwner) {
      if (!_records[slot].stopRequested) _ownedBatch.push_back({slot, _records.Generation(slot)});
    }
    if (_ownedBatch.empty()) return;
    // Stop may run game code that calls StopAll again: work on a copy.
    std::vector<RoutineHandle> owned = std::move(_ownedBatch);
    for (RoutineHandle routine : owned) Stop(routine);
    // The copy's memory serves the next call, so deactivating objects all battle long allocates nothing.
    if (_ownedBatch.capacity() < owned.capacity()) _ownedBatch = std::move(owned);
  }
}

void RoutineScheduler::DropAll(const Component* owner) {
  StopAll(owner);
  // A routine that destroyed its own component is still on the stack: detach it from its dying owner.
  if (owner != nullptr) {
    while (owner->_firstRoutine != SlotPool<Record>::kNoSlot) UnlinkFromOwner(owner->_firstRoutine);
  }
  // Every pending call is looked at: the shots and effects that die all battle long never scheduled one, and
  // pass over the list of the units' calls.
  if (owner == nullptr || owner->_everInvoked) CancelInvoke(owner, nullptr);
}

void RoutineScheduler::Resume(uint32_t slot) {
  Routine::Handle handle = _records[slot].handle;
  _records[slot].running = true;
  handle.resume();
  // The pool may have grown during the step: index again.
  Record& record = _records[slot];
  record.running = false;
  if (handle.done() || record.stopRequested) {
    Finish(slot);
    return;
  }
  const RoutineHandle suspended{slot, _records.Generation(slot)};
  const WaitState& wait = handle.promise().wait;
  if (wait.kind == WaitKind::NextFrame) {
    _nextFrame.push_back({suspended, wait.frame});  // the common case, spared the dispatch
  } else {
    Enqueue(suspended, wait);
  }
}

void RoutineScheduler::Enqueue(RoutineHandle routine, const WaitState& wait) {
  const Waiting waiting{routine, wait.frame};
  switch (wait.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame:
      _nextFrame.push_back(waiting);
      return;
    case WaitKind::Seconds:
      AddTimer(_timers, wait.until, waiting);
      return;
    case WaitKind::Realtime:
      AddTimer(_realtimeTimers, wait.until, waiting);
      return;
    case WaitKind::Until:
    case WaitKind::While:
      _polled.push_back(waiting);
      return;
    case WaitKind::Routine:
      if (Record* awaited = _records.Find(wait.awaited.index, wait.awaited.generation)) {
        awaited->awaited = true;
        // Waiters stopped meanwhile would pile up on a long-lived routine: sweep at each doubling.
        auto& waiters = WaitersOf(wait.awaited.index);
        if (waiters.size() >= 16 && (waiters.size() & (waiters.size() - 1)) == 0)
          std::erase_if(waiters, [&](RoutineHandle waiter) { return !IsSuspended(waiter); });
        waiters.push_back(routine);
      } else {
        _woken.push_back(routine);
      }
      return;
    case WaitKind::EndOfFrame:
      _endOfFrame.push_back(waiting);
      return;
  }
}

void RoutineScheduler::AddTimer(std::vector<Timer>& timers, double until, Waiting waiting) {
  if (timers.size() > 2 * static_cast<size_t>(_records.LiveCount()) + kStaleTimerAllowance) {
    std::erase_if(timers, [&](const Timer& timer) { return !IsSuspended(timer.waiting.routine); });
    std::make_heap(timers.begin(), timers.end(), Later);
  }
  // A NaN time is never over, as a comparison with it never holds; kept as infinity so the heap stays
  // ordered.
  timers.push_back(
      {std::isnan(until) ? std::numeric_limits<double>::infinity() : until, ++_timerOrder, waiting});
  std::push_heap(timers.begin(), timers.end(), Later);
}

void RoutineScheduler::Finish(uint32_t slot) {
  Record& record = _records[slot];
  Routine::Handle handle = record.handle;
  if (record.owner != nullptr) UnlinkFromOwner(slot);
  record.stopRequested = false;
  record.handle = nullptr;
  if (record.awaited) {
    record.awaited = false;
    std::vector<RoutineHandle>& waiters = _waitersOf[slot];
    _woken.insert(_woken.end(), waiters.begin(), waiters.end());
    waiters.clear();
  }
  _records.Release(slot);
  handle.destroy();  // releases the routine's locals
}

void RoutineScheduler::ResumeDue() {
  const int frame = Time::frameCount();
  ResumeWoken();
  ResumeNextFrameWaits(frame);
  if (!_timers.empty()) ResumeTimers(_timers, Time::timeAsDouble(), frame);
  if (!_realtimeTimers.empty()) ResumeTimers(_realtimeTimers, Time::realtimeAsDouble(), frame);
  if (!_polled.empty()) ResumePolled(frame);
  RunDueInvokes();
}

void RoutineScheduler::ResumeWoken() {
  // Routines woken during this pass resume in the next one.
  _wokenBatch.swap(_woken);
  for (RoutineHandle routine : _wokenBatch) {
    if (IsSuspended(routine)) Resume(routine.index);
  }
  _wokenBatch.clear();
}

void RoutineScheduler::ResumeNextFrameWaits(int frame) {
  _batch.swap(_nextFrame);
  for (const Waiting& waiting : _batch) {
    // One look at the record: it is the same check as IsSuspended.
    const Record* record = _records.Find(waiting.routine.index, waiting.routine.generation);
    if (record == nullptr || record->running || record->stopRequested) continue;
    if (frame > waiting.frame) {
      Resume(waiting.routine.index);
    } else {
      _nextFrame.push_back(waiting);  // began to wait earlier in this frame
    }
  }
  _batch.clear();
}

void RoutineScheduler::ResumeTimers(std::vector<Timer>& timers, double now, int frame) {
  while (!timers.empty() && timers.front().until <= now + kTimeSlack) {
    std::pop_heap(timers.begin(), timers.end(), Later);
    const Timer timer = timers.back();
    timers.pop_back();
    if (!IsSuspended(timer.waiting.routine)) continue;
    if (frame > timer.waiting.frame) {
      Resume(timer.waiting.routine.index);
    } else {
      _heldTimers.push_back(timer);  // a wait begun this frame resumes in a later one, however short
    }
  }
  for (const Timer& timer : _heldTimers) {
    timers.push_back(timer);
    std::push_heap(timers.begin(), timers.end(), Later);
  }
  _heldTimers.clear();
}

void RoutineScheduler::ResumePolled(int frame) {
  _batch.swap(_polled);
  for (const Waiting& waiting : _batch) {
    if (!IsSuspended(waiting.routine)) continue;
    if (frame > waiting.frame && PredicateHolds(waiting.routine.index) && IsSuspended(waiting.routine)) {
      Resume(waiting.routine.index);
    } else if (IsSuspended(waiting.routine)) {
      _polled.push_back(waiting);
    }
  }
  _batch.clear();
}

bool RoutineScheduler::PredicateHolds(uint32_t slot) {
  // The predicate is game code and lives in the routine's frame: a stop from inside it must not destroy the
  // frame under it, so the routine counts as running until the predicate returns.
  _records[slot].running = true;
  const WaitState& wait = _records[slot].handle.promise().wait;
  const bool holds = wait.predicate != nullptr && *wait.predicate && (*wait.predicate)();
  const bool until = wait.kind == WaitKind::Until;
  Record& record = _records[slot];
  record.running = false;
  if (record.stopRequested) {
    Finish(slot);
    return false;
  }
  return until ? holds : !holds;
}

void RoutineScheduler::ResumeEndOfFrame() {
  if (_endOfFrame.empty()) return;
  _inEndOfFramePass = true;
  const int frame = Time::frameCount();
  _batch.swap(_endOfFrame);
  for (const Waiting& waiting : _batch) {
    if (!IsSuspended(waiting.routine)) continue;
    if (frame >= waiting.frame) {
      Resume(waiting.routine.index);
    } else {
      _endOfFrame.push_back(waiting);
    }
  }
  _batch.clear();
  _inEndOfFramePass = false;
}

void RoutineScheduler::ScheduleInvoke(Component* target, void (Component::*method)(), float delaySeconds) {
  const double due = Time::timeAsDouble() + delaySeconds;
  target->_everInvoked = true;
  // A NaN delay has always meant the next frame; kept as minus infinity so the heap stays ordered.
  _invocations.push_back({target, target, method,
                          std::isnan(due) ? -std::numeric_limits<double>::infinity() : due,
                          ++_invocationOrder, Time::frameCount(), false});
  std::push_heap(_invocations.begin(), _invocations.end(), DueLater);
}

void RoutineScheduler::CancelInvoke(const Component* target, void (Component::*method)()) {
  auto cancel = [&](Invocation& invocation) {
    if (invocation.cancelled || invocation.targetAddress != target) return false;
    if (method != nullptr && invocation.method != method) return false;
    invocation.cancelled = true;
    return true;
  };
  for (Invocation& invocation : _invocations) _cancelledInvocations += cancel(invocation) ? 1 : 0;
  for (Invocation& invocation : _heldInvocations) cancel(invocation);
  if (_cancelledInvocations > _invocations.size() / 2 + kStaleTimerAllowance) SweepCancelledInvokes();
}

void RoutineScheduler::SweepCancelledInvokes() {
  std::erase_if(_invocations, [](const Invocation& invocation) { return invocation.cancelled; });
  std::make_heap(_invocations.begin(), _invocations.end(), DueLater);
  _cancelledInvocations = 0;
}

bool RoutineScheduler::IsInvoking(const Component* target) const {
  auto pending = [&](const Invocation& invocation) {
    return !invocation.cancelled && invocation.targetAddress == target;
  };
  return std::any_of(_invocations.begin(), _invocations.end(), pending) ||
         std::any_of(_heldInvocations.begin(), _heldInvocations.end(), pending);
}

bool RoutineScheduler::IsInvoking(const Component* target, void (Component::*method)()) const {
  auto pending = [&](const Invocation& invocation) {
    return !invocation.cancelled && invocation.targetAddress == target && invocation.method == method;
  };
  return std::any_of(_invocations.begin(), _invocations.end(), pending) ||
         std::any_of(_heldInvocations.begin(), _heldInvocations.end(), pending);
}

void RoutineScheduler::RunDueInvokes() {
  const int frame = Time::frameCount();
  const double now = Time::timeAsDouble();
  while (!_invocations.empty() && _invocations.front().due <= now + kTimeSlack) {
    std::pop_heap(_invocations.begin(), _invocations.end(), DueLater);
    const Invocation invocation = std::move(_invocations.back());
    _invocations.pop_back();
    if (invocation.cancelled) {
      --_cancelledInvocations;
    } else if (frame <= invocation.frame) {
      _heldInvocations.push_back(invocation);  // scheduled this frame: runs in a later one, however short
    } else if (Component* target = invocation.target.Get()) {
      (target->*invocation.method)();  // may schedule or cancel more: the heap is not held across this
    }
  }
  for (Invocation& invocation : _heldInvocations) {
    if (invocation.cancelled) continue;
    _invocations.push_back(std::move(invocation));
    std::push_heap(_invocations.begin(), _invocations.end(), DueLater);
  }
  _heldInvocations.clear();
}

}  // namespace engine
