// Agents walking on a mesh built from rectangles, through the real frame loop at a fixed step.
#include <gtest/gtest.h>

#include <DetourCrowd.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// An L: a corridor along x from (0,0) to (10,2) and one up y from (8,0) to (10,10). Walking from the
// corridor's west end to the top of the upright must turn the corner at about (8..10, 2).
const std::vector<float> kLShape = {0, 0, 10, 2, 8, 0, 2, 10};

// Shared helpers for the tests below. Rectangles are given as x, y, width, height, four floats
// each, so 8, 0, 2, 10 in kLShape covers (8,0) to (10,10).
class NavFixture : public testing_support::SceneFixture {
 protected:
  // Only sets the rectangles. The mesh exists after BuildNavMesh, or once the navigation step has
  // built it.
  NavMeshSurface* MakeSurface(std::vector<float> rects = kLShape) {
    auto* surface = Create("Ground")->AddComponent<NavMeshSurface>();
    surface->walkableRects = std::move(rects);
    return surface;
  }
  // The position is set before the component is added, so the agent starts out from there and not
  // from the origin. Turning is switched off, so only the test about rotation has to think of it.
  NavMeshAgent* MakeAgent(Vec3 at, float radius = 0.5f) {
    GameObject* unit = Create("Unit");
    unit->transform()->SetPosition(at);
    auto* agent = unit->AddComponent<NavMeshAgent>();
    agent->radius = radius;
    agent->updateRotation = false;
    return agent;
  }
  static Vec2 Where(const NavMeshAgent* agent) { return agent->transform()->position().xy(); }
};

TEST_F(NavFixture, AgentTurnsTheCornerAndArrivesWithinATenth) {
  NavMeshSurface* surface = MakeSurface();
  ASSERT_TRUE(surface->BuildNavMesh());
  // Starts at z = 5 while the goal has z = 0, so the last check can tell whether walking changed
  // the height.
  NavMeshAgent* agent = MakeAgent({1, 1, 5});
  const Vec3 goal{9, 9, 0};
  ASSERT_TRUE(agent->SetDestination(goal));

  bool leftTheMesh = false;
  bool passedTheCorner = false;
  // The condition runs on each stepped frame, so the flags collect the whole walk and not just its
  // end. The straight line from (1,1) to (9,9) passes (5,5), outside the L, so a path that ignored
  // the mesh would set leftTheMesh.
  const bool arrived = StepUntil(
      [&] {
        const Vec2 at = Where(agent);
        // Inside the L (with a little slack for the agent's own rounding), never cutting across the void.
        const bool inCorridor = at.y <= 2.01f && at.x >= -0.01f && at.x <= 10.01f;
        const bool inUpright = at.x >= 7.99f && at.x <= 10.01f && at.y >= -0.01f && at.y <= 10.01f;
        leftTheMesh |= !(inCorridor || inUpright);
        // Above y = 2.5 the corridor, which ends at y = 2, is behind the agent, so it must be in
        // the upright.
        passedTheCorner |= at.x >= 7.99f && at.y > 2.5f;
        // Being near is not enough: the agent must also have nearly stopped, so one that is still
        // rushing through the goal does not count as arrived.
        return Vec2::Distance(at, goal.xy()) < 0.1f && agent->velocity().Magnitude() < 0.05f;
      },
      60 * 20);
  EXPECT_TRUE(arrived) << "ended at " << Where(agent).x << ", " << Where(agent).y;
  EXPECT_FALSE(leftTheMesh);
  EXPECT_TRUE(passedTheCorner);
  EXPECT_LT(agent->remainingDistance(), 0.1f);
  EXPECT_FLOAT_EQ(agent->transform()->position().z, 5) << "the crowd moves x and y only";
}

TEST_F(NavFixture, RectanglesThatOnlyTouchStillConnect) {
  // Two squares sharing the edge x = 4, cut at different heights so the shared edge is split.
  NavMeshSurface* surface = MakeSurface({0, 0, 4, 4, 4, 1, 4, 2});
  // The second rectangle runs from (4,1) to (8,3), so the way through is only the stretch from y =
  // 1 to 3 of the first one's edge, which runs from 0 to 4.
  ASSERT_TRUE(surface->BuildNavMesh());
  NavMeshAgent* agent = MakeAgent({1, 3});
  ASSERT_TRUE(agent->SetDestination({7, 2}));
  EXPECT_TRUE(StepUntil([&] { return Vec2::Distance(Where(agent), {7, 2}) < 0.1f; }, 60 * 10));
}

