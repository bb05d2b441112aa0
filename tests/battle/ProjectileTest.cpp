#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/battle/EnemyController.h"
#include "game/battle/ProjectileController.h"
#include "game/battle/WarriorController.h"
#include "game/battle/WarriorsTowerController.h"
#include "tests/battle/EffectPathRecorder.h"
#include "tests/support/FakeGameFlow.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class ProjectileTest : public testing_support::SceneFixture {
 protected:
  // A tower target (aimed at its pivot) with plenty of health, so every hit shows in its health.
  WarriorsTowerController* MakeTower(Vec3 position) {
    GameObject* object = Create("Tower");
    object->transform()->SetPosition(position);
    auto* tower = object->AddComponent<WarriorsTowerController>();
    tower->maxHealth = tower->currentHealth = 1e6f;
    return tower;
  }
  // A warrior target whose own behaviour stays off: only its size matters to the shot.
  WarriorController* MakeWarrior(Vec3 position, Vec3 size) {
    GameObject* object = Create("Warrior");
    object->transform()->SetPosition(position);
    object->SetActive(false);  // so that the identifier is in place when the unit wakes
    auto* warrior = object->AddComponent<WarriorController>();
    warrior->warriorID = "warrior_sword_common";
    object->SetActive(true);
    warrior->SetEnabled(false);
    warrior->WarriorSize = size;
    warrior->maxHealth = warrior->currentHealth = 1000;
    return warrior;
  }
  ProjectileController* MakeShot(Vec3 position, bool parabolic, float height = 1) {
    GameObject* object = Create("Shot");
    object->transform()->SetPosition(position);
    object->transform()->SetEulerAngles({0, 0, 30});
    object->AddComponent<testing_support::EffectPathRecorder>()->path = &paths.emplace_back();
    auto* shot = object->AddComponent<ProjectileController>();
    shot->isParabolic = parabolic;
    shot->height = height;
    return shot;
  }
  static float Hits(const WarriorsTowerController* tower, float damage) {
    return (1e6f - tower->currentHealth) / damage;
  }
  static bool Gone(Ref<GameObject> object) { return !object; }

  testing_support::FakeGameFlow flow;
  std::deque<std::vector<Vec3>> paths;  // of every shot made, in order (a deque keeps them in place)
};

