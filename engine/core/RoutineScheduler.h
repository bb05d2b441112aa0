#pragma once
// Runs the routines and delayed calls of one scene. Records live in a slot table that is reused, so a
// steady number of routines costs no allocation per frame.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine's first step now; returns its handle (already finished if it never waited).
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  int RunningCount() const { return _running; }

  // Frame step 4: routines whose wait is over resume, then due delayed calls run.
  void ResumeDue();
  // Frame step 8.
  void ResumeEndOfFrame();
  bool InEndOfFramePass() const { return _inEndOfFramePass; }

  void ScheduleInvoke(Component* target, void (Component::*method)(), float delaySeconds);
  void CancelInvoke(const Component* target, void (Component::*method)());  // null method: all of them
  bool IsInvoking(const Component* target) const;
  bool IsInvoking(const Component* target, void (Component::*method)()) const;
  void DropAll(const Component* owner);  // teardown: routines and delayed calls of a dying component

 private:
  struct Record {
    Routine::Handle handle;
    Component* owner = nullptr;
    uint32_t generation = 1;
    bool live = false;
    bool running = false;  // inside resume: its frame cannot be destroyed yet
    bool stopRequested = false;
  };
  struct Invocation {
    Ref<Component> target;
    const Component* targetAddress;
    void (Component::*method)();
    double due;
    int frame;
    bool done;
  };

  bool IsDue(const WaitState& wait) const;
  void Resume(uint32_t index);
  void Finish(uint32_t index);
  void RunDueInvokes();

  std::vector<Record> _records;
  std::vector<uint32_t> _free;
  std::vector<Invocation> _invocations;
  int _running = 0;
  bool _inEndOfFramePass = false;
};

}  // namespace engine
