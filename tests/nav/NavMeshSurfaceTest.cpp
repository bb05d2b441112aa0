// The surface's mesh, crowd and nearest-point search: what a scene sets, how few polygons the rectangles
// become, and the near-first search agreeing with a search of the whole mesh.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

const std::vector<float> kLShape = {0, 0, 10, 2, 8, 0, 2, 10};

// 21 x 21 unit squares with gaps between them: 441 polygons that no merging can join.
std::vector<float> SquaresApart() {
  std::vector<float> rects;
  for (int j = 0; j < 21; ++j)
    for (int i = 0; i < 21; ++i) rects.insert(rects.end(), {i * 1.5f, j * 1.5f, 1, 1});
  return rects;
}

class SurfaceFixture : public testing_support::SceneFixture {
 protected:
  NavMeshSurface* MakeSurface(std::vector<float> rects) {
    auto* surface = Create("Ground")->AddComponent<NavMeshSurface>();
    surface->walkableRects = std::move(rects);
    return surface;
  }
};

TEST_F(SurfaceFixture, EachQualityConfiguresDetourSamplingPresetsAndAgentsUseTheChosenOne) {
  struct Preset {
    unsigned char divisions, rings, depth;
  };
  const Preset presets[kAvoidanceQualityCount] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int quality = 0; quality < kAvoidanceQualityCount; ++quality) {
    NavMeshSurface* surface = MakeSurface({0, 0, 10, 10});
    surface->avoidanceQuality = static_cast<AvoidanceQuality>(quality);
    ASSERT_TRUE(surface->BuildNavMesh());
    for (int preset = 0; preset < kAvoidanceQualityCount; ++preset) {
      const dtObstacleAvoidanceParams* params = surface->crowd()->getObstacleAvoidanceParams(preset);
      EXPECT_EQ(params->adaptiveDivs, presets[preset].divisions) << "preset " << preset;
      EXPECT_EQ(params->adaptiveRings, presets[preset].rings) << "preset " << preset;
      EXPECT_EQ(params->adaptiveDepth, presets[preset].depth) << "preset " << preset;
    }
    GameObject* unit = Create("Unit");
    unit->transform()->SetPosition({5, 5});
    auto* agent = unit->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->isOnNavMesh());
    // The agent holds the first crowd place of this surface.
    EXPECT_EQ(surface->crowd()->getAgent(0)->params.obstacleAvoidanceType, quality);
    unit->SetActive(false);
    surface->gameObject()->SetActive(false);
  }
}

TEST_F(SurfaceFixture, SceneSetsTheCrowdSizeAndQualityAndAnOddQualityFallsBackToHigh) {
  engine::RegisterEngineComponents();
  const auto original = Template::Parse(
      R"({"name": "Ground", "components": [{"type": "NavMeshSurface", "walkableRects": [0, 0, 8, 8],
          "maxAgents": 300, "avoidanceQuality": 1}]})",
      "Scenes/Test", [](std::string_view) { return std::nullopt; });
  ASSERT_TRUE(original);
  auto* fromScene = Instantiate(*original)->GetComponent<NavMeshSurface>();
  ASSERT_TRUE(fromScene->BuildNavMesh());
  EXPECT_EQ(fromScene->crowd()->getAgentCount(), 300);
  EXPECT_EQ(fromScene->BuiltAvoidanceQuality(), AvoidanceQuality::Medium);
  fromScene->gameObject()->SetActive(false);

  NavMeshSurface* byDefault = MakeSurface({0, 0, 8, 8});
  ASSERT_TRUE(byDefault->BuildNavMesh());
  EXPECT_GE(byDefault->crowd()->getAgentCount(), 4000) << "room for 2,000 units a side";
  byDefault->avoidanceQuality = static_cast<AvoidanceQuality>(7);
  ASSERT_TRUE(byDefault->BuildNavMesh());
  EXPECT_EQ(byDefault->BuiltAvoidanceQuality(), AvoidanceQuality::High);
  EXPECT_TRUE(log.Contains("avoidanceQuality 7 is not 0 (low) to 3 (high)"));
}

TEST_F(SurfaceFixture, RectanglesBecomeAsFewPolygonsAsTheirJoinsAllow) {
  struct Case {
    const char* layout;
    std::vector<float> rects;
    int polygons;
  };
  std::vector<float> touchingSquares;
  for (int j = 0; j < 21; ++j)
    for (int i = 0; i < 21; ++i) touchingSquares.insert(touchingSquares.end(), {float(i), float(j), 1, 1});
  const std::vector<Case> cases = {
      {"one rectangle", {0, 0, 6, 4}, 1},
      {"a rectangle inside another", {0, 0, 10, 10, 2, 3, 3, 4}, 1},
      {"441 touching squares", touchingSquares, 1},
      {"an L", kLShape, 2},
      {"a field with a side lane (two corners on the field's side)", {0, 0, 60, 40, 60, 10, 20, 20}, 2},
      {"squares apart", SquaresApart(), 441},
      // Three posts put six corners on the strip's top side and a polygon holds two besides its own four:
      // the strip is cut at two posts into three pieces, beside the three posts.
      {"a strip with three posts", {0, 0, 10, 1, 1, 1, 1, 1, 4, 1, 1, 1, 7, 1, 1, 1}, 6},
  };
  for (const Case& c : cases) {
    NavMeshSurface* surface = MakeSurface(c.rects);
    ASSERT_TRUE(surface->BuildNavMesh()) << c.layout;
    EXPECT_EQ(surface->polygonCount(), c.polygons) << c.layout;
    surface->gameObject()->SetActive(false);
  }
}

