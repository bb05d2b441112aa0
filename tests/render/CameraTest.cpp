/*
 * Checks an orthographic camera's conversions between world and screen points, and which camera
 * Camera::main picks. The conversions depend on the global Screen size as well as on the camera,
 * so the fixture sets a portrait size and its destructor restores the default for the tests that
 * run later.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

class CameraTest : public testing_support::SceneFixture {
 protected:
  CameraTest() { Screen::SetSize(540, 960); }
  ~CameraTest() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  Camera* AddCamera(const char* name, Vec3 position = {}) {
    GameObject* object = Create(name);
    object->transform()->SetPosition(position);
    return object->AddComponent<Camera>();
  }
};

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(CameraTest, DefaultViewShowsPortraitAtHundredPixelsPerUnit) {
  Camera* camera = AddCamera("Camera", {1, 2, -10});
  EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 100);
  // The view is the screen size over the scale: 540/100 by 960/100 units.
  const Rect view = camera->ViewRect();
  EXPECT_NEAR(view.width, 5.4f, 1e-4f);
  EXPECT_NEAR(view.height, 9.6f, 1e-4f);

  struct Case {
    Vec3 world;
    Vec3 screen;
  };
  const Case cases[] = {
      {{1, 2, 0}, {270, 480, 10}},            // centre; z is the distance from the camera
      {{1 - 2.7f, 2 - 4.8f, 0}, {0, 0, 10}},  // lower-left corner: screen y grows upwards
      {{1 + 2.7f, 2 + 4.8f, 0}, {540, 960, 10}},
      {{1 - 2.7f, 2 + 4.8f, 5}, {0, 960, 15}},
  };
  for (const Case& c : cases) {
    ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
    ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
  }
}

TEST_F(CameraTest, ConversionsFollowSizeAndScreenAndRoundTrip) {
  Camera* camera = AddCamera("Camera", {-3, 0.5f, 0});
  camera->orthographicSize = 2;
  Screen::SetSize(1000, 400);  // a wide window shows more to the sides, never more height
  // orthographicSize is half the visible height, so 400 pixels show 4 units. The width follows as
  // 1000/100 = 10 units, 5 to each side, which puts the upper-right corner at (2, 2.5).
  EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 100);
  ExpectNear(camera->WorldToScreenPoint({-3 + 5, 0.5f + 2, 0}), {1000, 400, 0});
  // The last point has a negative depth, behind the camera, and must survive the round trip as
  // well.
  for (Vec3 screen : {Vec3{0, 0, 0}, Vec3{13.5f, 377, 2}, Vec3{999, 1, -1}}) {
    ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen)), screen);
  }
}

TEST_F(CameraTest, MainPrefersAnActiveTaggedCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = AddCamera("First");
  EXPECT_EQ(Camera::main(), first);
  Camera* tagged = AddCamera("Tagged");
  tagged->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), tagged);

  tagged->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), first);
  // An inactive object and a disabled component each rule a camera out, so none is left here.
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  tagged->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), tagged);

  // The first camera is still disabled, so the result must be null and not the destroyed camera.
  scene().DestroyImmediate(tagged->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, MainIgnoresCamerasOfOtherScenes) {
  Camera* mine = AddCamera("Mine");
  {
    // The inner block ends this scene before the last check, so main is read once more after the
    // tagged camera is gone.
    Scene other;
    other.CreateGameObject("Theirs")->AddComponent<Camera>()->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::MainIn(scene()), mine);
  }
  EXPECT_EQ(Camera::main(), mine);
}

}  // namespace
