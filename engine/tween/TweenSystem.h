#pragma once
// TweenSystem: the scene's store and driver of tweens and sequences (frame step 5, first of the advancing
// systems). Game code reaches it through the Tween and Sequence handles and the Tweens functions.
//
// Records live in slot pools and keep their callbacks from creation on, so advancing a steady set of tweens
// allocates nothing. Slot generations are unique across the process, so a stale handle (even one kept from an
// earlier scene) never reaches a newer tween that took its slot. Tweens with a target are also linked per
// target, so killing or asking about one object's tweens costs only that object's tweens.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SlotPool.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class Transform;

// What a tween writes each step.
enum class TweenProperty : uint8_t {
  Position,          // world position
  LocalPosition,     //
  LocalScale,        //
  EulerAngles,       // world euler angles; components blend as plain numbers, with no wrapping
  LocalEulerAngles,  //
  Jump,              // world position with hops on top of the line
  Value,             // through a setter
};

class TweenSystem : public SceneSystem {
 public:
  // The current scene's system, or null when there is no scene or it has made no tween yet. Handles only
  // ever point into this one.
  static TweenSystem* FindCurrent() {
    return Scene::HasCurrent() ? Scene::Current().FindSystem<TweenSystem>() : nullptr;
  }

  FramePhase Phase() const override { return FramePhase::Advance; }
  int Order() const override { return 0; }
  // Advances every tween and sequence by Time::deltaTime(). Those created during this step (in a callback)
  // first advance in the next frame; those created earlier in the frame advance now, by this frame's step.
  void Run(Scene& scene) override;

  // --- Creation (the Tweens functions are the usual way in). The start value is read now; a tween appended
  // to a sequence reads it again when its step first plays, so it goes on from where the step before left.
  // ---
  Tween AddTransformTween(Transform* target, TweenProperty property, Vec3 end, float duration);
  Tween AddJump(Transform* target, Vec3 endPosition, float power, int numJumps, float duration,
                bool snapping);
  // `apply` receives the blended value each step. The tween dies silently with `target`; a null target never
  // dies.
  // `read` gives the current value again when the tween joins a sequence (see AddTweenStep).
  Tween AddValueTween(Object* target, std::function<TweenValue()> read, TweenValue end, float duration,
                      std::function<void(const TweenValue&)> apply);
  Sequence AddSequence();

  // Kills every tween (standalone or in a sequence) whose target is `target`; returns how many.
  int KillTweensOf(const Object* target, bool complete);
  bool IsTweening(const Object* target) const;
  int ActiveTweenCount() const { return _tweens.LiveCount(); }  // sequence members included
  int ActiveSequenceCount() const { return _sequences.LiveCount(); }

 private:
  friend class Tween;
  friend class Sequence;
  static constexpr uint32_t kNoSlot = UINT32_MAX;

  struct TweenRecord {
    Ref<Object> target;
    TweenValue start;
    TweenValue end;
    double elapsed = 0;  // game seconds since the tween began, its delay included
    float duration = 0;  // seconds of one cycle
    float delay = 0;     // seconds
    float jumpPower = 0;
    int numJumps = 0;
    int loops = 1;                  // cycles; negative is endless
    uint32_t sequence = kNoSlot;    // the owning sequence's slot, for a member
    uint32_t targetSlot = kNoSlot;  // the target's object slot: the list of that target's tweens
    uint32_t previousOfTarget = kNoSlot;
    uint32_t nextOfTarget = kNoSlot;
    TweenProperty property = TweenProperty::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool armed = false;  // false until the end of the Run step that created it
    bool hasTarget = false;
    bool snapping = false;
    bool startPending = false;  // a sequence member reads its start when its step first plays
  };
  // Kept apart from the records so that the advancing loop walks compact memory.
  struct TweenCallbacks {
    std::function<void(const TweenValue&)> apply;
    std::function<TweenValue()> read;
    std::function<void()> onComplete;
  };
  enum class StepKind : uint8_t { Append, Join, Interval, Callback };
  struct SequenceStep {
    StepKind kind = StepKind::Append;
    Tween tween;
    float seconds = 0;
    std::function<void()> callback;
    double offset = 0;  // seconds from the start of a cycle; set at layout
    double span = 0;    // seconds the step covers
  };
  struct SequenceRecord {
    std::vector<SequenceStep> steps;
    std::function<void()> onComplete;
    double length = 0;     // seconds of one cycle
    double cycleTime = 0;  // seconds into the current cycle
    int cycle = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool armed = false;
    bool laidOut = false;
    bool cycleEntered = false;  // the current cycle's start (rewind or turn) has been played
  };

