// The game speed scales game time only: every wait, delayed call, tween and walk that follows game time runs
// that many times faster, while realtime waits and the unscaled step keep to the frames as given.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/GameSettings.h"
#include "game/foundation/GlobalVars.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using testing_support::kStep;

namespace {

class Waiter : public Component {
 public:
  Routine GameWait(float seconds) {
    co_await WaitForSeconds(seconds);
    gameWaitFrame = Time::frameCount();
  }
  Routine RealtimeWait(float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    realtimeWaitFrame = Time::frameCount();
  }
  void Ring() { invokeFrame = Time::frameCount(); }

  int gameWaitFrame = -1;
  int realtimeWaitFrame = -1;
  int invokeFrame = -1;
};

class SettingsGameSpeedTest : public testing_support::SceneFixture {
 protected:
  // Steps `frames` frames of kStep each, with the wall clock keeping pace, so realtime waits see the same
  // seconds as the frames.
  void StepWithClock(int frames) {
    for (int i = 0; i < frames; ++i) {
      clock += kStep;
      StepFrames(1);
    }
  }
  SettingsGameSpeedTest() {
    Time::SetRealtimeClock([this] { return clock; });
  }
  ~SettingsGameSpeedTest() override { Time::SetRealtimeClock({}); }
  double clock = 0;
};

TEST_F(SettingsGameSpeedTest, WaitsAndDelayedCallsOfThreeSecondsEndAfterThreeSecondsOverTheSpeed) {
  for (const float speed : {1.0f, 2.0f, 3.0f}) {
    SCOPED_TRACE(speed);
    Time::SetTimeScale(speed);
    auto* waiter = Create("Waiter")->AddComponent<Waiter>();
    const int start = Time::frameCount();
    (void)waiter->StartCoroutine(waiter->GameWait(3));
    (void)waiter->StartCoroutine(waiter->RealtimeWait(3));
    waiter->Invoke(&Waiter::Ring, 3);
    const int framesOfGameWait = static_cast<int>(std::lround(180 / speed));
    StepWithClock(framesOfGameWait + 2);
    // A frame or two of slack either way: float steps land just before or after the due time.
    EXPECT_NEAR(waiter->gameWaitFrame - start, framesOfGameWait, 1);
    EXPECT_NEAR(waiter->invokeFrame - start, framesOfGameWait, 1);
    StepWithClock(180);
    EXPECT_NEAR(waiter->realtimeWaitFrame - start, 180, 1) << "the wall clock does not speed up";
  }
}

TEST_F(SettingsGameSpeedTest, GameTimeAdvancesByTheScaledStepAndTheUnscaledStepStaysAsGiven) {
  Time::SetTimeScale(3);
  StepFrames(60);
  EXPECT_NEAR(Time::time(), 3.0f, 1e-3f);
  EXPECT_NEAR(Time::deltaTime(), 3 * kStep, 1e-6f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kStep);
  EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-4);
  // A new scene starts its time again but keeps the player's speed.
  { Scene next; }
  EXPECT_EQ(Time::timeScale(), 3);
}

TEST_F(SettingsGameSpeedTest, AScaleThatIsNotAFiniteNonNegativeNumberIsRefused) {
  Time::SetTimeScale(2);
  for (const float bad :
       {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    Time::SetTimeScale(bad);
    EXPECT_EQ(Time::timeScale(), 2);
  }
}

// The HUD's control steps forward and the settings row both ways, through the same step and label.
TEST_F(SettingsGameSpeedTest, StepsWrapAtEitherEndFromTheNearestOfferedSpeed) {
  using BrindlewoodGames::GameSettings;
  using BrindlewoodGames::GlobalVars;
  struct Case {
    float from;
    int step;
    float to;
  };
  const Case cases[] = {
      {1, 1, 2},
      {2, 1, 3},
      {3, 1, 1},
      {1, -1, 3},
      {3, -1, 2},
      {2.4f, 1, 3},                                     // a hand-edited store steps from its nearest speed
      {std::numeric_limits<float>::quiet_NaN(), 1, 2},  // ... and a broken one from the normal speed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " by " << c.step);
    GlobalVars::gameSpeedTimeScale = c.from;
    GameSettings::StepGameSpeed(c.step);
    EXPECT_EQ(GlobalVars::gameSpeedTimeScale, c.to);
    EXPECT_EQ(Time::timeScale(), c.to);
  }
  EXPECT_EQ(GameSettings::GameSpeedLabel(3), "3\u00D7");
  EXPECT_EQ(GameSettings::GameSpeedLabel(1.2f), "1\u00D7");
}

TEST_F(SettingsGameSpeedTest, TweensAndWalkingAgentsMoveThreeTimesAsFarPerFrame) {
  auto* surface = Create("Ground")->AddComponent<NavMeshSurface>();
  surface->walkableRects = {0, -2, 60, 4};
  ASSERT_TRUE(surface->BuildNavMesh());
  Transform* tweened = Create("Tweened")->transform();
  Tweens::Move(tweened, {100, 0, 0}, 100).SetEase(Ease::Linear);
  GameObject* unit = Create("Unit");
  unit->transform()->SetPosition({1, 0, 0});
  auto* agent = unit->AddComponent<NavMeshAgent>();
  agent->updateRotation = false;
  agent->speed = 2;
  ASSERT_TRUE(agent->SetDestination({59, 0, 0}));
  StepFrames(60);  // the agent is up to its speed

  auto stepOnce = [&] {
    const float tweenedFrom = tweened->position().x;
    const float walkedFrom = unit->transform()->position().x;
    StepFrames(1);
    return std::pair{tweened->position().x - tweenedFrom, unit->transform()->position().x - walkedFrom};
  };
  const auto [tweenAtNormal, walkAtNormal] = stepOnce();
  Time::SetTimeScale(3);
  const auto [tweenAtFast, walkAtFast] = stepOnce();
  EXPECT_NEAR(tweenAtNormal, 1.0f / 60, 1e-4f);
  EXPECT_NEAR(tweenAtFast, 3 * tweenAtNormal, 1e-4f);
  EXPECT_NEAR(walkAtNormal, 2.0f / 60, 2e-3f);
  EXPECT_NEAR(walkAtFast, 3 * walkAtNormal, 5e-3f);
}

}  // namespace