TEST_F(NavFixture, AgentsSentToOnePointEndApart) {
  NavMeshSurface* surface = MakeSurface({0, 0, 12, 12});
  ASSERT_TRUE(surface->BuildNavMesh());
  std::vector<NavMeshAgent*> agents;
  // The agents start in a row from x = 1 to 8.5, 1.5 apart, which leaves a gap between circles of
  // radius 0.4.
  for (int i = 0; i < 6; ++i) agents.push_back(MakeAgent({1.0f + 1.5f * i, 1}, 0.4f));
  for (NavMeshAgent* agent : agents) ASSERT_TRUE(agent->SetDestination({6, 8}));
  StepFrames(60 * 10);

  for (size_t a = 0; a < agents.size(); ++a) {
    EXPECT_LT(agents[a]->velocity().Magnitude(), 0.05f) << "agent " << a << " still moving";
    // Two radii of 0.4 make 0.8, the distance at which two agents just touch; 0.05 is allowed for
    // slight overlap. Starting b at a + 1 checks each pair once.
    for (size_t b = a + 1; b < agents.size(); ++b)
      EXPECT_GE(Vec2::Distance(Where(agents[a]), Where(agents[b])), 0.8f - 0.05f) << a << " and " << b;
  }
  EXPECT_LT(Vec2::Distance(Where(agents.front()), {6, 8}), 2.0f) << "they gathered at the goal";
}

TEST_F(NavFixture, MovingTheTransformWarpsTheAgent) {
  MakeSurface()->BuildNavMesh();
  NavMeshAgent* agent = MakeAgent({1, 1});
  ASSERT_TRUE(agent->SetDestination({9, 9}));
  StepFrames(30);

  // The agent is under way when its transform is changed from outside. It must take over the new
  // place instead of writing its old position back on the next step.
  agent->transform()->SetPosition({9, 1, 0});  // a spawn placement by game code
  StepFrames(1);
  EXPECT_LT(Vec2::Distance(Where(agent), {9, 1}), 0.1f) << "the agent walks on from where it was put";
  EXPECT_EQ(agent->destination().xy(), Vec2(9, 9)) << "the warp keeps the destination";
  EXPECT_TRUE(StepUntil([&] { return Vec2::Distance(Where(agent), {9, 9}) < 0.1f; }, 60 * 10));
}

TEST_F(NavFixture, WarpOffTheMeshLandsOnItsNearestPoint) {
  MakeSurface()->BuildNavMesh();
  NavMeshAgent* agent = MakeAgent({1, 1});
  ASSERT_TRUE(agent->Warp({4, 6}));  // the empty inside of the L
  // Read without stepping a frame, so Warp has to move the transform itself.
  EXPECT_NEAR(Where(agent).x, 4, 1e-3);
  EXPECT_NEAR(Where(agent).y, 2, 1e-3);
}

TEST_F(NavFixture, DestinationOffTheMeshIsClampedToItsNearestPoint) {
  MakeSurface()->BuildNavMesh();
  NavMeshAgent* agent = MakeAgent({1, 1});
  ASSERT_TRUE(agent->SetDestination({15, 5, 3}));
  // The nearest point to (15,5) is (10,5), on the right side of the upright. Only x and y are
  // clamped; the requested z of 3 comes back unchanged.
  EXPECT_NEAR(agent->destination().x, 10, 1e-3);
  EXPECT_NEAR(agent->destination().y, 5, 1e-3);
  EXPECT_EQ(agent->destination().z, 3);
  EXPECT_TRUE(StepUntil(
      [&] {
        // With a radius of 0.5 the agent's centre stops about that far from the border, near x =
        // 9.5, so the usual tolerance of 0.1 could not be met here.
        return Vec2::Distance(Where(agent), {10, 5}) < 0.6f;
      },
      60 * 10))
      << "it walks to the edge (its radius keeps it off the border)";
}

