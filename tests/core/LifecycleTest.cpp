/*
 * Drives a scene frame by frame and checks which component hooks run, in what order and at which
 * call. Recorder components append each hook to the vector behind the global journal pointer. The
 * LifecycleTest fixture owns that vector, and TakeEntries empties it, so a test compares just what
 * happened since its last take. Creation, activation and immediate destruction report inside the
 * call itself, while Start, the updates and deferred destruction need StepFrames. The last test
 * extends the same journal to systems, coroutines and delayed calls to pin down the order within
 * one frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using testing_support::SceneFixture;

namespace {

// Global so that components and systems defined inside a test body can write to it without a link
// to the fixture. It points into the running fixture and is null outside a fixture's lifetime.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives into the journal as "label:Hook".
class Recorder : public Component {
 public:
  explicit Recorder(std::string label) : _label(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

 private:
  void Note(const char* hook) {
    if (journal != nullptr) journal->push_back(_label + ":" + hook);  // the scene outlives the journal
  }
  std::string _label;
};

// The destructor body runs before the members and the SceneFixture base are destroyed. Clearing
// journal there means that hooks fired while the scene is torn down find null instead of a dead
// vector. Hooks that can run that late must therefore test the pointer first.
class LifecycleTest : public SceneFixture {
 protected:
  LifecycleTest() { journal = &entries; }
  ~LifecycleTest() override { journal = nullptr; }
  // Leaves entries empty but at the same address, so journal stays valid. Calling it without using
  // the result discards the hooks of the setup.
  std::vector<std::string> TakeEntries() { return std::exchange(entries, {}); }
  std::vector<std::string> entries;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndEnableAtCreationStartBeforeFirstUpdateThenLate) {
  Create("a")->AddComponent<Recorder>("a");
  EXPECT_EQ(TakeEntries(), (Lines{"a:Awake", "a:OnEnable"}));
  // Two frames show that Start runs once: the second frame adds an Update and a LateUpdate only.
  StepFrames(2);
  EXPECT_EQ(TakeEntries(), (Lines{"a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
  class Spawner : public Component {
   public:
    void Update() override {
      // The pointer doubles as a flag, so only the first Update creates an object. Without it,
      // every frame would add another Recorder and the second comparison would fail.
      if (!spawned) spawned = scene().CreateGameObject("late")->AddComponent<Recorder>("late");
    }
    Recorder* spawned = nullptr;
  };
  Create("spawner")->AddComponent<Spawner>();
  StepFrames(1);
  // Awake and OnEnable ran inside AddComponent, in the middle of the update pass. The new
  // component gets neither Update nor LateUpdate in that frame, because its Start has not run yet.
  EXPECT_EQ(TakeEntries(), (Lines{"late:Awake", "late:OnEnable"}));
  StepFrames(1);
  EXPECT_EQ(TakeEntries(), (Lines{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationInTheHierarchyReachesChildren) {
  GameObject* parent = Create("parent");
  GameObject* child = Create("child", parent);
  child->AddComponent<Recorder>("child");
  StepFrames(1);
  TakeEntries();

  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // activeSelf is the object's own switch, and the parent's state does not change it. That is how
  // the child comes back by itself once the parent is active again.
  EXPECT_TRUE(child->activeSelf());
  StepFrames(1);
  // The frame stepped after the deactivation adds no Update or LateUpdate, so OnDisable is the
  // only entry.
  EXPECT_EQ(TakeEntries(), (Lines{"child:OnDisable"}));

  parent->SetActive(true);
  EXPECT_EQ(TakeEntries(), (Lines{"child:OnEnable"}));

  // Created under an inactive parent: nothing wakes until the parent is activated.
  parent->SetActive(false);
  TakeEntries();
  Create("late", parent)->AddComponent<Recorder>("late");
  EXPECT_TRUE(TakeEntries().empty());
  parent->SetActive(true);
  // The child woke long ago and gets just OnEnable, while the late object gets its postponed Awake
  // first. No Start appears for it, since no frame is stepped after the activation.
  EXPECT_EQ(TakeEntries(), (Lines{"child:OnEnable", "late:Awake", "late:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdate) {
  auto* recorder = Create("a")->AddComponent<Recorder>("a");
  StepFrames(1);
  recorder->SetEnabled(false);
  StepFrames(1);
  // OnDisable comes from SetEnabled itself. The second frame contributes nothing, or an Update
  // would follow it.
  EXPECT_EQ(TakeEntries(),
            (Lines{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:OnDisable"}));
}

TEST_F(LifecycleTest, DestroyTearsDownAtTheEndOfTheFrameAndRefsGoFalse) {
  GameObject* object = Create("a");
  object->AddComponent<Recorder>("a");
  Create("child", object)->AddComponent<Recorder>("child");
  Ref<GameObject> ref = object;
  StepFrames(1);
  TakeEntries();

  // Only marks the object. It and its child still get the whole next frame, and the teardown
  // follows after their LateUpdate.
  scene().Destroy(object);
  EXPECT_TRUE(ref);  // still there until the frame ends
  EXPECT_TRUE(TakeEntries().empty());
  StepFrames(1);
  EXPECT_FALSE(ref);
  // The teardown goes through the hierarchy twice: OnDisable reaches parent and child before
  // either gets OnDestroy, so no component is destroyed while another is still enabled.
  EXPECT_EQ(TakeEntries(), (Lines{"a:Update", "child:Update", "a:LateUpdate", "child:LateUpdate",
                                  "a:OnDisable", "child:OnDisable", "a:OnDestroy", "child:OnDestroy"}));
  // Only the parent was passed to Destroy, so a count of zero shows that the child went with it.
  EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedAndImmediateDestruction) {
  GameObject* delayed = Create("delayed");
  Ref<GameObject> delayedRef = delayed;
  scene().Destroy(delayed, 0.5f);
  // 29 frames make about 0.483 s, just short of the delay.
  StepFrames(29);
  EXPECT_TRUE(delayedRef);
  StepFrames(1);  // 30 frames of 1/60 s: half a second has passed
  EXPECT_FALSE(delayedRef);

  GameObject* now = Create("now");
  now->AddComponent<Recorder>("now");
  Ref<GameObject> nowRef = now;
  TakeEntries();
  // No frame is stepped here: both hooks have run and the reference is already false when the call
  // returns. The object was never started, yet it still gets OnDisable, because it had been
  // enabled.
  scene().DestroyImmediate(now);
  EXPECT_FALSE(nowRef);
  EXPECT_EQ(TakeEntries(), (Lines{"now:OnDisable", "now:OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingAComponentRemovesOnlyIt) {
  GameObject* object = Create("a");
  auto* recorder = object->AddComponent<Recorder>("a");
  Ref<Recorder> ref = recorder;
  StepFrames(1);
  scene().Destroy(recorder);
  StepFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
  // The object that carried the component is still counted, so destroying a component leaves its
  // owner alone.
  EXPECT_EQ(scene().ObjectCount(), 1u);
}

TEST_F(LifecycleTest, ComponentsAddedAndRemovedAtRunTimeKeepTheLifecycleAndTheFirstOfATypeIsFound) {
  GameObject* unit = Create("unit");
  auto* first = unit->AddComponent<Recorder>("first");
  StepFrames(1);
  TakeEntries();

  auto* second = unit->AddComponent<Recorder>("second");  // a unit adding its line renderer when active
  EXPECT_EQ(TakeEntries(), (Lines{"second:Awake", "second:OnEnable"}));
  EXPECT_EQ(unit->GetComponent<Recorder>(), first);
  // Asking for the base type matches every component, so the answer is the first one on the
  // object: the transform, which is there before anything is added.
  EXPECT_EQ(unit->GetComponent<Component>(), unit->transform());
  StepFrames(1);
  // Pending Start calls run before the update pass. That is why the second component's Start comes
  // ahead of the first one's Update, although it was added later.
  EXPECT_EQ(TakeEntries(), (Lines{"second:Start", "first:Update", "second:Update", "first:LateUpdate",
                                  "second:LateUpdate"}));

  scene().Destroy(first);
  EXPECT_EQ(unit->GetComponent<Recorder>(), first);  // still there until the frame ends
  StepFrames(1);
  EXPECT_EQ(TakeEntries(), (Lines{"first:Update", "second:Update", "first:LateUpdate", "second:LateUpdate",
                                  "first:OnDisable", "first:OnDestroy"}));
  // With the first one gone, the lookup moves on to the next component of that type in the order
  // of adding.
  EXPECT_EQ(unit->GetComponent<Recorder>(), second);
  StepFrames(1);
  EXPECT_EQ(TakeEntries(), (Lines{"second:Update", "second:LateUpdate"}));

  // Removed at once before it ever started: no Start, no Update.
  auto* brief = unit->AddComponent<Recorder>("brief");
  scene().DestroyImmediate(brief);
  StepFrames(1);
  // The four hooks of the brief component come from AddComponent and DestroyImmediate, before the
  // frame is stepped, so they precede the updates of the second one.
  EXPECT_EQ(TakeEntries(), (Lines{"brief:Awake", "brief:OnEnable", "brief:OnDisable", "brief:OnDestroy",
                                  "second:Update", "second:LateUpdate"}));

  // On an inactive object it waits for the activation; removed unwoken, it gets no hooks at all.
  unit->SetActive(false);
  TakeEntries();
  unit->AddComponent<Recorder>("later");
  // Destruction pairs with Awake: a component that was never woken gets neither OnDisable nor
  // OnDestroy when it is removed.
  scene().Destroy(unit->AddComponent<Recorder>("never"));
  StepFrames(1);
  EXPECT_TRUE(TakeEntries().empty());
  unit->SetActive(true);
  StepFrames(1);
  // The second component had been started before the deactivation, so it gets OnEnable but no new
  // Start. The later one goes through Awake and OnEnable at the activation and Start at the next
  // frame.
  EXPECT_EQ(TakeEntries(), (Lines{"second:OnEnable", "later:Awake", "later:OnEnable", "later:Start",
                                  "second:Update", "later:Update", "second:LateUpdate", "later:LateUpdate"}));
}

TEST_F(LifecycleTest, ApplicationPauseReachesActiveComponents) {
  Create("a")->AddComponent<Recorder>("a");
  Create("off")->AddComponent<Recorder>("off")->gameObject()->SetActive(false);
  // Drops the hooks of the setup, among them the OnDisable of the object just switched off.
  TakeEntries();
  // Both calls deliver their hook at once, without a frame being stepped.
  scene().SetApplicationPaused(true);
  scene().SetApplicationPaused(false);
  EXPECT_EQ(TakeEntries(), (Lines{"a:Pause", "a:Resume"}));
}

TEST_F(LifecycleTest, UpdatesReachInheritedOverridesAndComponentsAddedWithoutTheirType) {
  class OnlyLate : public Component {
   public:
    void LateUpdate() override { journal->push_back("late"); }
  };
  class Inherits : public Recorder {  // Update and LateUpdate come from its base
   public:
    Inherits() : Recorder("inherits") {}
  };
  GameObject* object = Create("object");
  object->AddComponent<OnlyLate>();
  object->AddComponent<Inherits>();
  // Hands over a ready-made component instead of naming its type as a template argument. It must
  // still be found for Update and LateUpdate.
  object->AddComponent(std::make_unique<Recorder>("untyped"));
  StepFrames(1);
  TakeEntries();
  StepFrames(1);
  // Update reaches every component before the first LateUpdate, and each pass follows the order of
  // adding. OnlyLate does not override Update, so it shows up in the second pass only.
  EXPECT_EQ(TakeEntries(), (Lines{"inherits:Update", "untyped:Update", "late", "inherits:LateUpdate",
                                  "untyped:LateUpdate"}));
}

TEST_F(LifecycleTest, FrameStepsRunInTheDocumentedOrder) {
  class Probe : public Component {
   public:
    void Update() override { journal->push_back("Update"); }
    void LateUpdate() override { journal->push_back("LateUpdate"); }
    Routine EveryFrame() {
      for (;;) {
        co_await NextFrame();
        journal->push_back("routine");
      }
    }
    Routine EndOfFrame() {
      for (;;) {
        co_await WaitForEndOfFrame();
        journal->push_back("end of frame");
      }
    }
    void Delayed() { journal->push_back("invoke"); }
    void OnDestroy() override {
      // This hook can also run when the scene is torn down after journal was cleared, so it tests
      // the pointer. The other methods here run only while frames are stepped.
      if (journal != nullptr) journal->push_back("OnDestroy");
    }
  };
  class Advance : public SceneSystem {
   public:
    FramePhase Phase() const override { return FramePhase::Advance; }
    void Run(Scene&) override { journal->push_back("advance"); }
  };
  class Render : public SceneSystem {
   public:
    FramePhase Phase() const override { return FramePhase::Render; }
    void Run(Scene&) override { journal->push_back("render"); }
  };
  class Input : public SceneSystem {
   public:
    FramePhase Phase() const override { return FramePhase::Input; }
    void Run(Scene&) override { journal->push_back("input"); }
  };
  // Requested in an order that differs from their phases, so the expected journal can only come
  // from Phase, not from the order of creation.
  scene().GetSystem<Render>();
  scene().GetSystem<Advance>();
  scene().GetSystem<Input>();
  auto* probe = Create("probe")->AddComponent<Probe>();
  (void)probe->StartCoroutine(probe->EveryFrame());
  (void)probe->StartCoroutine(probe->EndOfFrame());
  StepFrames(1);  // starts the probe
  // A delay of 0 is due in the next frame, which is the observed one. The destruction below is
  // queued for the end of that same frame, so the probe still takes part in all its steps.
  probe->Invoke(&Probe::Delayed, 0);
  scene().Destroy(probe->gameObject());
  TakeEntries();
  scene().SetFrameObserver([](FrameStep step) { journal->push_back("step " + std::to_string(int(step))); });
  StepFrames(1);
  // The observer reports a step before the work of that step, so entries after a marker belong to
  // it. Step 3, for example, resumes routines first and then runs delayed calls, and step 8
  // carries out the queued destruction.
  EXPECT_EQ(TakeEntries(), (Lines{"step 0", "step 1", "input", "step 2", "Update", "step 3", "routine",
                                  "invoke", "step 4", "advance", "step 5", "LateUpdate", "step 6", "render",
                                  "step 7", "end of frame", "step 8", "OnDestroy"}));
}

}  // namespace
