// A walking unit's look: the art turns the way the navigation agent moves and hops while it walks, through
// the real frame loop with a real crowd.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/presentation/FaceMoveDirection.h"
#include "game/presentation/WalkBob.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// A unit as the battle templates build it: the agent on the root, the art two levels down.
class UnitWalkLookTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    auto* ground = Create("Ground")->AddComponent<NavMeshSurface>();
    // The strip reaches from x = -10 to 10, so the destinations used below, at -6, 4 and 6, lie on
    // it. It is built before the agent is added, so that the agent has a mesh to stand on.
    ground->walkableRects = {-10, -2, 20, 4};
    ASSERT_TRUE(ground->BuildNavMesh());
    unit = Create("Unit");
    // Mirroring writes the scale of one transform and the hop writes the position of another below
    // it, so the two effects do not overwrite each other.
    facingObject = Create("Facing", unit);
    bobObject = Create("Bob", facingObject);
    agent = unit->AddComponent<NavMeshAgent>();
    agent->radius = 0.4f;
    agent->speed = 2;
    facing = unit->AddComponent<FaceMoveDirection>();
    facing->facing = facingObject->transform();
    bob = unit->AddComponent<WalkBob>();
    bob->bob = bobObject->transform();
    StepFrames(1);
  }

  float FacingScaleX() const { return facingObject->transform()->localScale().x; }
  float BobY() const { return bobObject->transform()->localPosition().y; }

  GameObject* unit = nullptr;
  GameObject* facingObject = nullptr;
  GameObject* bobObject = nullptr;
  NavMeshAgent* agent = nullptr;
  FaceMoveDirection* facing = nullptr;
  WalkBob* bob = nullptr;
};

TEST_F(UnitWalkLookTest, TurnsTheWayItWalksAndKeepsItsFacingAtRest) {
  ASSERT_TRUE(agent->SetDestination({-6, 0, 0}));
  ASSERT_TRUE(StepUntil([&] { return FacingScaleX() < 0; }, 30)) << "walking left mirrors the art";
  EXPECT_FALSE(facing->IsFacingRight());
  // Six units at speed 2 take about three seconds, or 180 frames; the limit of 600 leaves room for
  // speeding up and braking.
  ASSERT_TRUE(StepUntil([&] { return agent->velocity().Magnitude() < 0.01f; }, 60 * 10));
  // More frames at rest, because a facing derived from a velocity near zero could still flip after
  // the unit has stopped.
  StepFrames(10);
  EXPECT_LT(FacingScaleX(), 0) << "standing still keeps the last facing";

  ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
  ASSERT_TRUE(StepUntil([&] { return FacingScaleX() > 0; }, 60));
  EXPECT_FLOAT_EQ(FacingScaleX(), 1) << "only the sign changes, never the size";
}

TEST_F(UnitWalkLookTest, ArtThatLooksLeftIsMirroredWhenWalkingRight) {
  // Art drawn looking left needs no mirroring to face left, so Face(false) gives scale 1 and
  // walking right gives -1, the reverse of the default.
  facing->facesRightAtRest = false;
  facing->Face(false);
  EXPECT_FLOAT_EQ(FacingScaleX(), 1);
  ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
  ASSERT_TRUE(StepUntil([&] { return facing->IsFacingRight(); }, 30));
  EXPECT_FLOAT_EQ(FacingScaleX(), -1);
}

TEST_F(UnitWalkLookTest, HopsWhileWalkingAndSettlesOnTheGroundWhenStopped) {
  ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
  // The lowest value starts above any hop expected here, so the first frame's sample replaces it.
  float highest = 0, lowest = 1;
  for (int frame = 0; frame < 60; ++frame) {
    StepFrames(1);
    highest = std::max(highest, BobY());
    lowest = std::min(lowest, BobY());
  }
  // The height is sampled once a frame and the peak may fall between two samples, hence 80% and
  // not the full height.
  EXPECT_GT(highest, bob->height * 0.8f) << "the hop reaches near its height";
  EXPECT_LE(highest, bob->height + 1e-5f);
  EXPECT_GE(lowest, -1e-5f) << "a hop never sinks below the ground";

  agent->isStopped = true;
  ASSERT_TRUE(StepUntil([&] { return agent->velocity().Magnitude() < bob->minSpeed; }, 120));
  // Dropping below minSpeed may happen in the middle of a hop; these frames let it come down
  // before the exact check for zero.
  StepFrames(20);
  EXPECT_FLOAT_EQ(BobY(), 0);
}

TEST_F(UnitWalkLookTest, HopAddsToWhatAnAnimatorDoesToTheSameTransform) {
  // An attack pose that moves the hopping transform too: neither may drift the other's rest.
  auto* animator = unit->AddComponent<Animator>();
  // The animator now moves the same transform as the hop. Each must add and take back only its own
  // offset: if one took the other's shifted position for its rest, part of 0.3 or of the hop would
  // remain at the end.
  animator->visual = bobObject->transform();
  AnimatorState lunge;
  lunge.name = "isAttacking";
  lunge.position = {0, 0.3f};
  lunge.duration = 0.1f;
  animator->AddState(lunge);
  ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
  animator->SetBool("isAttacking", true);
  StepFrames(45);
  animator->SetBool("isAttacking", false);
  agent->isStopped = true;
  StepFrames(120);
  // Adding and removing two offsets over many frames leaves rounding in the position, so it gets a
  // tolerance. The hop's own offset must be exactly zero.
  EXPECT_NEAR(BobY(), 0, 1e-4f);
  EXPECT_FLOAT_EQ(bob->AppliedOffset(), 0);
}

// The expected values follow height * sin(pi * phase): at phase 0.25 that is 0.1 * 0.7071, and at
// 0 and 1 the foot is on the ground, so successive steps join without a jump.
TEST(WalkBobHop, ArchesOncePerStep) {
  struct Case {
    float phase, expected;
  };
  for (const Case& c : {Case{0, 0}, Case{0.5f, 0.1f}, Case{0.25f, 0.0707107f}, Case{1, 0}}) {
    EXPECT_NEAR(WalkBob::HopAt(c.phase, 0.1f), c.expected, 1e-5f) << "phase " << c.phase;
  }
}

}  // namespace
