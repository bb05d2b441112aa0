/*
 * Turns a co_await into a WaitState the scheduler can act on. The WaitFor functions only record
 * the kind of wait and its argument. await_suspend then stamps it with the current frame, makes
 * durations absolute and copies it into the waiting routine's promise, which the scheduler reads
 * after the routine suspends.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

// Swallowing the exception lets the coroutine reach its final suspend point, so the scheduler
// finishes it like any other and wakes its waiters.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& error) {
    Log::Error("A routine of '{}' ended with an error: {}", owner ? owner->name() : std::string("?"),
               error.what());
  } catch (...) {
    Log::Error("A routine of '{}' ended with an unknown error", owner ? owner->name() : std::string("?"));
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = other._handle;
    other._handle = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  // Null once Release has handed the frame to the scheduler.
  if (_handle) _handle.destroy();
}

// The child runs up to its first wait inside StartCoroutine. If it has already finished there, the
// inner wait returns false and the parent carries on without suspending.
bool Routine::await_suspend(Handle waiting) {
  Component* owner = waiting.promise().owner;
  const RoutineHandle child = owner->StartCoroutine(std::move(*this));
  routine_detail::Wait wait = WaitForRoutine(child);
  return wait.await_suspend(waiting);
}

namespace routine_detail {

bool Wait::await_suspend(Routine::Handle waiting) {
  Routine::promise_type& promise = waiting.promise();
  if (state.kind == WaitKind::Routine && !promise.scheduler->IsRunning(state.awaited)) return false;
  if (state.kind == WaitKind::EndOfFrame) {
    // Waiting again from inside the end-of-frame pass means the next frame's pass.
    state.frame = Time::frameCount() + (promise.scheduler->InEndOfFramePass() ? 1 : 0);
  } else {
    state.frame = Time::frameCount();
  }
  // A duration up to here: 2 seconds begun at game time 10 become 12.
  if (state.kind == WaitKind::Seconds) state.until += Time::timeAsDouble();
  if (state.kind == WaitKind::Realtime) state.until += Time::realtimeAsDouble();
  // This awaiter stays in the routine's frame until the wait is over, so the state may point at its
  // predicate.
  promise.wait = state;
  // An empty predicate is stored as null, which the scheduler counts as false: WaitUntil then
  // never ends, while WaitWhile ends at its first check.
  if (state.kind == WaitKind::Until || state.kind == WaitKind::While)
    promise.wait.predicate = predicate ? &predicate : nullptr;
  return true;
}

}  // namespace routine_detail

using routine_detail::Wait;

namespace {
Wait MakeWait(WaitKind kind) {
  Wait wait;
  wait.state.kind = kind;
  return wait;
}
}  // namespace

Wait WaitForSeconds(float seconds) {
  Wait wait = MakeWait(WaitKind::Seconds);
  wait.state.until = seconds;
  return wait;
}

Wait WaitForSecondsRealtime(float seconds) {
  Wait wait = MakeWait(WaitKind::Realtime);
  wait.state.until = seconds;
  return wait;
}

Wait WaitForEndOfFrame() {
  return MakeWait(WaitKind::EndOfFrame);
}

Wait WaitUntil(std::function<bool()> predicate) {
  Wait wait = MakeWait(WaitKind::Until);
  wait.predicate = std::move(predicate);
  return wait;
}

Wait WaitWhile(std::function<bool()> predicate) {
  Wait wait = MakeWait(WaitKind::While);
  wait.predicate = std::move(predicate);
  return wait;
}

Wait WaitForRoutine(RoutineHandle handle) {
  Wait wait = MakeWait(WaitKind::Routine);
  wait.state.awaited = handle;
  return wait;
}

}  // namespace engine