TEST_F(SurfaceFixture, AgentsCrossEveryJoinOfAMergedMesh) {
  // From the first post down the strip and up into the last: across a cut strip and T-shaped joins.
  MakeSurface({0, 0, 10, 1, 1, 1, 1, 1, 4, 1, 1, 1, 7, 1, 1, 1})->BuildNavMesh();
  GameObject* unit = Create("Unit");
  unit->transform()->SetPosition({1.5f, 1.8f});
  auto* agent = unit->AddComponent<NavMeshAgent>();
  agent->radius = 0.2f;
  ASSERT_TRUE(agent->SetDestination({7.5f, 1.8f}));
  EXPECT_TRUE(StepUntil(
      [&] {
        return Vec2::Distance(unit->transform()->position().xy(), {7.5f, 1.8f}) < 0.1f;
      },
      60 * 10));
}

TEST_F(SurfaceFixture, NearestPointEqualsTheSearchOfTheWholeMesh) {
  struct Layout {
    const char* name;
    std::vector<float> rects;
  };
  const std::vector<Layout> layouts = {
      {"L", kLShape},
      {"squares apart", SquaresApart()},
      {"strip with posts", {0, 0, 10, 1, 1, 1, 1, 1, 4, 1, 1, 1, 7, 1, 1, 1}},
      // From (1.95, 1.95) the square's corner lies in the near box but farther than the strip outside it.
      {"square and far strip", {0, 0, 1, 1, 3, -5, 1, 10}}};
  // Inside polygons, on the joins between them and on corners; in the gaps between squares and just beside
  // the mesh; far off.
  const std::vector<Vec2> points = {{1, 1},         {9, 9},         {8, 1},     {8, 2},         {10, 2},
                                    {0, 0},         {4, 1},         {7.5f, 1},  {1.5f, 1.2f},   {3.0f, 3.0f},
                                    {1.75f, 0.5f},  {4, 2.3f},      {10.4f, 5}, {-0.6f, -0.6f}, {5, 2.99f},
                                    {5, 3.01f},     {1.95f, 1.95f}, {4, 6},     {-50, 20},      {200, -300},
                                    {31.2f, 15.7f}, {60, 60}};
  dtQueryFilter filter;
  for (const Layout& layout : layouts) {
    NavMeshSurface* surface = MakeSurface(layout.rects);
    ASSERT_TRUE(surface->BuildNavMesh()) << layout.name;
    for (const Vec2 point : points) {
      Vec2 onMesh;
      unsigned int polyRef = 0;
      ASSERT_TRUE(surface->ClosestPoint(point, onMesh, polyRef)) << layout.name;
      const float centre[3] = {point.x, 0, point.y};
      // Every layout lies within 100 of the origin; a box far larger would make Detour visit empty tiles.
      const float reach = std::max(std::abs(point.x), std::abs(point.y)) + 100;
      const float everywhere[3] = {reach, 1, reach};
      float nearest[3];
      dtPolyRef expectedRef = 0;
      ASSERT_TRUE(dtStatusSucceed(
          surface->query()->findNearestPoly(centre, everywhere, &filter, &expectedRef, nearest)));
      EXPECT_EQ(polyRef, expectedRef) << layout.name << " at " << point.x << ", " << point.y;
      EXPECT_EQ(onMesh, Vec2(nearest[0], nearest[2])) << layout.name << " at " << point.x << ", " << point.y;
    }
    surface->gameObject()->SetActive(false);
  }
}

TEST_F(SurfaceFixture, PointsFarOffFindTheirNearestCornerWithoutSearchingTheEmptyPlain) {
  // A box around such a point would have Detour walk some 10^10 empty tile places.
  NavMeshSurface* surface = MakeSurface(kLShape);
  ASSERT_TRUE(surface->BuildNavMesh());
  struct Case {
    Vec2 point, nearest;
  };
  for (const Case& c :
       {Case{{1e6f, -1e6f}, {10, 0}}, Case{{-1e6f, 5}, {0, 2}}, Case{{1e6f, 1e6f}, {10, 10}}}) {
    Vec2 onMesh;
    unsigned int polyRef = 0;
    ASSERT_TRUE(surface->ClosestPoint(c.point, onMesh, polyRef));
    EXPECT_NEAR(Vec2::Distance(onMesh, c.nearest), 0, 1e-3f) << c.point.x << ", " << c.point.y;
  }
}

}  // namespace
