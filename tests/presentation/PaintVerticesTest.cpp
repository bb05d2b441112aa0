/*
 * Exercises the mesh painting tool in both modes: while the game is playing it must refuse to work
 * and leave the mesh alone, and while editing it builds draggable handles, copies their movement
 * into a mesh of its own and draws dots on them. The mode is read as the component is added, so
 * the editing fixture switches playing off in its constructor, before a test calls MakePainter.
 * Later changes, such as a moved handle or a set flag, take effect when a frame is stepped.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "game/presentation/PaintVertices.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;

namespace {

// A mesh of three vertices on an object at x = 1 scaled by 2; the last two lie 0.04 world units apart, so
// they share one handle group.
class PaintVerticesTest : public testing_support::SceneFixture {
 protected:
  // The painter is added last because it does its set-up during AddComponent: the mesh and the
  // leftover Handle_7 must already be there for it to find.
  PaintVertices* MakePainter() {
    object = Create("Ground");
    object->transform()->SetPosition({1, 0, 0});
    object->transform()->SetLocalScale({2, 2, 1});
    Create("Handle_7", object);
    other = Create("Other", object);
    original = std::make_shared<engine::Mesh>();
    original->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 0.02f, 0}};
    original->triangles = {0, 1, 2};
    filter = object->AddComponent<engine::MeshFilter>();
    filter->SetMesh(original);
    return object->AddComponent<PaintVertices>();
  }
  engine::Transform* Child(const char* path) const { return object->transform()->Find(path); }

  engine::GameObject* object = nullptr;
  engine::GameObject* other = nullptr;
  engine::MeshFilter* filter = nullptr;
  std::shared_ptr<engine::Mesh> original;
};

TEST_F(PaintVerticesTest, InTheRunningGameItOnlySaysSoAndSwitchesOff) {
  PaintVertices* painter = MakePainter();
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "Awake True");
  EXPECT_EQ(log.Lines()[1].text, "DO NOT USE ME IN PLAY MODE!");
  EXPECT_FALSE(painter->enabled());
  EXPECT_FALSE(painter->ShowPoints);
  EXPECT_FALSE(painter->DestroyMe);
  StepFrames(2);
  // Compares pointers: in play mode the filter must still hold the very same mesh, not an equal
  // copy.
  EXPECT_EQ(filter->sharedMesh(), original.get());
  EXPECT_EQ(original->vertices[1], (Vec3{1, 0, 0}));
  EXPECT_NE(Child("Handle_7"), nullptr);
  EXPECT_EQ(object->transform()->childCount(), 2);
}

class PaintVerticesEditingTest : public PaintVerticesTest {
 protected:
  PaintVerticesEditingTest() { engine::Application::SetPlaying(false); }
};

TEST_F(PaintVerticesEditingTest, HandlesGroupVerticesThatShareASpotAndOldHandlesGo) {
  PaintVertices* painter = MakePainter();
  EXPECT_EQ(log.Lines().at(0).text, "Awake False");
  EXPECT_TRUE(painter->enabled());
  EXPECT_TRUE(painter->ShowPoints);
  EXPECT_FALSE(painter->DestroyMe);
  EXPECT_EQ(Child("Handle_7"), nullptr);
  EXPECT_NE(Child("Other"), nullptr);
  ASSERT_NE(Child("Handle_0"), nullptr);
  ASSERT_NE(Child("Handle_1"), nullptr);
  // Vertices 1 and 2 form the second group. Its top handle sits on vertex 1 and has one child for
  // vertex 2, at world y 0.02 * 2 = 0.04; vertex 0 has Handle_0 to itself, at the object's own
  // position.
  EXPECT_EQ(Child("Handle_1")->childCount(), 1);
  EXPECT_EQ(Child("Handle_1/Handle_1")->position().y, 0.04f);
  EXPECT_EQ(Child("Handle_0")->position(), (Vec3{1, 0, 0}));
  // The filter edits a copy of its own; whoever shared the mesh keeps it as it was.
  EXPECT_NE(filter->sharedMesh(), original.get());
}

TEST_F(PaintVerticesEditingTest, MovingAGroupMovesItsVerticesAndFinishingKeepsTheEdit) {
  PaintVertices* painter = MakePainter();
  // The handle starts at world (3, 0, 0), so this lifts the group by 1. Back in mesh space that is
  // divided by the scale of 2: vertex 1 goes to y 0.5, and vertex 2, carried along as the child at
  // world 1.04, to 0.52. The bounds must follow as well.
  Child("Handle_1")->SetPosition({3, 1, 0});
  StepFrames(1);
  const engine::Mesh* edited = filter->sharedMesh();
  ASSERT_EQ(edited->vertices.size(), 3u);
  EXPECT_EQ(edited->vertices[0], (Vec3{0, 0, 0}));
  EXPECT_NEAR(edited->vertices[1].y, 0.5f, 1e-6f);
  EXPECT_NEAR(edited->vertices[2].y, 0.52f, 1e-6f);
  EXPECT_NEAR(edited->bounds().max().y, 0.52f, 1e-6f);
  EXPECT_EQ(original->vertices[1], (Vec3{1, 0, 0}));

  // The flag is acted on in the next frame: the painter and its handles go, while the filter keeps
  // the edited mesh.
  painter->DestroyMe = true;
  StepFrames(1);
  EXPECT_EQ(object->GetComponent<PaintVertices>(), nullptr);
  EXPECT_EQ(object->transform()->childCount(), 1);  // only "Other" is left
  EXPECT_NEAR(filter->sharedMesh()->vertices[2].y, 0.52f, 1e-6f);
}

// Drawn offscreen with a camera of 100 pixels per unit: a red dot of 3 pixels' radius marks each group, and
// none is drawn once ShowPoints is cleared or the painter is gone.
TEST_F(PaintVerticesEditingTest, ShowPointsMarksEveryGroupInTheEditingView) {
  // Screen and backend have the same size, so the coordinates from WorldToScreenPoint can be used
  // directly to read pixels.
  engine::Screen::SetSize(400, 400);
  auto backend = engine::OffscreenBackend::Create(400, 400);
  scene().GetSystem<engine::RenderSystem>().SetBackend(backend.get());
  engine::GameObject* cameraObject = Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition({2, 0, -10});
  cameraObject->AddComponent<engine::Camera>()->orthographicSize = 2;  // 4 units over 400 pixels
  PaintVertices* painter = MakePainter();
  const auto redAt = [&](engine::Vec3 world) {
    const engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
    const auto pixel = backend->ReadPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    return pixel.r > 200 && pixel.g < 60 && pixel.b < 60;
  };
  StepFrames(1);
  // The two groups stand at world x = 1 and x = 3, which is 100 pixels to either side of the
  // camera's centre at x = 2. The third point lies between them and 50 pixels off their line, well
  // clear of both dots.
  EXPECT_TRUE(redAt({1, 0, 0}));
  EXPECT_TRUE(redAt({3, 0, 0}));
  EXPECT_FALSE(redAt({2, 0.5f, 0}));
  painter->ShowPoints = false;
  StepFrames(1);
  EXPECT_FALSE(redAt({1, 0, 0}));
  // Switched on again, so that missing dots can only mean that the painter itself is gone.
  painter->ShowPoints = true;
  painter->DestroyMe = true;
  StepFrames(2);
  EXPECT_FALSE(redAt({1, 0, 0}));
  // The backend belongs to this test and is destroyed when it returns, so the render system must
  // let go of it first.
  scene().GetSystem<engine::RenderSystem>().SetBackend(nullptr);
}

TEST_F(PaintVerticesEditingTest, WithoutAMeshFilterItWarnsAndBuildsNothing) {
  object = Create("Bare");
  object->AddComponent<PaintVertices>();
  StepFrames(1);
  EXPECT_TRUE(log.Contains("has no mesh to edit", engine::LogLevel::Warning));
  EXPECT_EQ(object->transform()->childCount(), 0);
}

}  // namespace
