#pragma once
// Routines: game code written as C++20 coroutines that wait for frames, seconds or conditions.
//
//   Routine Spawner::Schedule() {
//     co_await WaitForSeconds(2);       // game time
//     while (paused) co_await NextFrame();
//     co_await StartCoroutine(Wave());  // until the other routine has finished
//   }
//   StartCoroutine(Schedule());         // runs up to the first wait inside this call
//
// A Routine owns its coroutine frame until the scheduler takes it; the scheduler destroys the frame when the
// routine finishes or is stopped, so its locals are released.
//
// Take a routine's parameters by value (Ref<T> for objects, std::string for text), never by reference: the
// routine runs on long after the call that started it has returned, and a reference parameter then names
// the caller's temporary or local that is already gone. The frame keeps its own copy of a value parameter.
#include <coroutine>
#include <cstdint>
#include <functional>

#include "engine/core/RoutineFramePool.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class RoutineScheduler;

// Names one started routine; stays valid (and reads as not running) after the routine ends.
struct RoutineHandle {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool IsValid() const { return index != UINT32_MAX; }
  bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : uint8_t { None, NextFrame, Seconds, Realtime, EndOfFrame, Until, While, Routine };

// What a suspended routine waits for, in its promise. Kept small: a frame loop's scheduler reads it for
// every routine every frame. A predicate stays in the awaiter (which lives in the routine's frame until the
// wait is over); the state points at it.
struct WaitState {
  WaitState() : until(0) {}
  WaitKind kind = WaitKind::None;
  int frame = 0;  // frame count at which the wait began (end-of-frame: first frame it may resume in)
  // What the wait's kind needs, one at a time.
  union {
    double until;                            // Seconds, Realtime: game or wall-clock time it is over at
    RoutineHandle awaited;                   // Routine
    const std::function<bool()>* predicate;  // Until, While
  };
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    WaitState wait;
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();  // logs the error; the routine ends

    static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      RoutineFramePool::Free(frame, size);
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the frame over; the Routine is empty afterwards.
  Handle Release() {
    Handle handle = _handle;
    _handle = nullptr;
    return handle;
  }

  // `co_await Child()` starts the child on the same component and waits until it has finished.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle waiting);
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle handle) : _handle(handle) {}
  Handle _handle;
};

// --- Waits ---
namespace routine_detail {
struct Wait {
  WaitState state;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle waiting);
  void await_resume() const noexcept {}
};
// The wait of nearly every frame loop, kept small and inline: it carries nothing but its kind.
struct NextFrameWait {
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle waiting) const noexcept {
    WaitState& wait = waiting.promise().wait;
    wait.kind = WaitKind::NextFrame;
    wait.frame = Time::frameCount();
    return true;
  }
  void await_resume() const noexcept {}
};
}  // namespace routine_detail

// Resumes on the next frame.
inline routine_detail::NextFrameWait NextFrame() {
  return {};
}
// Resumes on the first frame at which this many seconds of game time have passed.
routine_detail::Wait WaitForSeconds(float seconds);
// Resumes on the first frame at which this many seconds of wall-clock time have passed.
routine_detail::Wait WaitForSecondsRealtime(float seconds);
// Resumes after this frame's rendering, before destroyed objects are torn down.
routine_detail::Wait WaitForEndOfFrame();
// Checked once a frame from the next frame on.
routine_detail::Wait WaitUntil(std::function<bool()> predicate);
routine_detail::Wait WaitWhile(std::function<bool()> predicate);
// Resumes once the other routine has finished (at once if it already has).
routine_detail::Wait WaitForRoutine(RoutineHandle handle);

inline routine_detail::Wait operator co_await(RoutineHandle handle) {
  return WaitForRoutine(handle);
}

}  // namespace engine
