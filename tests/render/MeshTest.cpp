/*
 * Checks the bounds and normals that a mesh computes from its vertex and triangle lists, and how a
 * scene file's flat number lists become such a mesh. Bounds and normals are not kept up to date by
 * editing the lists: after a change the matching Recalculate call has to run.
 */
#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneFile.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(MeshTest, BoundsEncloseEveryVertexAndAnEmptyMeshHasNone) {
  Mesh mesh;
  mesh.RecalculateBounds();
  ExpectNear(mesh.bounds().size(), {0, 0, 0});
  mesh.vertices = {{-1, 2, 0}, {3, -2, 0.5f}, {0, 0, -0.5f}};
  mesh.RecalculateBounds();
  // In x the vertices span -1 to 3: the centre is 1 and the extent, half the size, is 2.
  ExpectNear(mesh.bounds().center, {1, 0, 0});
  ExpectNear(mesh.bounds().extents, {2, 2, 0.5f});
}

// Normals follow the winding; a vertex on no (valid) triangle faces the camera.
TEST(MeshTest, NormalsFollowTheWindingAndSkipBrokenTriangles) {
  Mesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 0}};
  // Index 9 is past the four vertices, so the second triangle is skipped whole. Vertex 3 appears
  // in no other and gets the default normal.
  mesh.triangles = {0, 1, 2, 0, 3, 9};
  mesh.RecalculateNormals();
  ASSERT_EQ(mesh.normals().size(), 4u);
  for (int i = 0; i < 3; ++i) ExpectNear(mesh.normals()[i], {0, 0, 1});
  ExpectNear(mesh.normals()[3], {0, 0, -1});
  // The same corners in the opposite order turn the normal round.
  mesh.triangles = {0, 2, 1};
  mesh.RecalculateNormals();
  ExpectNear(mesh.normals()[0], {0, 0, -1});
}

class MeshFilterTest : public testing_support::SceneFixture {};

TEST_F(MeshFilterTest, AScenesFlatListsBecomeTheMeshAndBadIndicesBreakOnlyTheirTriangle) {
  // The scene file names its component by type, so the types must be registered before Build.
  engine::RegisterEngineComponents();
  const auto tops =
      SceneFile::Build(scene(), R"({"objects": [{"name": "Quad", "components": [{"type": "MeshFilter",
      "vertices": [0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0], "triangles": [0, 1, 2, 0, 2, 7.5, 0, 2, 3]}]}]})",
                       "Scenes/Test");
  ASSERT_EQ(tops.size(), 1u);
  const Mesh* mesh = tops[0]->GetComponent<MeshFilter>()->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->vertices.size(), 4u);
  ExpectNear(mesh->vertices[2], {2, 1, 0});
  // 7.5 is no index and becomes -1. Dropping it instead would shift the later numbers and break
  // the third triangle as well.
  EXPECT_EQ(mesh->triangles, (std::vector<int32_t>{0, 1, 2, 0, 2, -1, 0, 2, 3}));
  ExpectNear(mesh->bounds().center, {1, 0.5f, 0});
  ExpectNear(mesh->normals()[3], {0, 0, 1});
}

}  // namespace
