#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Game time is a sum of float steps; a wait that is over by less than this still counts as over.
constexpr double kTimeSlack = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (Record& record : _records) {
    if (record.live && !record.running) record.handle.destroy();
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

  uint32_t index;
  if (_free.empty()) {
    index = static_cast<uint32_t>(_records.size());
    _records.emplace_back();
  } else {
    index = _free.back();
    _free.pop_back();
  }
  Record& record = _records[index];
  record.handle = handle;
  record.owner = owner;
  record.live = true;
  record.running = false;
  record.stopRequested = false;
  const RoutineHandle started{index, record.generation};
  if (owner != nullptr) ++owner->_routineCount;
  ++_running;
  Resume(index);
  return started;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (handle.index >= _records.size()) return false;
  const Record& record = _records[handle.index];
  return record.live && record.generation == handle.generation && !record.stopRequested;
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

void RoutineScheduler::StopAll(const Component* owner) {
  if (owner == nullptr || owner->_routineCount == 0) return;
  for (uint32_t i = 0; i < _records.size(); ++i) {
    const Record& record = _records[i];
    if (record.live && record.owner == owner) Stop({i, record.generation});
  }
}

void RoutineScheduler::DropAll(const Component* owner) {
  StopAll(owner);
  // A routine that destroyed its own component is still on the stack: detach it from its dying owner.
  for (Record& record : _records) {
    if (record.live && record.owner == owner) {
      --record.owner->_routineCount;
      record.owner = nullptr;
    }
  }
  CancelInvoke(owner, nullptr);
}

void RoutineScheduler::Resume(uint32_t index) {
  Routine::Handle handle = _records[index].handle;
  _records[index].running = true;
  handle.resume();
  // The table may have grown during the step: index again.
  Record& record = _records[index];
  record.running = false;
  if (handle.done() || record.stopRequested) Finish(index);
}

void RoutineScheduler::Finish(uint32_t index) {
  Record& record = _records[index];
  Routine::Handle handle = record.handle;
  if (record.owner != nullptr) --record.owner->_routineCount;
  record.owner = nullptr;
  record.live = false;
  record.stopRequested = false;
  record.handle = nullptr;
  ++record.generation;
  _free.push_back(index);
  --_running;
  handle.destroy();  // releases the routine's locals
}

bool RoutineScheduler::IsDue(const WaitState& wait) const {
  const int frame = Time::frameCount();
  switch (wait.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame:
      return frame > wait.frame;
    case WaitKind::Seconds:
      return frame > wait.frame && Time::timeAsDouble() + kTimeSlack >= wait.until;
    case WaitKind::Realtime:
      return frame > wait.frame && Time::realtimeAsDouble() + kTimeSlack >= wait.until;
    case WaitKind::Until:
      return frame > wait.frame && wait.predicate && wait.predicate();
    case WaitKind::While:
      return frame > wait.frame && !(wait.predicate && wait.predicate());
    case WaitKind::Routine:
      return !IsRunning(wait.awaited);
    case WaitKind::EndOfFrame:
      return false;
  }
  return false;
}

void RoutineScheduler::ResumeDue() {
  for (uint32_t i = 0; i < _records.size(); ++i) {
    const Record& record = _records[i];
    if (!record.live || record.running || record.stopRequested) continue;
    if (IsDue(record.handle.promise().wait)) Resume(i);
  }
  RunDueInvokes();
}

void RoutineScheduler::ResumeEndOfFrame() {
  _inEndOfFramePass = true;
  const int frame = Time::frameCount();
  for (uint32_t i = 0; i < _records.size(); ++i) {
    const Record& record = _records[i];
    if (!record.live || record.running || record.stopRequested) continue;
    const WaitState& wait = record.handle.promise().wait;
    if (wait.kind == WaitKind::EndOfFrame && frame >= wait.frame) Resume(i);
  }
  _inEndOfFramePass = false;
}

void RoutineScheduler::ScheduleInvoke(Component* target, void (Component::*method)(), float delaySeconds) {
  _invocations.push_back(
      {target, target, method, Time::timeAsDouble() + delaySeconds, Time::frameCount(), false});
}

void RoutineScheduler::CancelInvoke(const Component* target, void (Component::*method)()) {
  for (Invocation& invocation : _invocations) {
    if (invocation.targetAddress == target && (method == nullptr || invocation.method == method))
      invocation.done = true;
  }
}

bool RoutineScheduler::IsInvoking(const Component* target) const {
  return std::any_of(_invocations.begin(), _invocations.end(), [&](const Invocation& invocation) {
    return !invocation.done && invocation.targetAddress == target;
  });
}

bool RoutineScheduler::IsInvoking(const Component* target, void (Component::*method)()) const {
  return std::any_of(_invocations.begin(), _invocations.end(), [&](const Invocation& invocation) {
    return !invocation.done && invocation.targetAddress == target && invocation.method == method;
  });
}

void RoutineScheduler::RunDueInvokes() {
  if (_invocations.empty()) return;
  const int frame = Time::frameCount();
  const double now = Time::timeAsDouble();
  for (size_t i = 0; i < _invocations.size(); ++i) {
    Invocation& invocation = _invocations[i];
    if (invocation.done || frame <= invocation.frame || now + kTimeSlack < invocation.due) continue;
    invocation.done = true;
    Component* target = invocation.target.Get();
    const auto method = invocation.method;
    if (target != nullptr) (target->*method)();  // may schedule more: `invocation` is not used after this
  }
  _invocations.erase(std::remove_if(_invocations.begin(), _invocations.end(),
                                    [](const Invocation& invocation) { return invocation.done; }),
                     _invocations.end());
}

}  // namespace engine
