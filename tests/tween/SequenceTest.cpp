/*
 * Plays sequences of tweens frame by frame and compares the x positions they leave with timelines
 * worked out by hand. The fixture steps the scene in eighths of a second, and linear half-second
 * slides turn each step into exactly 0.25 of movement, so whole tracks can be compared for
 * equality. Callbacks and completions are counted in two fixture members, which show what ran and
 * how often. The later tests cover how a sequence ends early, by a kill or by losing a target, and
 * which tweens it refuses.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using testing_support::SceneFixture;

namespace {

constexpr float kEighth = 0.125f;  // an exact step: four of them make a 0.5 s tween

class SequenceTest : public SceneFixture {
 protected:
  Transform* Make(const char* name) { return Create(name)->transform(); }
  // Linear easing makes x equal to the elapsed fraction times endX: one eighth of a second in a
  // 0.5 s slide to 1 gives 0.25, with no rounding. A curve here would break the exact track
  // comparisons.
  static Tween Slide(Transform* target, float endX, float duration = 0.5f) {
    return Tweens::LocalMove(target, {endX, 0, 0}, duration).SetEase(Ease::Linear);
  }
  // Steps `frames` eighths of a second and records the x of each transform after every step.
  std::vector<std::vector<float>> Record(int frames, std::initializer_list<Transform*> transforms) {
    // The outer index follows the order of the transforms passed in, the inner one the step, so
    // tracks[1][4] is the second transform after the fifth step.
    std::vector<std::vector<float>> tracks(transforms.size());
    for (int i = 0; i < frames; ++i) {
      StepFrames(1, kEighth);
      size_t track = 0;
      for (Transform* transform : transforms) tracks[track++].push_back(transform->localPosition().x);
    }
    return tracks;
  }
  int _calls = 0;
  int _completions = 0;
};

using Track = std::vector<float>;

TEST_F(SequenceTest, AppendedStepsWaitForTheOnesBeforeAndJoinedStepsRunAlongside) {
  Transform* first = Make("first");
  Transform* second = Make("second");
  Transform* beside = Make("beside");
  Tween firstTween = Slide(first, 1);
  // The joined slide shares the start of the step appended just before it, so `second` and
  // `beside` both begin at 0.5 s. The completion adds _calls instead of 1, so running it ahead of
  // the callback would leave _completions at 0.
  Sequence sequence = Tweens::MakeSequence()
                          .Append(firstTween)
                          .Append(Slide(second, 1))
                          .Join(Slide(beside, 1))
                          .AppendCallback([&] { ++_calls; })
                          .OnComplete([&] { _completions += _calls; });  // runs after the last callback
  // The timeline lasts 1 s, or eight steps. The two extra steps show that end values hold and that
  // nothing fires again.
  const auto tracks = Record(10, {first, second, beside});
  EXPECT_EQ(tracks[0], (Track{0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(tracks[1], (Track{0, 0, 0, 0, 0.25f, 0.5f, 0.75f, 1, 1, 1}));
  EXPECT_EQ(tracks[2], tracks[1]);
  EXPECT_EQ(_calls, 1);
  EXPECT_EQ(_completions, 1);
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_FALSE(firstTween.IsActive());
  EXPECT_EQ(scene().GetSystem<TweenSystem>().ActiveTweenCount(), 0);
}

TEST_F(SequenceTest, IntervalsAndMemberDelaysPlaceLaterSteps) {
  Transform* a = Make("a");
  Transform* b = Make("b");
  // Stays -1 if the callback never runs. The callback reads `frame` by reference, and the loop
  // below uses that same variable as its counter, so it stores the step in progress.
  int calledAtFrame = -1;
  int frame = 0;
  // The slide of a ends at 0.25 s and the interval at 0.5 s, which is step 4, when the callback
  // runs. The delay then holds b until 0.625 s, so b is halfway at step 6 and done at step 7.
  Tweens::MakeSequence()
      .Append(Slide(a, 1, 0.25f))
      .AppendInterval(0.25f)
      .AppendCallback([&] { calledAtFrame = frame; })
      .Append(Slide(b, 1, 0.25f).SetDelay(kEighth))
      .OnComplete([&] { ++_completions; });
  std::vector<float> bTrack;
  for (frame = 1; frame <= 8; ++frame) {
    StepFrames(1, kEighth);
    bTrack.push_back(b->localPosition().x);
  }
  EXPECT_EQ(calledAtFrame, 4);
  EXPECT_EQ(bTrack, (Track{0, 0, 0, 0, 0, 0.5f, 1, 1}));
  EXPECT_EQ(a->localPosition().x, 1);
  EXPECT_EQ(_completions, 1);
}

TEST_F(SequenceTest, RestartLoopsRewindEveryMemberAndRepeatTheirCallbacks) {
  Transform* a = Make("a");
  Transform* b = Make("b");
  Tweens::MakeSequence()
      .AppendCallback([&] { ++_calls; })
      .Append(Slide(a, 1))
      .Append(Slide(b, 1))
      .SetLoops(2)
      .OnComplete([&] { ++_completions; });
  // A cycle is eight steps. Step 8 still shows both end values; step 9 shows a at 0.25 and b back
  // at 0, so b is rewound although its own slide is not yet due. The callback at time zero runs
  // once per cycle, hence two calls.
  const auto tracks = Record(17, {a, b});
  EXPECT_EQ(tracks[0], (Track{0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(tracks[1], (Track{0, 0, 0, 0, 0.25f, 0.5f, 0.75f, 1, 0, 0, 0, 0, 0.25f, 0.5f, 0.75f, 1, 1}));
  EXPECT_EQ(_calls, 2);
  EXPECT_EQ(_completions, 1);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
  Transform* a = Make("a");
  Transform* b = Make("b");
  Tweens::MakeSequence()
      .Append(Slide(a, 1))
      .AppendCallback([&] { ++_calls; })  // passed once each way
      .Append(Slide(b, 1))
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++_completions; });
  // Steps 9 to 12 take b back to 0 while a waits at 1; only then do steps 13 to 16 take a back.
  // Step 17 shows that both stay at the start.
  const auto tracks = Record(17, {a, b});
  EXPECT_EQ(tracks[0], (Track{0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0, 0}));
  EXPECT_EQ(tracks[1], (Track{0, 0, 0, 0, 0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(_calls, 2);
  EXPECT_EQ(_completions, 1);
}

TEST_F(SequenceTest, KillStopsWhereItIsOrJumpsToTheEndOfTheFinalCycle) {
  struct Case {
    bool complete;
    int loops;
    LoopType type;
    float a, b;  // x after the kill
    int calls, completions;
  };
  // The kill comes after two steps, with a at 0.5 and b not started. With three restart loops a
  // completing kill still gives one call, not three: the callbacks of skipped cycles do not run.
  const Case cases[] = {
      {false, 1, LoopType::Restart, 0.5f, 0, 0, 0},
      {true, 1, LoopType::Restart, 1, 1, 1, 1},
      {true, 3, LoopType::Restart, 1, 1, 1, 1},
      {true, 2, LoopType::Yoyo, 0, 0, 1,
       1},  // the rest of this pass plays; the final cycle ends at the start
  };
  for (const Case& c : cases) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    _calls = _completions = 0;
    // This handle is kept to show that a member which has not begun ends along with its sequence.
    Tween bTween = Slide(b, 1);
    Sequence sequence = Tweens::MakeSequence()
                            .Append(Slide(a, 1))
                            .AppendCallback([&] { ++_calls; })
                            .Append(bTween)
                            .SetLoops(c.loops, c.type)
                            .OnComplete([&] { ++_completions; });
    StepFrames(2, kEighth);
    sequence.Kill(c.complete);
    // Long enough to finish the timeline, so a kill that left anything running would show in the
    // positions or counts.
    StepFrames(10, kEighth);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(bTween.IsActive());
    EXPECT_EQ(a->localPosition().x, c.a) << c.complete << " " << c.loops;
    EXPECT_EQ(b->localPosition().x, c.b) << c.complete << " " << c.loops;
    EXPECT_EQ(_calls, c.calls) << c.complete << " " << c.loops;
    EXPECT_EQ(_completions, c.completions) << c.complete << " " << c.loops;
  }
}

TEST_F(SequenceTest, DestroyedMemberTargetEndsTheSequenceSilently) {
  Transform* a = Make("a");
  GameObject* doomed = Create("doomed");
  Sequence sequence = Tweens::MakeSequence()
                          .Append(Slide(a, 1))
                          .AppendCallback([&] { ++_calls; })
                          .Append(Slide(doomed->transform(), 1))
                          .OnComplete([&] { ++_completions; });
  StepFrames(2, kEighth);
  // The destroyed target belongs to a step that has not begun, yet the whole sequence ends at
  // once. The other target, a, keeps the 0.5 it had reached.
  scene().DestroyImmediate(doomed);
  EXPECT_FALSE(sequence.IsActive());
  StepFrames(10, kEighth);
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_EQ(a->localPosition().x, 0.5f);
  EXPECT_EQ(_calls, 0);
  EXPECT_EQ(_completions, 0);
  // A completing kill on a sequence that has already ended must not bring its completion back.
  sequence.Kill(true);
  EXPECT_EQ(_completions, 0);
  EXPECT_EQ(scene().GetSystem<TweenSystem>().ActiveTweenCount(), 0);
}

// A punch: each step goes on from where the one before it stopped, not from the value at creation.
TEST_F(SequenceTest, StepsOnOneTargetStartFromWhereThePreviousStepLeftIt) {
  Transform* label = Make("label");
  Tweens::MakeSequence()
      .Append(Tweens::Scale(label, 1.1f, 0.25f))
      .Append(Tweens::Scale(label, 0.95f, 0.25f))
      .Append(Tweens::Scale(label, 1, 0.25f));
  StepFrames(2, kEighth);
  EXPECT_FLOAT_EQ(label->localScale().x, 1.1f);
  StepFrames(1, kEighth);
  // Step three is halfway through the second scale. No ease is set, so the factor is 0.75, the
  // value OutQuad has at 0.5, and not 0.5; this line depends on the default ease.
  EXPECT_FLOAT_EQ(label->localScale().x, 1.1f + (0.95f - 1.1f) * 0.75f);  // from 1.1, where step one ended
  StepFrames(3, kEighth);
  EXPECT_EQ(label->localScale(), Vec3::One());
}

TEST_F(SequenceTest, StepsAreRefusedOncePlayingOrWhenTheTweenBelongsElsewhere) {
  Transform* a = Make("a");
  Transform* late = Make("late");
  Tween shared = Slide(a, 1);
  Sequence owner = Tweens::MakeSequence().Append(shared);
  // The tween already has an owner, so this second sequence gets a warning in place of a step.
  Tweens::MakeSequence().Append(shared);
  EXPECT_TRUE(log.Contains("belongs to no sequence", LogLevel::Warning));
  StepFrames(1, kEighth);
  Tween lateTween = Slide(late, 1);
  owner.Append(lateTween);
  EXPECT_TRUE(log.Contains("takes no new steps", LogLevel::Warning));
  StepFrames(1, kEighth);
  // Two steps of 0.25. Had the second sequence driven the tween too, x would be further along. The
  // late tween was made after the first step, so it has had just one.
  EXPECT_EQ(a->localPosition().x, 0.5f);      // advanced by its owner alone
  EXPECT_EQ(late->localPosition().x, 0.25f);  // still a tween of its own
  EXPECT_TRUE(owner.IsActive());
}

TEST_F(SequenceTest, CallbacksMayKillTheirOwnSequenceAndMakeMoreTweens) {
  Transform* a = Make("a");
  Transform* b = Make("b");
  // Declared before it is assigned so that the callback can capture it by reference; the callback
  // first runs in StepFrames, when the handle is already set.
  Sequence sequence;
  std::vector<Sequence> made;
  sequence = Tweens::MakeSequence()
                 .Append(Slide(a, 1))
                 .AppendCallback([&] {
                   ++_calls;
                   // Adding this many sequences in the middle of a step checks that stepping
                   // survives growth in what it is working through.
                   for (int i = 0; i < 50; ++i)
                     made.push_back(Tweens::MakeSequence().Append(Slide(Make("x"), 1)));
                   sequence.Kill(true);  // from inside its own step
                 })
                 .Append(Slide(b, 1))
                 .OnComplete([&] { ++_completions; });
  // The callback runs at step 4, where the kill sends b to 1 and completes once. By step 6 the new
  // half-second slides cannot have had their four steps, so all 50 are still active.
  StepFrames(6, kEighth);
  EXPECT_EQ(_calls, 1);
  EXPECT_EQ(_completions, 1);
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_EQ(b->localPosition().x, 1);
  EXPECT_TRUE(made.front().IsActive());
  EXPECT_EQ(scene().GetSystem<TweenSystem>().ActiveSequenceCount(), 50);
}

}  // namespace
