/*
 * Drives single tweens through the scene's frames and checks the values they write, when they end
 * and how often they complete. Most tests make a tween, step the fixture and then compare a
 * transform or a captured local with the blend worked out by hand; a step without a given length
 * is a sixtieth of a second. Where exact comparison matters the step is 0.125 s. Other tests end
 * tweens early, through a handle, by target or by destroying the target, and check that old
 * handles and reused slots do not affect later tweens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using testing_support::kStep;
using testing_support::SceneFixture;

namespace {

class TweenTest : public SceneFixture {
 protected:
  Transform* Make(const char* name = "mover") { return Create(name)->transform(); }
};

TEST_F(TweenTest, OneSecondMoveEndsOnTheSixtiethStepAndCompletesOnce) {
  Transform* mover = Make();
  int completions = 0;
  Tween tween = Tweens::Move(mover, {10, -4, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  StepFrames(1);
  EXPECT_NEAR(mover->position().x, 10.0f / 60, 1e-4f);  // the first advance uses that frame's step
  // One step short of the end: 59 of 60 have run, so the tween must still be active and not yet
  // complete.
  StepFrames(58);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_EQ(completions, 0);
  EXPECT_NEAR(mover->position().x, 59 * 10.0f / 60, 1e-3f);
  StepFrames(1);
  EXPECT_EQ(mover->position(), Vec3(10, -4, 0));
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(completions, 1);
  // Further frames must not run the completion a second time.
  StepFrames(5);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheTweenIsCreated) {
  Transform* mover = Make();
  Tweens::Move(mover, {10, 0, 0}, 1).SetEase(Ease::Linear);
  // The next advance overwrites this position, since the tween blends from the 0 it read when it
  // was made.
  mover->SetPosition({6, 0, 0});  // after creation, before the first frame
  float value = 2;
  Tweens::To(
      nullptr, [&] { return value; }, [&](float v) { value = v; }, 4, 1)
      .SetEase(Ease::Linear);
  // Likewise ignored: the start was read as 2, so halfway to 4 is 3. Reading it late would give
  // 52.
  value = 100;
  StepFrames(30);
  EXPECT_NEAR(mover->position().x, 5, 1e-3f);  // halfway from 0, not from 6
  EXPECT_NEAR(value, 3, 1e-3f);
}

// Lambdas go to the tween as they are (no std::function around them): every value type still blends from
// the value read at creation to the end, and the tween still dies with its target.
TEST_F(TweenTest, LambdaValueTweensBlendEveryTypeAndDieWithTheirTarget) {
  Vec2 point{0, 2};
  Vec3 place{1, 1, 1};
  Color tint{0, 0, 0, 1};
  Tweens::To(
      nullptr, [&] { return point; }, [&](Vec2 v) { point = v; }, Vec2{4, 6}, 1)
      .SetEase(Ease::Linear);
  Tweens::To(
      nullptr, [&] { return place; }, [&](Vec3 v) { place = v; }, Vec3{3, 5, 7}, 1)
      .SetEase(Ease::Linear);
  GameObject* holder = Create("holder");
  int writes = 0;
  Tweens::To(
      holder, [&] { return tint; },
      [&](Color c) {
        tint = c;
        ++writes;
      },
      Color{1, 0.5f, 0, 0}, 1)
      .SetEase(Ease::Linear);
  // Half of each one-second tween. For example, point.y goes from 2 to 6 and stands at 4, while
  // tint.a falls from 1 to 0 and stands at 0.5.
  StepFrames(30);
  EXPECT_NEAR(point.x, 2, 1e-3f);
  EXPECT_NEAR(point.y, 4, 1e-3f);
  EXPECT_NEAR(place.z, 4, 1e-3f);
  EXPECT_NEAR(tint.r, 0.5f, 1e-3f);
  EXPECT_NEAR(tint.a, 0.5f, 1e-3f);
  scene().Destroy(holder);
  StepFrames(1);
  // Destroy acts at the end of a frame, so the step above may still write once. The count is taken
  // after it, and from there on it must not change.
  const int writesAtDeath = writes;
  // This takes the two tweens without a target past their full second, so they must land exactly
  // on their ends.
  StepFrames(40);
  EXPECT_EQ(writes, writesAtDeath);
  EXPECT_EQ(point, Vec2(4, 6));
  EXPECT_EQ(place, Vec3(3, 5, 7));
}

TEST_F(TweenTest, KillWithCompletionAppliesTheFinalValueAndRunsOnCompleteOnce) {
  struct Case {
    bool complete;
    int loops;
    LoopType type;
    float expectedX;  // -1: where the tween stood
    int completions;
  };
  // Where a completing kill lands depends on the final cycle. Restart ends at 8 whatever the
  // count; yoyo ends at 0 after two cycles and at 8 after three.
  const Case cases[] = {
      {true, 1, LoopType::Restart, 8, 1}, {false, 1, LoopType::Restart, -1, 0},
      {true, 3, LoopType::Restart, 8, 1}, {true, 2, LoopType::Yoyo, 0, 1},
      {true, 3, LoopType::Yoyo, 8, 1},    {true, -1, LoopType::Yoyo, 8, 1},  // endless: this cycle's end
  };
  for (const Case& c : cases) {
    Transform* mover = Make();
    int completions = 0;
    Tween tween =
        Tweens::LocalMove(mover, {8, 0, 0}, 1).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    StepFrames(20);
    // Taken just before the kill, because a plain kill must leave this exact value in place.
    const float before = mover->localPosition().x;
    tween.Kill(c.complete);
    // It would complete the tween again if the handle still reached it, raising the count to 2, or
    // to 1 in the plain case.
    tween.Kill(true);  // a second kill reaches nothing
    StepFrames(5);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(mover->localPosition().x, c.expectedX < 0 ? before : c.expectedX)
        << c.loops << " " << c.complete;
    EXPECT_EQ(completions, c.completions) << c.loops << " " << c.complete;
  }
}

TEST_F(TweenTest, EndlessYoyoRotationReturnsExactlyToItsStartEveryTwoCycles) {
  Transform* item = Make();
  item->SetLocalEulerAngles({0, 0, 3});
  Tween shake =
      Tweens::LocalRotate(item, {0, 0, 8}, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  // A quarter of the 0.5 s cycle, not of a second.
  constexpr float kQuarter = 0.125f;  // four steps a cycle, exact in float
  for (int pair = 0; pair < 5; ++pair) {
    StepFrames(4, kQuarter);
    EXPECT_EQ(item->localEulerAngles().z, 8.0f) << "cycle " << 2 * pair + 1;
    StepFrames(1, kQuarter);
    EXPECT_LT(item->localEulerAngles().z, 8.0f);  // on its way back
    StepFrames(3, kQuarter);
    // Compared exactly in all five rounds: an error that built up from cycle to cycle would soon
    // show here.
    EXPECT_EQ(item->localEulerAngles().z, 3.0f) << "cycle " << 2 * pair + 2;
  }
  EXPECT_TRUE(shake.IsActive());
  // At an uneven step the value stays within the swing.
  for (int i = 0; i < 200; ++i) {
    StepFrames(1);
    ASSERT_GE(item->localEulerAngles().z, 3.0f - 1e-4f);
    ASSERT_LE(item->localEulerAngles().z, 8.0f + 1e-4f);
  }
  shake.Kill();
  EXPECT_FALSE(shake.IsActive());
}

TEST_F(TweenTest, RestartLoopsPlayEachCycleFromTheStartThenComplete) {
  float value = 0;
  int completions = 0;
  Tweens::To(
      nullptr, [&] { return value; }, [&](float v) { value = v; }, 1, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(3)
      .OnComplete([&] { ++completions; });
  std::vector<float> seen;
  // Three cycles of four steps, then two more to show that the value rests at 1. Each cycle shows
  // its end value before the next one starts from 0.25, so the end is not skipped.
  for (int i = 0; i < 14; ++i) {
    StepFrames(1, 0.125f);
    seen.push_back(value);
  }
  const std::vector<float> expected = {0.25f, 0.5f,  0.75f, 1,     0.25f, 0.5f, 0.75f,
                                       1,     0.25f, 0.5f,  0.75f, 1,     1,    1};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DelayHoldsTheTargetUntouched) {
  int writes = 0;
  float value = 0;
  Tween tween = Tweens::To(
                    nullptr, [] { return 0.0f; },
                    [&](float v) {
                      ++writes;
                      value = v;
                    },
                    1, 0.5f)
                    .SetEase(Ease::Linear)
                    .SetDelay(0.5f);
  // 0.375 s, still inside the delay: not even the start value may be written.
  StepFrames(3, 0.125f);
  EXPECT_EQ(writes, 0);
  // Now at 0.625 s, which is 0.125 s past the delay, so a quarter of the 0.5 s tween has run.
  // Three more steps reach 1 s, the delay and duration together.
  StepFrames(2, 0.125f);
  EXPECT_EQ(value, 0.125f / 0.5f);
  StepFrames(3, 0.125f);
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
  GameObject* object = Create("doomed");
  int completions = 0;
  int writes = 0;
  Tween move = Tweens::Move(object->transform(), {5, 0, 0}, 1).OnComplete([&] { ++completions; });
  Tween fade = Tweens::To(
                   object, [] { return 0.0f; }, [&](float) { ++writes; }, 1, 1)
                   .OnComplete([&] { ++completions; });
  GameObject* later = Create("later");
  Tween delayed = Tweens::Scale(later->transform(), 2, 1).OnComplete([&] { ++completions; });
  StepFrames(10);
  const int writesBefore = writes;
  // The two ways of destroying differ in time: this one ends both tweens before the next line,
  // while the other leaves its tween active until a frame has run.
  scene().DestroyImmediate(object);
  scene().Destroy(later);  // at the end of the next frame
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_TRUE(delayed.IsActive());
  // The target is gone, so asking for completion must neither write a value nor run OnComplete.
  move.Kill(true);
  // More than the full second, so a tween that had survived would have finished and been counted.
  StepFrames(70);
  EXPECT_FALSE(delayed.IsActive());
  EXPECT_EQ(writes, writesBefore);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(scene().GetSystem<TweenSystem>().ActiveTweenCount(), 0);
}

TEST_F(TweenTest, JumpPeaksAtItsPowerAndLandsOnTheEnd) {
  struct Case {
    int numJumps;
    Ease ease;
  };
  for (const Case& c : {Case{1, Ease::Linear}, Case{1, Ease::OutQuad}, Case{3, Ease::Linear}}) {
    Transform* coin = Make("coin");
    coin->SetPosition({0, 1, 0});
    const Vec3 end{6, 4, 0};
    Tweens::Jump(coin, end, 2, c.numJumps, 1).SetEase(c.ease);
    float highest = 0;
    int landings = 0;  // steps back on the line between hops
    for (int i = 0; i < 60; ++i) {
      StepFrames(1);
      const Vec3 at = coin->position();
      // The height of the straight line from start to end at this x: y rises from 1 to 4 while x
      // goes from 0 to 6. What lies above it is the hop alone.
      const float lineY = 1 + 3 * (at.x / 6);  // x follows the same eased progress
      highest = std::max(highest, at.y - lineY);
      // The last step is left out because it always ends on the line. Three jumps therefore give
      // two landings, and one jump gives none.
      if (i < 59 && at.y - lineY < 0.05f) ++landings;
    }
    EXPECT_EQ(coin->position(), end) << c.numJumps;
    // The tolerance allows for the true peak falling between two steps.
    EXPECT_NEAR(highest, 2, 0.02f) << c.numJumps;
    // OutQuad slows towards the end, so several steps lie close to the line there and the count
    // would no longer match the hops.
    if (c.ease == Ease::Linear) {
      EXPECT_EQ(landings, c.numJumps - 1);
    }
  }
}

TEST_F(TweenTest, SnappedJumpStaysOnWholeUnits) {
  Transform* coin = Make("coin");
  // The last argument turns snapping on. Both ends are whole numbers, so the landing can be exact
  // too.
  Tweens::Jump(coin, {7, 0, 0}, 3, 2, 1, true);
  for (int i = 0; i < 60; ++i) {
    StepFrames(1);
    const Vec3 at = coin->position();
    ASSERT_EQ(at.x, std::round(at.x));
    ASSERT_EQ(at.y, std::round(at.y));
  }
  EXPECT_EQ(coin->position(), Vec3(7, 0, 0));
}

TEST_F(TweenTest, ValueTweensBlendEveryComponent) {
  Vec2 anchor{0, 10};
  Color tint = Color::White();
  Tweens::To(
      nullptr, [&] { return anchor; }, [&](Vec2 v) { anchor = v; }, Vec2{4, 0}, 1)
      .SetEase(Ease::Linear);
  Tweens::To(
      nullptr, [&] { return tint; }, [&](Color c) { tint = c; }, Color{0, 0.5f, 1, 0}, 1)
      .SetEase(Ease::Linear);
  // Halfway from white: green goes from 1 to 0.5 and stands at 0.75, while blue would not move at
  // all, being 1 at both ends.
  StepFrames(30);
  EXPECT_NEAR(anchor.x, 2, 1e-3f);
  EXPECT_NEAR(anchor.y, 5, 1e-3f);
  EXPECT_NEAR(tint.r, 0.5f, 1e-3f);
  EXPECT_NEAR(tint.g, 0.75f, 1e-3f);
  EXPECT_NEAR(tint.a, 0.5f, 1e-3f);
  StepFrames(30);
  EXPECT_EQ(anchor, Vec2(4, 0));
  EXPECT_EQ(tint, Color(0, 0.5f, 1, 0));
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
  Transform* a = Make("a");
  Transform* b = Make("b");
  Tweens::Move(a, {1, 0, 0}, 1);
  Tweens::Scale(a, 2, 1);
  Tween other = Tweens::Move(b, {1, 0, 0}, 1);
  StepFrames(10);
  EXPECT_TRUE(Tweens::IsTweening(a));
  // The result is the number of tweens stopped, here the move and the scale. Passing true also
  // applies their final values; the later call finds none left and returns 0.
  EXPECT_EQ(Tweens::Kill(a, true), 2);
  EXPECT_EQ(a->position(), Vec3(1, 0, 0));
  EXPECT_EQ(a->localScale(), Vec3(2, 2, 2));
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_TRUE(Tweens::IsTweening(b));
  EXPECT_TRUE(other.IsActive());
  EXPECT_EQ(Tweens::Kill(a), 0);
}

TEST_F(TweenTest, KillByTargetLeavesTweensItsCallbacksStartAndThoseOfANewObjectInADeadOnesSlot) {
  Transform* doomed = Make("doomed");
  Tweens::Move(doomed, {1, 0, 0}, 1);
  scene().DestroyImmediate(doomed->gameObject());
  Transform* newcomer = Make("newcomer");  // may take the dead object's slot
  // A match on the slot alone would take the dead object's tween for one of the newcomer's.
  EXPECT_FALSE(Tweens::IsTweening(newcomer));
  Tween again;
  // The completion runs inside the Kill below and starts a tween on the same target. Kill must
  // count and stop only what existed when it was called, so it returns 1 and `again` lives on.
  Tweens::Move(newcomer, {1, 0, 0}, 1).OnComplete([&] { again = Tweens::Scale(newcomer, 3, 1); });
  EXPECT_TRUE(Tweens::IsTweening(newcomer));
  EXPECT_EQ(Tweens::Kill(newcomer, true), 1);
  EXPECT_TRUE(again.IsActive());
  EXPECT_TRUE(Tweens::IsTweening(newcomer));
  StepFrames(1);
  EXPECT_EQ(scene().GetSystem<TweenSystem>().ActiveTweenCount(), 1);
}

TEST_F(TweenTest, StaleAndEmptyHandlesReachNothing) {
  Tween empty;
  // The setters on an empty handle do nothing and still return something to chain on.
  empty.SetEase(Ease::Linear).SetLoops(2).Kill(true);
  EXPECT_FALSE(empty.IsActive());

  Transform* mover = Make();
  Tween first = Tweens::Move(mover, {1, 0, 0}, 0.1f);
  // Ten steps are about 0.167 s, enough to finish the 0.1 s tween.
  StepFrames(10);
  EXPECT_FALSE(first.IsActive());
  Tween second = Tweens::Move(mover, {2, 0, 0}, 1);  // takes the freed slot
  first.Kill();
  // If this reached the second tween it would loop forever, and the check after 60 steps would
  // find it active.
  first.SetLoops(-1);
  EXPECT_TRUE(second.IsActive());
  StepFrames(60);
  EXPECT_FALSE(second.IsActive());
  EXPECT_EQ(mover->position(), Vec3(2, 0, 0));
}

// Starts a tween from its first Update and a follow-up from the tween's completion.
class Starter : public Component {
 public:
  void Update() override {
    // Update runs every frame; without this guard each frame would start another move.
    if (started) return;
    started = true;
    Tweens::LocalMove(transform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([this] {
      followUp = Tweens::Scale(transform(), 3, 0.5f).SetEase(Ease::Linear);
    });
  }
  bool started = false;
  Tween followUp;
};

TEST_F(TweenTest, TweensMadeDuringUpdateAdvanceThatFrameAndThoseMadeInCallbacksTheNext) {
  auto* starter = Create("starter")->AddComponent<Starter>();
  Transform* transform = starter->transform();
  StepFrames(1, 0.125f);
  // The move was made during this frame's Update and already shows 0.125 / 0.5 = 0.25, so tweens
  // advance after Update.
  EXPECT_EQ(transform->localPosition().x, 0.25f);
  StepFrames(3, 0.125f);
  EXPECT_EQ(transform->localPosition().x, 1);
  EXPECT_TRUE(starter->followUp.IsActive());
  EXPECT_EQ(transform->localScale(), Vec3::One());  // not yet advanced in the frame that made it
  StepFrames(1, 0.125f);
  // The first advance of the follow-up: from 1 towards 3, a quarter of the way, is 1.5.
  EXPECT_EQ(transform->localScale().x, 1.5f);
  StepFrames(3, 0.125f);
  EXPECT_EQ(transform->localScale().x, 3);
  EXPECT_FALSE(starter->followUp.IsActive());
}

}  // namespace
