/*
 * Runs coroutines and delayed calls of components in a scene with fixed frame steps, and checks in
 * which frame each one continues and when it is released. Host supplies the routines and Shooter
 * extends it with one more named method. A routine runs up to its first wait inside
 * StartCoroutine, and StepFrames then carries it on. Results come back through pointers to locals
 * of the test, and Counted::alive tells whether a coroutine frame still exists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/MethodVisitor.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using testing_support::SceneFixture;

namespace {

// Counts live instances, so a test can see that a stopped routine released what it captured.
struct Counted {
  // Shared by all tests, which compare it with absolute numbers. A frame that outlived its test
  // would upset the counts of the next one.
  static inline int alive = 0;
  Counted() { ++alive; }
  Counted(const Counted&) { ++alive; }
  ~Counted() { --alive; }
};

// Declared ahead because StopsOnRelease keeps a pointer to it, while Host itself uses
// StopsOnRelease in one of its routines.
class Host;

// Stops another routine of its host when released, as a local of a routine's frame.
struct StopsOnRelease {
  Host* host;
  RoutineHandle other;
  StopsOnRelease(Host* h, RoutineHandle o) : host(h), other(o) {}
  // A copy would stop the other routine a second time when it went away.
  StopsOnRelease(const StopsOnRelease&) = delete;
  ~StopsOnRelease();
};

class Host : public Component {
 public:
  // Routines take their parameters by value: what the test observes is reached through pointers.
  Routine Steps(std::vector<int>* log) {
    log->push_back(1);
    co_await NextFrame();
    log->push_back(2);
    co_await NextFrame();
    log->push_back(3);
  }
  Routine WaitSeconds(float seconds, int* resumedFrame) {
    // The target is written only after the wait, so a test that starts it at -1 can tell a routine
    // that never resumed from one that did.
    co_await WaitForSeconds(seconds);
    *resumedFrame = Time::frameCount();
  }
  Routine WaitRealtime(float seconds, int* resumedFrame) {
    co_await WaitForSecondsRealtime(seconds);
    *resumedFrame = Time::frameCount();
  }
  Routine HoldCounted() {
    // The local lives in the coroutine frame and the loop never ends, so its destructor runs only
    // when the frame is destroyed from outside.
    Counted held;
    for (;;) co_await NextFrame();
  }
  Routine Until(const bool* flag, int* resumedFrame) {
    co_await WaitUntil([flag] { return *flag; });
    *resumedFrame = Time::frameCount();
  }
  Routine Parent(std::vector<int>* log) {
    log->push_back(10);
    co_await Steps(log);
    log->push_back(20);
  }
  Routine RecordLater(std::string text, std::vector<std::string>* seen) {
    co_await NextFrame();
    seen->push_back(text);
  }
  Routine Throws() {
    // Waiting first makes the exception arise while a frame is being stepped, not inside
    // StartCoroutine.
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
  Routine EndOfFrames(std::vector<int>* frames, int count) {
    for (int i = 0; i < count; ++i) {
      co_await WaitForEndOfFrame();
      frames->push_back(Time::frameCount());
    }
  }
  Routine UntilStoppingItself(bool* evaluated) {
    co_await WaitUntil([this, evaluated] {
      *evaluated = true;
      StopAllCoroutines();  // from inside its own predicate
      return true;
    });
    resumedAfterStop = true;
  }
  // Reports where its frame lies: a local's address is inside it.
  Routine HoldReportingFrame(const void** local) {
    int inFrame = 0;
    *local = &inFrame;
    for (;;) co_await NextFrame();
  }
  Routine HoldStopping(RoutineHandle other) {
    // Its destructor calls StopCoroutine while this frame is being released, so the scheduler is
    // entered again in the middle of a stop.
    StopsOnRelease guard(this, other);
    for (;;) co_await NextFrame();
  }
  void Fire() { ++fired; }
  // Ties names to member functions for the calls that take a string. The base goes first, so what
  // it declares stays reachable through the subclass.
  void Methods(MethodVisitor& visitor) override {
    Component::Methods(visitor);
    visitor.Method("Fire", &Host::Fire);
  }
  // The pointer is null by default and is not tested here, so calls must be set before this method
  // is scheduled.
  void Note() { calls->push_back({id, Time::frameCount()}); }
  void NoteAndInvokeAgain() {
    Note();
    Invoke(&Host::Note, 0);
  }
  int fired = 0;
  int id = 0;
  std::vector<std::pair<int, int>>* calls = nullptr;  // (id, frame) of each Note
  bool resumedAfterStop = false;
};

// Defined only here because the call needs the complete Host type.
StopsOnRelease::~StopsOnRelease() {
  host->StopCoroutine(other);
}

// A subclass adds its own steps to those of its base, as a unit type extends a shared one.
class Shooter : public Host {
 public:
  void Shoot() { shots.push_back(Time::frameCount()); }
  void Methods(MethodVisitor& visitor) override {
    Host::Methods(visitor);
    visitor.Method("Shoot", &Shooter::Shoot);
  }
  std::vector<int> shots;
};

class RoutineTest : public SceneFixture {
 protected:
  // The initializer calls Create, which works because the SceneFixture base is constructed before
  // this member.
  Host* host = Create("host")->AddComponent<Host>();
};

TEST_F(RoutineTest, AParameterTakenByValueOutlivesTheTemporaryItWasMadeFrom) {
  std::vector<std::string> seen;
  // The 40 extra characters make the text too long for the usual in-place storage of a string, so
  // it sits on the heap. The temporary is gone by the end of each statement, a frame before the
  // routine reads its parameter.
  for (int i = 0; i < 3; ++i)
    (void)host->StartCoroutine(host->RecordLater("wave " + std::to_string(i) + std::string(40, '!'), &seen));
  StepFrames(1);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2], "wave 2" + std::string(40, '!'));
}

TEST_F(RoutineTest, FirstStepRunsInsideStartCoroutineThenOneStepPerFrame) {
  std::vector<int> log;
  const RoutineHandle handle = host->StartCoroutine(host->Steps(&log));
  EXPECT_EQ(log, std::vector<int>{1});
  StepFrames(1);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  StepFrames(1);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  // The third step runs off the end of the routine, so its handle no longer counts as running.
  EXPECT_FALSE(scene().routines().IsRunning(handle));
}

TEST_F(RoutineTest, GameTimeWaitResumesOnTheFirstFrameItIsOver) {
  // Started before the first frame at time 0: 2 s at 1/60 s steps is over at frame 120 exactly.
  int resumed = -1;
  (void)host->StartCoroutine(host->WaitSeconds(2.0f, &resumed));
  StepFrames(119);
  EXPECT_EQ(resumed, -1);
  StepFrames(1);
  EXPECT_EQ(resumed, 120);

  // Started mid-run: measured from the time at which it began to wait.
  resumed = -1;
  (void)host->StartCoroutine(host->WaitSeconds(0.5f, &resumed));
  // The wait began at frame 120, and 0.5 s is 30 frames, so it ends at frame 150 and not one
  // earlier.
  StepFrames(29);
  EXPECT_EQ(resumed, -1);
  StepFrames(1);
  EXPECT_EQ(resumed, 150);
}

TEST_F(RoutineTest, RealtimeWaitFollowsTheWallClockNotGameTime) {
  double clock = 0;
  // The lambda reads the local variable by reference, so the test moves the wall clock just by
  // assigning to it.
  Time::SetRealtimeClock([&] { return clock; });
  int resumed = -1;
  (void)host->StartCoroutine(host->WaitRealtime(1.0f, &resumed));
  StepFrames(100);  // plenty of game time, no wall-clock time
  EXPECT_EQ(resumed, -1);
  clock = 1.0;
  StepFrames(1);
  EXPECT_EQ(resumed, 101);
  // Time would otherwise keep a lambda that refers to a local of this finished test.
  Time::SetRealtimeClock({});
}

TEST_F(RoutineTest, DeactivationAndDestructionEndRoutinesAndReleaseTheirFrames) {
  (void)host->StartCoroutine(host->HoldCounted());
  EXPECT_EQ(Counted::alive, 1);
  host->gameObject()->SetActive(false);
  // No frame has been stepped since the deactivation: the routine was released inside SetActive.
  EXPECT_EQ(Counted::alive, 0);
  EXPECT_EQ(scene().routines().RunningCount(), 0);
  host->gameObject()->SetActive(true);
  StepFrames(2);
  EXPECT_EQ(scene().routines().RunningCount(), 0);  // nothing restarts by itself

  (void)host->StartCoroutine(host->HoldCounted());
  scene().Destroy(host->gameObject());
  StepFrames(1);
  EXPECT_EQ(Counted::alive, 0);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsRoutinesRunning) {
  (void)host->StartCoroutine(host->HoldCounted());
  // Unlike deactivating the object, this leaves the routine alive. It ends only with the explicit
  // stop below.
  host->SetEnabled(false);
  StepFrames(1);
  EXPECT_EQ(Counted::alive, 1);
  host->StopAllCoroutines();
  EXPECT_EQ(Counted::alive, 0);
}

TEST_F(RoutineTest, StoppingAllSurvivesAFrameWhoseReleaseStopsAnotherOfTheSameOwner) {
  Host* neighbour = Create("neighbour")->AddComponent<Host>();
  (void)neighbour->StartCoroutine(neighbour->HoldCounted());
  // The second routine holds this handle and stops it when its own frame goes. Whichever of the
  // two is released first, the stop of all must cope with a routine that ends during its pass.
  const RoutineHandle first = host->StartCoroutine(host->HoldCounted());
  (void)host->StartCoroutine(host->HoldStopping(first));
  (void)host->StartCoroutine(host->HoldCounted());
  host->StopAllCoroutines();
  EXPECT_EQ(Counted::alive, 1);  // the neighbour's
  EXPECT_EQ(scene().routines().RunningCount(), 1);
}

TEST_F(RoutineTest, AStoppedRoutinesFrameIsReusedByTheNextRoutineOfItsSize) {
  const void* first = nullptr;
  const void* second = nullptr;
  const RoutineHandle handle = host->StartCoroutine(host->HoldReportingFrame(&first));
  // Both routines come from the same method and need frames of equal size. The one freed here is
  // therefore the next to be handed out, and the local lies at the same place in it.
  host->StopCoroutine(handle);
  (void)host->StartCoroutine(host->HoldReportingFrame(&second));
  EXPECT_EQ(first, second);
}

TEST_F(RoutineTest, DestroyingManyOwnersAtOnceEndsExactlyTheirRoutines) {
  std::vector<Host*> doomed;
  // 900 routines end in one frame, and two of another owner must come through untouched.
  for (int i = 0; i < 300; ++i) {
    Host* owner = Create("unit")->AddComponent<Host>();
    for (int k = 0; k < 3; ++k) (void)owner->StartCoroutine(owner->HoldCounted());
    doomed.push_back(owner);
  }
  std::vector<int> log;
  (void)host->StartCoroutine(host->HoldCounted());
  (void)host->StartCoroutine(host->Steps(&log));
  for (Host* owner : doomed) scene().Destroy(owner->gameObject());
  StepFrames(1);
  EXPECT_EQ(Counted::alive, 1);  // the survivor's
  // The survivors are the holding routine and Steps, which has logged 1 and 2 by now and needs one
  // more frame to finish.
  EXPECT_EQ(scene().routines().RunningCount(), 2);
  StepFrames(1);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, StopCoroutineEndsOnlyThatRoutine) {
  std::vector<int> log;
  const RoutineHandle held = host->StartCoroutine(host->HoldCounted());
  (void)host->StartCoroutine(host->Steps(&log));
  host->StopCoroutine(held);
  EXPECT_EQ(Counted::alive, 0);
  StepFrames(2);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrame) {
  bool flag = true;
  int resumed = -1;
  StepFrames(3);
  (void)host->StartCoroutine(host->Until(&flag, &resumed));
  // The flag is already true, yet the condition is not looked at inside StartCoroutine. Three
  // frames have passed, so the first check falls in frame 4.
  EXPECT_EQ(resumed, -1);
  StepFrames(1);
  EXPECT_EQ(resumed, 4);
}

TEST_F(RoutineTest, AwaitingAChildRoutineResumesAfterItFinishes) {
  std::vector<int> log;
  (void)host->StartCoroutine(host->Parent(&log));
  // The child's first step runs as soon as it is awaited, without costing a frame.
  EXPECT_EQ(log, (std::vector<int>{10, 1}));
  StepFrames(2);
  EXPECT_EQ(log, (std::vector<int>{10, 1, 2, 3}));
  // The child finishes in the second frame, and the parent goes on one frame later.
  StepFrames(1);
  EXPECT_EQ(log, (std::vector<int>{10, 1, 2, 3, 20}));
}

TEST_F(RoutineTest, EndOfFrameWaitsResumeOncePerFrameIncludingTheFrameTheyBegan) {
  std::vector<int> frames;
  StepFrames(2);
  (void)host->StartCoroutine(host->EndOfFrames(&frames, 3));
  StepFrames(4);
  // Two frames had passed before the start, so the first wait ends with frame 3. Waiting again at
  // that point leads to the end of frame 4, not to a second resumption in the same frame.
  EXPECT_EQ(frames, (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(scene().routines().RunningCount(), 0);
}

TEST_F(RoutineTest, ARoutineStoppedWhileItSleepsNeverResumesAndAnotherInItsSlotKeepsItsOwnTime) {
  int stoppedResumed = -1;
  const RoutineHandle sleeper = host->StartCoroutine(host->WaitSeconds(0.5f, &stoppedResumed));
  host->StopCoroutine(sleeper);
  int resumed = -1;
  (void)host->StartCoroutine(host->WaitSeconds(1.0f, &resumed));  // likely the freed slot
  StepFrames(59);
  EXPECT_EQ(resumed, -1);
  StepFrames(1);
  EXPECT_EQ(resumed, 60);
  EXPECT_EQ(stoppedResumed, -1);
}

TEST_F(RoutineTest, ManySleepersStoppedAndRestartedLeaveOneLiveWait) {
  int resumed = -1;
  // Leaves 500 abandoned waits behind, which must neither hold up the short one nor count as
  // running. 0.1 s is over at frame 6.
  for (int i = 0; i < 500; ++i) {
    const RoutineHandle handle = host->StartCoroutine(host->WaitSeconds(100.0f, &resumed));
    host->StopCoroutine(handle);
  }
  (void)host->StartCoroutine(host->WaitSeconds(0.1f, &resumed));
  StepFrames(6);
  EXPECT_EQ(resumed, 6);
  EXPECT_EQ(scene().routines().RunningCount(), 0);
}

TEST_F(RoutineTest, APredicateThatStopsItsOwnRoutineEndsItSafely) {
  bool evaluated = false;
  (void)host->StartCoroutine(host->UntilStoppingItself(&evaluated));
  StepFrames(2);
  EXPECT_TRUE(evaluated);
  // The predicate returned true after stopping its routine. The stop wins, so the code after the
  // wait does not run.
  EXPECT_FALSE(host->resumedAfterStop);
  EXPECT_EQ(scene().routines().RunningCount(), 0);
}

TEST_F(RoutineTest, AnErrorInsideARoutineIsLoggedAndEndsIt) {
  (void)host->StartCoroutine(host->Throws());
  StepFrames(1);
  // This log is the capture of the fixture, not a local vector as in several other tests.
  EXPECT_TRUE(log.Contains("boom", LogLevel::Error));
  EXPECT_EQ(scene().routines().RunningCount(), 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
  host->gameObject()->SetActive(false);
  const RoutineHandle handle = host->StartCoroutine(host->HoldCounted());
  EXPECT_FALSE(scene().routines().IsRunning(handle));
  // A refused routine must not run even its first step, which would have created the Counted.
  EXPECT_EQ(Counted::alive, 0);
  EXPECT_TRUE(log.Contains("inactive", LogLevel::Warning));
}

TEST_F(RoutineTest, InvokeRunsAfterItsDelayAndIsDroppedWithItsComponent) {
  host->Invoke(&Host::Fire, 0.5f);
  EXPECT_TRUE(host->IsInvoking());
  StepFrames(29);
  // 29 frames fall just short of 0.5 s; the call comes with the 30th.
  EXPECT_EQ(host->fired, 0);
  StepFrames(1);
  EXPECT_EQ(host->fired, 1);
  EXPECT_FALSE(host->IsInvoking());

  host->Invoke(&Host::Fire, 0.1f);
  host->CancelInvoke(&Host::Fire);
  StepFrames(10);
  EXPECT_EQ(host->fired, 1);

  Host* doomed = Create("doomed")->AddComponent<Host>();
  doomed->Invoke(&Host::Fire, 0.1f);
  // The call is due only in frame 6 of its delay, so it is still pending when the component is
  // destroyed at the end of the next frame.
  scene().Destroy(doomed);
  StepFrames(1);
  EXPECT_FALSE(scene().routines().IsInvoking(doomed));
  StepFrames(10);  // would crash or fire on a dead component if it were kept
}

TEST_F(RoutineTest, InvokeByNameCallsTheDeclaredMethodOfThatComponent) {
  Shooter* shooter = Create("shooter")->AddComponent<Shooter>();
  shooter->Invoke("Shoot", 0.1f);
  shooter->Invoke("Fire", 0);  // declared by the base class
  EXPECT_TRUE(shooter->IsInvoking("Shoot"));
  EXPECT_TRUE(shooter->IsInvoking("Fire"));
  EXPECT_FALSE(host->IsInvoking("Fire"));  // another component's calls are its own

  StepFrames(1);  // a delay of 0 waits for the next frame
  EXPECT_EQ(shooter->fired, 1);
  EXPECT_FALSE(shooter->IsInvoking("Fire"));
  EXPECT_TRUE(shooter->IsInvoking("Shoot"));
  StepFrames(5);
  EXPECT_EQ(shooter->shots, (std::vector<int>{6}));  // 0.1 s at 1/60 s a frame

  shooter->Invoke("Shoot", 0.2f);
  shooter->Invoke("Fire", 0.2f);
  shooter->CancelInvoke("Shoot");  // only that method
  EXPECT_FALSE(shooter->IsInvoking("Shoot"));
  // The 0.2 s are over after 12 frames, so 13 are enough for Fire to run and for Shoot to show
  // that it was cancelled.
  StepFrames(13);
  EXPECT_EQ(shooter->shots.size(), 1u);
  EXPECT_EQ(shooter->fired, 2);
}

TEST_F(RoutineTest, InvokeByAnUndeclaredNameIsRefusedWithAWarning) {
  host->Invoke("Shoot", 0.1f);  // Shooter's, not Host's
  EXPECT_FALSE(host->IsInvoking());
  EXPECT_FALSE(host->IsInvoking("Shoot"));
  EXPECT_TRUE(log.Contains("no method 'Shoot'", LogLevel::Warning));
  host->CancelInvoke("Shoot");  // nothing to cancel, nothing breaks
  StepFrames(10);
  EXPECT_EQ(host->fired, 0);
}

TEST_F(RoutineTest, DelayedCallsRunOnWhileTheComponentIsDisabledAndDieWithIt) {
  Shooter* shooter = Create("shooter")->AddComponent<Shooter>();
  shooter->Invoke("Shoot", 0.05f);
  shooter->SetEnabled(false);  // a paused unit stops its Update, not its scheduled steps
  StepFrames(3);
  EXPECT_EQ(shooter->shots.size(), 1u);

  Ref<Shooter> ref = shooter;
  shooter->Invoke("Shoot", 0.05f);
  scene().Destroy(shooter->gameObject());
  // The call needs 3 frames and the object goes at the end of the first, so it has to be dropped
  // while still waiting.
  StepFrames(1);
  EXPECT_FALSE(ref);
  StepFrames(5);  // would call into the dead component if the call were kept
}

TEST_F(RoutineTest, InvokesRunInOrderOfDueTimeAndEqualTimesInOrderOfScheduling) {
  struct Case {
    float step;
    std::vector<std::pair<int, int>> calls;  // (caller, frame)
  };
  const Case cases[] = {
      // 1/60 s steps: 0.05 s is over at frame 3, 0.1 s at 6, 0.2 s at 12, 0.3 s at 18.
      {1.0f / 60, {{4, 3}, {1, 6}, {3, 6}, {2, 12}, {0, 18}}},
      // One long step covers several due times: still the earliest first.
      {0.25f, {{4, 1}, {1, 1}, {3, 1}, {2, 1}, {0, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    std::vector<std::pair<int, int>> calls;
    // The frame count runs on from one case to the next, so the recorded frames are made relative
    // to this start before they are compared.
    const int start = Time::frameCount();
    // The position in the array is the id of the caller. Callers 1 and 3 share 0.1 s, which shows
    // that equal due times keep the order of scheduling.
    const float delays[] = {0.3f, 0.1f, 0.2f, 0.1f, 0.05f};
    for (int i = 0; i < 5; ++i) {
      Host* caller = Create("caller")->AddComponent<Host>();
      caller->id = i;
      caller->calls = &calls;
      caller->Invoke(&Host::Note, delays[i]);
    }
    // 20 frames outlast the longest delay in both cases. No call is then left over that would
    // write through a pointer to the vector of this iteration, although its callers stay in the
    // scene.
    StepFrames(20, c.step);
    for (auto& call : calls) call.second -= start;
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(RoutineTest, AnInvokeScheduledFromAnInvokeWithNoDelayRunsInTheNextFrame) {
  std::vector<std::pair<int, int>> calls;
  host->calls = &calls;
  host->Invoke(&Host::NoteAndInvokeAgain, 0);
  StepFrames(3);
  // The inner call is not run in the frame that scheduled it, even with a delay of 0. The third
  // frame adds nothing, because Note schedules no further call.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}}));
}

TEST_F(RoutineTest, ManyCancelledInvokesLeaveTheOthersDueOnTime) {
  Host* other = Create("other")->AddComponent<Host>();
  for (int i = 0; i < 300; ++i) {
    other->Invoke(&Host::Fire, 100.0f + static_cast<float>(i));
    // The one live call is scheduled amid the cancelled ones. It names the same method as they do,
    // so cancelling must go by component as well as by method.
    if (i == 150) host->Invoke(&Host::Fire, 0.1f);
    other->CancelInvoke(&Host::Fire);
  }
  EXPECT_FALSE(other->IsInvoking());
  EXPECT_TRUE(host->IsInvoking());
  StepFrames(6);
  EXPECT_EQ(host->fired, 1);
  EXPECT_EQ(other->fired, 0);
}

}  // namespace