TEST_F(ProjectileTest, ShotsAimAQuarterOfTheBodyAboveThePivot) {
  GameObject* enemyObject = Create("Enemy");
  enemyObject->AddComponent<EnemyController>()->ThisEnemySize = {1, -2, 0};
  GameObject* bossObject = Create("Boss");
  auto* boss = bossObject->AddComponent<EnemyController>();
  boss->isBoss = true;
  boss->ThisEnemySize = {3, -0.2f * 5, 0};
  GameObject* warriorObject = Create("Warrior");
  warriorObject->AddComponent<WarriorController>()->WarriorSize = {1, 1.2f, 0};
  GameObject* towerObject = Create("Tower");
  towerObject->AddComponent<WarriorsTowerController>();

  struct Case {
    GameObject* target;
    Vec3 aimSize;
    float aboveThePivot;
  };
  const Case cases[] = {
      {enemyObject, {1, 2, 0}, 0.5f},
      {bossObject, {3, 1, 0}, 0.25f},  // a twentieth of the boss's height
      {warriorObject, {1, 1.2f, 0}, 0.3f},
      {towerObject, {0, 0, 0}, 0},
      {Create("FakeEnemy"), {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    const Vec3 aimSize = ProjectileController::AimSizeOf(*c.target);
    EXPECT_EQ(aimSize, c.aimSize) << c.target->name;
    const Vec3 aim = ProjectileController::AimPoint({4, 1, 0}, aimSize);
    EXPECT_EQ(aim, (Vec3{4, 1 + c.aboveThePivot, 0})) << c.target->name;
  }
}

TEST_F(ProjectileTest, StraightShotHomesOnItsTargetAndHitsOnce) {
  WarriorsTowerController* tower = MakeTower({5, 0, 0});
  ProjectileController* shot = MakeShot({0, 0, 0}, false);
  // No frame has run, so the first step has not moved the shot: 5 units at 2 per second.
  EXPECT_FLOAT_EQ(shot->SetTarget(tower->transform(), 2, 40), 2.5f);
  EXPECT_EQ(shot->targetPosition, (Vec3{5, 0, 0}));
  EXPECT_EQ(shot->EnemyTarget.Get(), tower->gameObject());

  StepFrames(30);  // the target walks away half way
  EXPECT_FLOAT_EQ(shot->transform()->eulerAngles().z, 30);
  tower->transform()->SetPosition({5, 2, 0});
  Ref<GameObject> shotObject = shot->gameObject();
  ASSERT_TRUE(StepUntil([&] { return Gone(shotObject); }, 600));
  EXPECT_EQ(Hits(tower, 40), 1);
  EXPECT_LT(Vec3::Distance(paths.back().back(), {5, 2, 0}), ProjectileController::kArrivalDistance);
  // Each frame it covers at most its speed's worth of ground.
  for (size_t i = 1; i < paths.back().size(); ++i) {
    EXPECT_LE(Vec3::Distance(paths.back()[i - 1], paths.back()[i]), 2 * testing_support::kStep + 1e-5f);
  }
  EXPECT_FALSE(log.Contains("", engine::LogLevel::Warning));
}

TEST_F(ProjectileTest, ArcRisesAtMostHalfItsLengthOrItsHeight) {
  struct Case {
    float distance;
    float height;
    float peak;
  };
  const Case cases[] = {{1, 1, 0.5f}, {6, 1, 1}, {3, 0.25f, 0.25f}};
  for (const Case& c : cases) {
    WarriorsTowerController* tower = MakeTower({c.distance, 0, 0});
    ProjectileController* shot = MakeShot({0, 0, 0}, true, c.height);
    shot->SetTarget(tower->transform(), 3, 1);
    Ref<GameObject> shotObject = shot->gameObject();
    ASSERT_TRUE(StepUntil([&] { return Gone(shotObject); }, 600, 1.0f / 240));
    float highest = 0;
    for (Vec3 p : paths.back()) highest = std::max(highest, p.y);
    EXPECT_NEAR(highest, c.peak, 0.01f) << c.distance << " " << c.height;
    EXPECT_LE(highest, c.peak + 1e-5f);
    EXPECT_EQ(Hits(tower, 1), 1);
  }
}

TEST_F(ProjectileTest, ArcPointsAtTheAimPointNotAlongTheCurve) {
  WarriorsTowerController* tower = MakeTower({3, 3, 0});
  ProjectileController* shot = MakeShot({0, 0, 0}, true);
  shot->SetTarget(tower->transform(), 4, 1);
  EXPECT_FLOAT_EQ(shot->transform()->eulerAngles().z, 45);
  tower->transform()->SetPosition({0, 3, 0});
  StepFrames(1);
  EXPECT_FLOAT_EQ(shot->transform()->eulerAngles().z, 90);
  EXPECT_EQ(ProjectileController::ArcAngle({1, 1, 0}, {1, 1.000001f, 0}), 0);
}

// Many arcs at once from 0.5 to 4 units out (the shooters' ranges), at the game's speeds and frame steps.
// Past u = 1 the curve dips below its end, so a step that jumps over the arrival window used to lose the
// shot; it now stands at the aim point once its time is up.
TEST_F(ProjectileTest, EveryArcArrivesWhateverTheSpeedAndFrameStep) {
  struct Case {
    float speed;
    float step;
  };
  const Case cases[] = {{5, 1.0f / 30}, {20, 1.0f / 60}, {7, 1.0f / 120}, {20, 1.0f / 3}};
  for (const Case& c : cases) {
    WarriorsTowerController* tower = MakeTower({0, 0, 0});
    std::vector<Ref<GameObject>> shots;
    for (float distance = 0.5f; distance <= 4.0f; distance += 0.05f) {
      const float angle = distance * 1.7f;
      ProjectileController* shot =
          MakeShot({distance * std::cos(angle), distance * std::sin(angle), 0}, true);
      shot->SetTarget(tower->transform(), c.speed, 1);
      shots.push_back(shot->gameObject());
    }
    const auto allGone = [&] { return std::all_of(shots.begin(), shots.end(), Gone); };
    EXPECT_TRUE(StepUntil(allGone, 400, c.step)) << c.speed << " at " << c.step;
    EXPECT_FLOAT_EQ(Hits(tower, 1), static_cast<float>(shots.size())) << c.speed << " at " << c.step;
    tower->gameObject()->SetActive(false);
  }
}

// The curve as it runs, sampled the way the flight samples it: the share of shots at a standing target
// that would never come within the arrival distance, with and without standing at the aim point.
TEST_F(ProjectileTest, TheCurveAloneMissesWhereStandingAtTheEndHits) {
  const auto missShare = [](float speed, float step, bool standAtEnd) {
    int misses = 0;
    int shots = 0;
    for (float distance = 0.5f; distance <= 4.0f; distance += 0.01f, ++shots) {
      const Vec3 start{0, 0, 0};
      const Vec3 aim{distance, 0, 0};
      const float trajectoryHeight = std::min(1.0f, distance / 2);
      const float timeToTarget = distance / speed;
      bool hit = false;
      for (float time = step; time < 3 * timeToTarget && !hit; time += step) {
        const float u = ProjectileController::ArcProgress(time, timeToTarget, speed);
        const Vec3 p = standAtEnd ? ProjectileController::ArcPosition(start, aim, trajectoryHeight, u)
                                  : ProjectileController::ArcPoint(start, aim, trajectoryHeight, u);
        hit = Vec3::Distance(p, aim) < ProjectileController::kArrivalDistance;
      }
      misses += !hit;
    }
    return static_cast<double>(misses) / shots;
  };
  const double slowMiss = missShare(5, 1.0f / 30, false);
  const double fastMiss = missShare(20, 1.0f / 60, false);
  RecordProperty("curve_miss_share_speed5_30fps", std::to_string(slowMiss));
  RecordProperty("curve_miss_share_speed20_60fps", std::to_string(fastMiss));
  EXPECT_GT(slowMiss, 0.0);
  EXPECT_GT(fastMiss, slowMiss);
  EXPECT_EQ(missShare(5, 1.0f / 30, true), 0.0);
  EXPECT_EQ(missShare(20, 1.0f / 60, true), 0.0);
}

TEST_F(ProjectileTest, ArcProgressOfFlightsWithoutAUsableDuration) {
  struct Case {
    float timeToTarget;
    float speed;
    float u;
  };
  const Case cases[] = {
      {2, 5, 0.25f},      // the ordinary case
      {0, 5, 1},          // a target at the launch point
      {kNaN, 5, 1},       //
      {kInfinity, 5, 1},  //
      {kInfinity, 0, 0},  // a shot without speed stays where it is
      {2, kNaN, 0},       //
      {2, -3, 0},         //
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProjectileController::ArcProgress(0.5f, c.timeToTarget, c.speed), c.u)
        << c.timeToTarget << " " << c.speed;
  }
}

TEST_F(ProjectileTest, ATargetAtTheLaunchPointIsHitAtTheFirstStep) {
  for (bool parabolic : {false, true}) {
    WarriorsTowerController* tower = MakeTower({2, 2, 0});
    ProjectileController* shot = MakeShot({2, 2.05f, 0}, parabolic);
    shot->SetTarget(tower->transform(), 4, 7);
    EXPECT_EQ(Hits(tower, 7), 1) << parabolic;
    EXPECT_TRUE(shot->gameObject()->IsDestroyQueued()) << parabolic;
  }
}

TEST_F(ProjectileTest, AShotWithoutSpeedStaysAtItsStart) {
  for (bool parabolic : {false, true}) {
    WarriorsTowerController* tower = MakeTower({4, 0, 0});
    ProjectileController* shot = MakeShot({0, 1, 0}, parabolic);
    EXPECT_EQ(shot->SetTarget(tower->transform(), 0, 7), kInfinity);
    const Ref<GameObject> shotObject = shot->gameObject();
    StepFrames(120);
    ASSERT_TRUE(shotObject) << parabolic;
    EXPECT_EQ(shot->transform()->position(), (Vec3{0, 1, 0})) << parabolic;
    EXPECT_EQ(Hits(tower, 7), 0) << parabolic;
  }
}

TEST_F(ProjectileTest, WhenTheTargetGoesTheShotEndsWhereItStood) {
  struct Case {
    bool parabolic;
    Vec3 size;
    Vec3 end;  // the target stood at (6, 0): an arc ends half the aim height above that
  };
  const Case cases[] = {
      {false, {0, 0, 0}, {6, 0, 0}},
      {false, {1, 2, 0}, {6, 0, 0}},
      {true, {0, 0, 0}, {6, 0, 0}},
      {true, {1, 2, 0}, {6, 1, 0}},
  };
  for (const Case& c : cases) {
    WarriorController* warrior = MakeWarrior({6, 0, 0}, c.size);
    ProjectileController* shot = MakeShot({0, 0, 0}, c.parabolic);
    shot->SetTarget(warrior->transform(), 3, 9);
    StepFrames(20);
    warrior->transform()->SetPosition({6, 4, 0});  // walks off, then dies
    StepFrames(10);
    scene().Destroy(warrior->gameObject());
    Ref<GameObject> shotObject = shot->gameObject();
    ASSERT_TRUE(StepUntil([&] { return Gone(shotObject); }, 600)) << c.parabolic;
    EXPECT_LT(Vec3::Distance(paths.back().back(), c.end), ProjectileController::kArrivalDistance)
        << c.parabolic;
    // Not where it went: the shot kept to where the target stood when it was fired.
    EXPECT_GT(Vec3::Distance(paths.back().back(), {6, 4, 0}), 2.0f);
  }
}

TEST_F(ProjectileTest, AShotGivenNoTargetIsRemoved) {
  for (bool parabolic : {false, true}) {
    ProjectileController* shot = MakeShot({0, 0, 0}, parabolic);
    shot->SetTarget(nullptr, 5, 1);
    EXPECT_TRUE(shot->gameObject()->IsDestroyQueued());
  }
}

TEST_F(ProjectileTest, ATargetWithoutUnitOrTowerReceivesNothing) {
  GameObject* marker = Create("FakeEnemy");
  marker->transform()->SetPosition({1, 0, 0});
  ProjectileController* shot = MakeShot({0, 0, 0}, false);
  shot->SetTarget(marker->transform(), 10, 5);
  Ref<GameObject> shotObject = shot->gameObject();
  EXPECT_TRUE(StepUntil([&] { return Gone(shotObject); }, 60));
  EXPECT_TRUE(flow.calls.empty());
}

}  // namespace
