/*
 * Checks that objects are pinned to the left and right edges of the main camera's view, each
 * shifted by its own offset, with only x changed. One test sets the component up in code for
 * several screen shapes and camera positions; the other builds it from scene JSON and then resizes
 * the screen. The screen size, camera and object lists have to be in place before the first
 * stepped frame, because that is when the pinning happens.
 */
#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneFile.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/Components.h"
#include "game/presentation/ObjectHorizontalPositionerIn_2D.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;

namespace {

class ObjectHorizontalPositionerTest : public testing_support::SceneFixture {
 protected:
  engine::GameObject* AddCamera(float x, float orthographicSize) {
    engine::GameObject* object = Create("Main Camera");
    object->SetTag("MainCamera");
    object->transform()->SetPosition({x, 1, -10});
    object->AddComponent<engine::Camera>()->orthographicSize = orthographicSize;
    return object;
  }
  // Starts at x = 100, far from every edge used here, so an object that was not moved fails the
  // check. The uneven y and z values show that pinning leaves them alone.
  engine::GameObject* Pinned(const char* name) {
    engine::GameObject* object = Create(name);
    object->transform()->SetPosition({100, 2.5f, 0.75f});
    return object;
  }
};

// The edges follow the screen's aspect: with orthographic size 5 and a 9:16 portrait screen they lie at
// ±2.8125 around the camera; a wider screen moves the pinned objects further apart.
TEST_F(ObjectHorizontalPositionerTest, PinsToTheViewsEdgesAtEveryScreenSize) {
  struct Case {
    int width, height;
    float cameraX;
    float left, right;  // edges before the offsets
  };
  // An edge is cameraX ± orthographicSize * width / height. For 768x1024 that is 5 * 0.75 = 3.75;
  // for 1920x1080 it is 5 * 16 / 9 = 80 / 9; with the camera at 3 the portrait edges become 3 -
  // 2.8125 = 0.1875 and 3 + 2.8125 = 5.8125.
  const Case cases[] = {
      {540, 960, 0, -2.8125f, 2.8125f}, {1080, 1920, 0, -2.8125f, 2.8125f},
      {768, 1024, 0, -3.75f, 3.75f},    {1920, 1080, 0, -80.0f / 9, 80.0f / 9},
      {540, 960, 3, 0.1875f, 5.8125f},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.width << "x" << test.height << " camera at " << test.cameraX);
    engine::Screen::SetSize(test.width, test.height);
    engine::GameObject* camera = AddCamera(test.cameraX, 5);
    engine::GameObject* left = Pinned("Left");
    engine::GameObject* right = Pinned("Right");
    engine::GameObject* far = Pinned("Far");
    engine::GameObject* holder = Create("Positioner");
    auto* positioner = holder->AddComponent<ObjectHorizontalPositionerIn_2D>();
    positioner->leftObjects = {{left, 0.5f}};
    positioner->rightObjects = {{right, -0.25f}, {far, 1}};
    StepFrames(1);
    EXPECT_NEAR(left->transform()->position().x, test.left + 0.5f, 1e-5f);
    EXPECT_NEAR(right->transform()->position().x, test.right - 0.25f, 1e-5f);
    EXPECT_NEAR(far->transform()->position().x, test.right + 1, 1e-5f);
    EXPECT_FLOAT_EQ(right->transform()->position().y, 2.5f);
    EXPECT_FLOAT_EQ(right->transform()->position().z, 0.75f);
    // Destroyed at once, so the next case does not find two cameras tagged MainCamera.
    for (engine::GameObject* object : {camera, left, right, far, holder}) scene().DestroyImmediate(object);
  }
}

// Pinning happens once: later changes of the screen leave the objects where they are.
TEST_F(ObjectHorizontalPositionerTest, PinsOnceAtStartUpFromTheScene) {
  // Both registrations come before Build, which looks up the component types by the names in the
  // JSON.
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  engine::Screen::SetSize(540, 960);
  const auto tops = engine::SceneFile::Build(scene(), R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "Flag"},
      {"name": "Pins", "components": [{"type": "ObjectHorizontalPositionerIn_2D",
        "leftObjects": [{"objectInst": "/Flag", "offsetX": 0.3125}], "rightObjects": []}]}]})",
                                             "Scenes/Test");
  ASSERT_EQ(tops.size(), 3u);
  StepFrames(1);
  // The left edge at -2.8125 plus the offset 0.3125 gives -2.5. Pinning again at 960x540 would
  // give about -8.58, so the second check would notice it.
  EXPECT_FLOAT_EQ(tops[1]->transform()->position().x, -2.5f);
  engine::Screen::SetSize(960, 540);
  StepFrames(1);
  EXPECT_FLOAT_EQ(tops[1]->transform()->position().x, -2.5f);
}

}  // namespace