  static bool IsTweenStep(StepKind kind) { return kind == StepKind::Append || kind == StepKind::Join; }

  // Handle operations.
  TweenRecord* Find(Tween tween);
  const TweenRecord* Find(Tween tween) const;
  SequenceRecord* Find(Sequence sequence);
  void SetEase(Tween tween, Ease ease);
  void SetLoops(Tween tween, int loops, LoopType type);
  void SetDelay(Tween tween, float seconds);
  void SetOnComplete(Tween tween, std::function<void()> callback);
  void Kill(Tween tween, bool complete);
  bool IsActive(Tween tween) const;
  void AddTweenStep(Sequence sequence, Tween tween, bool join);
  TweenValue ReadCurrent(uint32_t slot, Object* target);
  void AddIntervalStep(Sequence sequence, float seconds);
  void AddCallbackStep(Sequence sequence, std::function<void()> callback);
  void AddStep(Sequence sequence, SequenceStep step);
  void SetLoops(Sequence sequence, int loops, LoopType type);
  void SetOnComplete(Sequence sequence, std::function<void()> callback);
  void Kill(Sequence sequence, bool complete);
  bool IsActive(Sequence sequence) const;

  // Tweens.
  Tween NewTween(Object* target, TweenProperty property, TweenValue start, TweenValue end, float duration);
  void ReleaseTween(uint32_t slot);
  void LinkToTarget(uint32_t slot, const Object& target);
  void UnlinkFromTarget(uint32_t slot);
  uint32_t FirstTweenOf(const Object& target) const;
  bool IsLive(uint32_t slot, uint32_t generation) const;
  void AdvanceTween(uint32_t slot, double deltaTime);
  void Apply(uint32_t slot, Object* target, float progress);
  void RunOnComplete(uint32_t slot, bool release);
  Object* LiveTarget(const TweenRecord& record, bool& dead) const;

  // Sequences.
  void ReleaseSequence(uint32_t slot);
  bool IsLiveSequence(uint32_t slot, uint32_t generation) const;
  void LayOut(uint32_t slot);
  bool MemberTargetDied(const SequenceRecord& sequence) const;
  void AdvanceSequence(uint32_t slot, double deltaTime);
  void EnterCycle(uint32_t slot, double& from);
  void Traverse(uint32_t slot, bool backward, double from, double to);
  void PlayMember(uint32_t slot, uint32_t member, bool backward, double from, double to);
  void SetMembersAtCycleEdge(uint32_t slot, bool atEnd);
  void FinishSequence(uint32_t slot);
  bool IsBackward(const SequenceRecord& sequence) const;
  bool IsFinalCycle(const SequenceRecord& sequence) const;

  SlotPool<TweenRecord> _tweens;
  std::vector<TweenCallbacks> _tweenCallbacks;  // parallel to _tweens' slots
  SlotPool<SequenceRecord> _sequences;
  std::vector<uint32_t> _firstTweenOf;  // by object slot: the head of that slot's list of tweens
  std::vector<Tween> _killBatch;
  std::vector<uint32_t> _armAfterRun;  // tween slots created during Run
  std::vector<uint32_t> _armSequencesAfterRun;
  bool _running = false;
};

}  // namespace engine
