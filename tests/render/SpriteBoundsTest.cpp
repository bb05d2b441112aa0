/*
 * Checks the world-space box SpriteRenderer reports, first with a sprite and then with only its
 * size field. The sprite cases run through one parent and child pair, so each pass must set the
 * pivot, both scales and the rotation again. Expected values are a centre and half-sizes.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

class SpriteBoundsTest : public testing_support::SceneFixture {};

TEST_F(SpriteBoundsTest, BoundsComeFromSpriteSizePivotAndHierarchy) {
  auto texture = render_test::SolidTexture(200, 100);  // 2 × 1 units at 100 pixels per unit
  struct Case {
    const char* what;
    Vec2 pivot;
    Vec3 parentScale;
    Vec3 scale;
    float degrees;
    Vec3 center;
    Vec3 extents;
  };
  // The centre is the position plus the scaled offset from pivot to middle. With the pivot at the
  // lower left that offset is (1, 0.5), giving (4, 4.5); mirroring x turns it into (-1, 0.5),
  // giving (2, 4.5), while extents stay positive. A parent scale of 2 also doubles the local
  // position, from (3, 4) to (6, 8).
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {1, 1, 1}, {1, 1, 1}, 0, {3, 4, 0}, {1, 0.5f, 0}},
      {"scaled", {0.5f, 0.5f}, {1, 1, 1}, {2, 3, 1}, 0, {3, 4, 0}, {2, 1.5f, 0}},
      {"parent scale", {0.5f, 0.5f}, {2, 2, 1}, {1, 1, 1}, 0, {6, 8, 0}, {2, 1, 0}},
      {"pivot at lower-left", {0, 0}, {1, 1, 1}, {1, 1, 1}, 0, {4, 4.5f, 0}, {1, 0.5f, 0}},
      {"quarter turn", {0.5f, 0.5f}, {1, 1, 1}, {1, 1, 1}, 90, {3, 4, 0}, {0.5f, 1, 0}},
      {"mirrored", {0, 0}, {1, 1, 1}, {-1, 1, 1}, 0, {2, 4.5f, 0}, {1, 0.5f, 0}},
  };
  GameObject* parent = Create("Parent");
  auto* renderer = Create("Sprite", parent)->AddComponent<SpriteRenderer>();
  renderer->transform()->SetLocalPosition({3, 4, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sprite sprite = Sprite::FromTexture(texture);
    sprite.pivot = c.pivot;
    renderer->SetSprite(sprite);
    parent->transform()->SetLocalScale(c.parentScale);
    renderer->transform()->SetLocalScale(c.scale);
    renderer->transform()->SetLocalEulerAngles({0, 0, c.degrees});
    const Bounds bounds = renderer->bounds();
    EXPECT_NEAR(bounds.center.x, c.center.x, 1e-4f);
    EXPECT_NEAR(bounds.center.y, c.center.y, 1e-4f);
    EXPECT_NEAR(bounds.extents.x, c.extents.x, 1e-4f);
    EXPECT_NEAR(bounds.extents.y, c.extents.y, 1e-4f);
  }
}

TEST_F(SpriteBoundsTest, WithoutASpriteTheSizeFieldGivesTheBounds) {
  auto* renderer = Create("Placeholder")->AddComponent<SpriteRenderer>();
  renderer->transform()->SetLocalScale({2, 2, 1});
  EXPECT_EQ(renderer->sprite(), nullptr);
  EXPECT_NEAR(renderer->bounds().extents.x, 1, 1e-5f);  // default 1 × 1
  renderer->size = {3, 0.5f};
  // The transform's scale still applies: 3 × 2 is 6 units wide, so the half-width is 3.
  EXPECT_NEAR(renderer->bounds().extents.x, 3, 1e-5f);
  EXPECT_NEAR(renderer->bounds().extents.y, 0.5f, 1e-5f);
}

}  // namespace
