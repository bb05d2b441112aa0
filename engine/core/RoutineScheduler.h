#pragma once
// Runs the routines and delayed calls of one scene. Records live in a slot pool that is reused, so a
// steady number of routines costs no allocation per frame.
//
// A suspended routine sits in exactly one place that matches its wait: the next-frame list, a timer heap
// (game or wall-clock time), the list of predicates polled each frame, the waiters of the routine it
// awaits, or the end-of-frame list. A frame touches only the routines whose wait may be over, so thousands
// of sleeping routines cost nothing, and a frame with no end-of-frame waits has no end-of-frame pass.
// Entries of routines stopped meanwhile are skipped by their generation. Delayed calls wait in a heap of
// their own by due time, so a frame looks only at those that are due.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SlotPool.h"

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
  int RunningCount() const { return _records.LiveCount(); }

  // Frame step 4: routines whose wait is over resume, then due delayed calls run. A routine whose awaited
  // routine finishes during this step resumes in the next frame's step.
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
  // 32 bytes: the next-frame pass reads one per routine per frame. The rare list of routines awaiting this
  // one lives beside the records (_waitersOf), by slot.
  struct Record {
    Routine::Handle handle;
    Component* owner = nullptr;
    uint32_t previousOfOwner = SlotPool<Record>::kNoSlot;  // the owner's routines, linked through their
    uint32_t nextOfOwner = SlotPool<Record>::kNoSlot;      // slots, so teardown visits only its own
    bool running = false;                                  // inside resume: its frame cannot be destroyed yet
    bool stopRequested = false;
    bool awaited = false;  // _waitersOf[slot] may hold routines
  };
  struct Waiting {
    RoutineHandle routine;
    int frame;  // the frame count its wait began at (end-of-frame: the first frame it may resume in)
  };
  struct Timer {
    double until;    // game or wall-clock seconds
    uint64_t order;  // equal times resume in the order they began to wait
    Waiting waiting;
  };
  struct Invocation {
    Ref<Component> target;
    const Component* targetAddress;
    void (Component::*method)();
    double due;
    uint64_t order;  // equal due times run in the order they were scheduled
    int frame;
    bool cancelled;
  };

  static bool Later(const Timer& a, const Timer& b);  // heap order: the earliest on top
  static bool DueLater(const Invocation& a, const Invocation& b);
  void LinkToOwner(uint32_t slot);
  void UnlinkFromOwner(uint32_t slot);
  bool IsSuspended(RoutineHandle routine) const;
  std::vector<RoutineHandle>& WaitersOf(uint32_t slot);
  void Resume(uint32_t slot);
  // The rare paths of Resume, kept out of it so that resuming a frame loop stays a few instructions.
  [[gnu::noinline]] void Enqueue(RoutineHandle routine, const WaitState& wait);
  void AddTimer(std::vector<Timer>& timers, double until, Waiting waiting);
  void ResumeWoken();
  void ResumeNextFrameWaits(int frame);
  void ResumeTimers(std::vector<Timer>& timers, double now, int frame);
  void ResumePolled(int frame);
  bool PredicateHolds(uint32_t slot);
  [[gnu::noinline]] void Finish(uint32_t slot);
  void RunDueInvokes();
  void SweepCancelledInvokes();

  SlotPool<Record> _records;
  std::vector<std::vector<RoutineHandle>> _waitersOf;  // by slot, grown when a routine is first awaited
  std::vector<Waiting> _nextFrame;
  std::vector<Timer> _timers;          // a min-heap on (until, order)
  std::vector<Timer> _realtimeTimers;  // likewise, on the wall clock
  std::vector<Waiting> _polled;        // WaitUntil and WaitWhile
  std::vector<RoutineHandle> _woken;   // their awaited routine has finished
  std::vector<Waiting> _endOfFrame;
  std::vector<Waiting> _batch;  // scratch of one pass
  std::vector<RoutineHandle> _wokenBatch;
  std::vector<RoutineHandle> _ownedBatch;  // scratch of StopAll
  std::vector<Timer> _heldTimers;          // over in time but begun this frame
  uint64_t _timerOrder = 0;
  std::vector<Invocation> _invocations;      // a min-heap on (due, order)
  std::vector<Invocation> _heldInvocations;  // due but scheduled this frame
  uint64_t _invocationOrder = 0;
  size_t _cancelledInvocations = 0;  // cancelled entries still in the heap
  bool _inEndOfFramePass = false;
};

}  // namespace engine