TEST_F(NavFixture, DisabledAgentStaysOutOfTheCrowdAndRejoinsWhereItsTransformIs) {
  MakeSurface({0, 0, 12, 2})->BuildNavMesh();
  NavMeshAgent* agent = MakeAgent({1, 1});
  // Stands in the middle of the only corridor, which is 2 wide, right on the line from (1,1) to
  // (11,1).
  NavMeshAgent* blocker = MakeAgent({6, 1});
  ASSERT_TRUE(agent->SetDestination({11, 1}));

  blocker->SetEnabled(false);
  EXPECT_FALSE(blocker->isOnNavMesh());
  StepFrames(60 * 5);
  EXPECT_LT(Vec2::Distance(Where(agent), {11, 1}), 0.1f) << "a disabled agent blocks nobody";
  EXPECT_EQ(Where(blocker), Vec2(6, 1)) << "nor is it moved";

  agent->SetEnabled(false);
  // Moved while disabled, so there is no place in the crowd to update. On enabling, the agent must
  // join at (2,1) and not at the spot near (11,1) where it left.
  agent->transform()->SetPosition({2, 1});
  StepFrames(10);
  EXPECT_EQ(Where(agent), Vec2(2, 1));
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_LT(Vec2::Distance(Where(agent), {2, 1}), 1e-3f);
  EXPECT_TRUE(StepUntil(
      [&] {
        return Vec2::Distance(Where(agent), {11, 1}) < 0.1f;
      },
      60 * 10))
      << "the destination survives the pause";
}

TEST_F(NavFixture, AgentsMadeBeforeTheSurfaceJoinItOnceItExists) {
  NavMeshAgent* agent = MakeAgent({1, 1});
  // The call returns false because nothing can be planned yet, but the destination is remembered:
  // no second call follows, and the agent still walks there once the surface exists.
  EXPECT_FALSE(agent->SetDestination({9, 9})) << "no mesh yet: kept, not planned";
  StepFrames(5);
  EXPECT_FALSE(agent->isOnNavMesh());

  MakeSurface();  // built by the navigation step, not by hand
  EXPECT_TRUE(StepUntil([&] { return Vec2::Distance(Where(agent), {9, 9}) < 0.1f; }, 60 * 10));
}

TEST_F(NavFixture, RebuildingTheSurfaceKeepsAgentsWalking) {
  NavMeshSurface* surface = MakeSurface({0, 0, 6, 2});
  surface->BuildNavMesh();
  NavMeshAgent* agent = MakeAgent({1, 1});
  // Lets the agent settle on the first mesh, so the rebuild has to carry over an agent that is
  // already in use.
  StepFrames(2);
  surface->walkableRects = {0, 0, 12, 2};
  ASSERT_TRUE(surface->BuildNavMesh());
  // x = 11 lies beyond the first mesh, which ended at 6, so the agent can only get there on the
  // new one.
  ASSERT_TRUE(agent->SetDestination({11, 1}));
  EXPECT_TRUE(StepUntil([&] { return Vec2::Distance(Where(agent), {11, 1}) < 0.1f; }, 60 * 10));
}

TEST_F(NavFixture, TheSamePointSentAgainAfterARebuildIsClampedToTheNewMesh) {
  NavMeshSurface* surface = MakeSurface({0, 0, 6, 2});
  surface->BuildNavMesh();
  NavMeshAgent* agent = MakeAgent({1, 1});
  StepFrames(1);
  ASSERT_TRUE(agent->SetDestination({11, 1}));
  EXPECT_NEAR(agent->destination().x, 6, 1e-3);
  // Sending the same point twice must give the same clamped answer, 6. After the rebuild the mesh
  // reaches 12, so the identical request has to be worked out afresh and keeps its 11.
  ASSERT_TRUE(agent->SetDestination({11, 1}));
  EXPECT_NEAR(agent->destination().x, 6, 1e-3);
  surface->walkableRects = {0, 0, 12, 2};
  ASSERT_TRUE(surface->BuildNavMesh());
  ASSERT_TRUE(agent->SetDestination({11, 1}));
  EXPECT_NEAR(agent->destination().x, 11, 1e-3) << "the old mesh's answer is not reused";
}

TEST_F(NavFixture, StoppedAgentHoldsAndStoppingDistanceEndsShort) {
  MakeSurface({0, 0, 20, 2})->BuildNavMesh();
  NavMeshAgent* held = MakeAgent({1, 1});
  held->isStopped = true;
  // The two keep clear of each other: this agent covers y from 1.8 to 2.0, the held one from 0.5
  // to 1.5.
  NavMeshAgent* shortStop = MakeAgent({1, 1.9f}, 0.1f);
  shortStop->stoppingDistance = 3;
  ASSERT_TRUE(held->SetDestination({19, 1}));
  ASSERT_TRUE(shortStop->SetDestination({19, 1.9f}));
  StepFrames(60 * 8);

  EXPECT_LT(Where(held).x, 2);
  // A stopping distance of 3 puts it at about x = 16. The range allows some braking distance past
  // that point, but not walking on to the goal.
  const float remaining = shortStop->remainingDistance();
  EXPECT_LE(remaining, 3.2f);
  EXPECT_GE(remaining, 2.0f) << "it braked near the stopping distance instead of walking on";

  // Clearing the flag is enough to go on; the destination set while it was held is still in force.
  held->isStopped = false;
  EXPECT_TRUE(StepUntil(
      [&] {
        return Vec2::Distance(Where(held), {19, 1}) < 0.1f;
      },
      60 * 10))
      << "released, it walks on past the resting agent to its goal";
}

TEST_F(NavFixture, UpdateRotationFacesTheWalkingDirection) {
  MakeSurface({0, 0, 2, 12})->BuildNavMesh();
  NavMeshAgent* turning = MakeAgent({1, 1});
  // MakeAgent switches turning off, so it is switched on again here.
  turning->updateRotation = true;
  ASSERT_TRUE(turning->SetDestination({1, 11}));
  StepFrames(30);
  EXPECT_NEAR(turning->transform()->eulerAngles().z, 90, 5) << "walking up +y faces 90 degrees";
}

TEST_F(NavFixture, SurfaceWithoutUsableRectanglesBuildsNothing) {
  struct Case {
    const char* what;
    std::vector<float> rects;
  };
  // NaN needs its own row because every ordering comparison with it is false, so a test for "width
  // <= 0" alone would let it pass.
  const std::vector<Case> cases = {
      {"none", {}},
      {"zero width", {0, 0, 0, 4}},
      {"negative height", {0, 0, 4, -1}},
      {"not a number", {0, 0, std::nanf(""), 4}},
  };
  for (const Case& c : cases) {
    NavMeshSurface* surface = MakeSurface(c.rects);
    EXPECT_FALSE(surface->BuildNavMesh()) << c.what;
    EXPECT_FALSE(surface->isBuilt()) << c.what;
    // Takes the surface out of play, so the next row is judged without it.
    surface->gameObject()->SetActive(false);
  }
  EXPECT_TRUE(log.Contains("no walkable rectangle"));
}

TEST_F(NavFixture, FullCrowdGrowsAndTheAgentsPastItsSizeWalkToo) {
  NavMeshSurface* surface = MakeSurface({0, 0, 10, 10});
  // Set before the build, because the crowd is made with this size.
  surface->maxAgents = 2;
  ASSERT_TRUE(surface->BuildNavMesh());
  std::vector<NavMeshAgent*> agents = {MakeAgent({1, 1}), MakeAgent({1, 3}), MakeAgent({1, 5})};
  // Each agent goes straight across at its own height. The lanes are 2 apart and the radius is
  // 0.5, so nobody has to give way.
  for (NavMeshAgent* agent : agents) agent->SetDestination({9, agent->transform()->position().y});
  StepFrames(30);
  agents.push_back(MakeAgent({1, 7}));  // joins the grown crowd, which still has room
  agents.back()->SetDestination({9, 7});

  // Detour's getAgentCount gives the number of slots in the crowd, not of agents walking. The
  // third agent made it grow from 2 to 4, and the fourth took the last slot without a second
  // warning.
  EXPECT_EQ(surface->crowd()->getAgentCount(), 4);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "one growth, one warning";
  EXPECT_TRUE(log.Contains("full at 2 agents and grows to 4"));
  // The agents walk at the same time, so frames stepped while waiting for one also bring the
  // others forward.
  for (NavMeshAgent* agent : agents) {
    EXPECT_TRUE(agent->isOnNavMesh());
    const float y = agent->transform()->position().y;
    EXPECT_TRUE(StepUntil(
        [&] {
          return Vec2::Distance(Where(agent), {9, y}) < 0.1f;
        },
        60 * 10))
        << "the agent from y = " << y << " walks on to its destination";
  }
}

}  // namespace
