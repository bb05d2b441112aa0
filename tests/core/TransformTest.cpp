/*
 * Checks that positions, rotations and scales combine down the parent chain and can be turned back
 * into local values, and that changes to the hierarchy keep or move world places as asked. Each
 * test builds a small tree through the scene fixture and compares world values with ones worked
 * out by hand, within 1e-4 because rotations leave rounding errors. Sibling order, refused cycles
 * and inherited activation are covered at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using testing_support::SceneFixture;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

using TransformTest = SceneFixture;

TEST_F(TransformTest, WorldFollowsParentTranslationRotationAndScale) {
  Transform* parent = Create("parent")->transform();
  Transform* child = Create("child", parent->gameObject())->transform();
  parent->SetLocalPosition({10, 0, 1});
  parent->SetLocalEulerAngles({0, 0, 90});
  parent->SetLocalScale({2, 2, 1});
  child->SetLocalPosition({1, 0, 0.5f});
  // Scale comes first, then rotation, then translation: (1, 0) doubles to (2, 0), turns by 90
  // degrees to (0, 2) and moves by (10, 0) to (10, 2). Depth adds up as 0.5 + 1.
  ExpectNear(child->position(), {10, 2, 1.5f});
  EXPECT_NEAR(child->eulerAngles().z, 90, 1e-4f);
  ExpectNear(child->lossyScale(), {2, 2, 1});
  ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({3, 4, 0})), {3, 4, 0});

  // The same steps backwards: (10, 6) less (10, 0) is (0, 6), turned back it is (6, 0), and halved
  // it is (3, 0).
  child->SetPosition({10, 6, 1.5f});
  ExpectNear(child->localPosition(), {3, 0, 0.5f});
}

// World matrices are kept between reads: every change above a transform must reach it.
TEST_F(TransformTest, KeptWorldPlaceFollowsEveryChangeAbove) {
  Transform* root = Create("root")->transform();
  Transform* body = Create("body", root->gameObject())->transform();
  Transform* muzzle = Create("muzzle", body->gameObject())->transform();
  Transform* elsewhere = Create("elsewhere")->transform();
  muzzle->SetLocalPosition({1, 0, 0});
  // Reading here and after each later change gives a kept matrix the chance to go stale.
  ExpectNear(muzzle->position(), {1, 0, 0});

  root->SetLocalPosition({5, 0, 0});
  ExpectNear(muzzle->position(), {6, 0, 0});
  body->SetLocalEulerAngles({0, 0, 90});
  ExpectNear(muzzle->position(), {5, 1, 0});
  root->SetLocalScale({3, 3, 1});
  // In body's space the point is 1 + 1 = 2 along x; turned it is (0, 2), tripled (0, 6), and
  // root's offset makes it (5, 6).
  ExpectNear(muzzle->TransformPoint({1, 0, 0}), {5, 6, 0});
  elsewhere->SetLocalPosition({0, -10, 0});
  // Body keeps its local turn of 90 degrees but loses root's scale, so muzzle sits 1 above
  // elsewhere, at -10 + 1 = -9.
  body->SetParent(elsewhere, false);
  ExpectNear(muzzle->position(), {0, -9, 0});
  // Once detached with its world place kept, muzzle must ignore the next move of its former
  // ancestor.
  muzzle->SetParent(nullptr, true);
  elsewhere->SetLocalPosition({100, 100, 0});
  ExpectNear(muzzle->position(), {0, -9, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlaceOnlyWhenAsked) {
  Transform* parent = Create("parent")->transform();
  parent->SetLocalPosition({5, 5, 0});
  parent->SetLocalEulerAngles({0, 0, 45});
  Transform* kept = Create("kept")->transform();
  kept->SetLocalPosition({1, 2, 0});
  kept->SetParent(parent, true);
  ExpectNear(kept->position(), {1, 2, 0});
  EXPECT_NEAR(kept->eulerAngles().z, 0, 1e-4f);

  Transform* moved = Create("moved")->transform();
  moved->SetLocalPosition({1, 0, 0});
  moved->SetParent(parent, false);
  ExpectNear(moved->localPosition(), {1, 0, 0});
  // The local offset of 1 turned by 45 degrees becomes 0.7071 on both axes, added to the parent's
  // (5, 5).
  ExpectNear(moved->position(), {5 + 0.70710678f, 5 + 0.70710678f, 0});
}

TEST_F(TransformTest, SiblingOrderCanBeChangedAndCyclesAreRefused) {
  Transform* parent = Create("parent")->transform();
  Transform* a = Create("a", parent->gameObject())->transform();
  Transform* b = Create("b", parent->gameObject())->transform();
  Transform* c = Create("c", parent->gameObject())->transform();
  a->SetAsLastSibling();
  EXPECT_EQ(parent->children(), (std::vector<Transform*>{b, c, a}));
  c->SetSiblingIndex(0);
  EXPECT_EQ(parent->children(), (std::vector<Transform*>{c, b, a}));
  EXPECT_EQ(a->GetSiblingIndex(), 2);
  parent->SetParent(a);  // a is below parent: refused
  EXPECT_EQ(parent->parent(), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveObjectDeactivates) {
  GameObject* off = Create("off");
  off->SetActive(false);
  GameObject* object = Create("object");
  object->transform()->SetParent(off->transform());
  // The object's own flag was never cleared: it is inactive only through its parent, so leaving
  // that parent makes it active again.
  EXPECT_FALSE(object->activeInHierarchy());
  object->transform()->SetParent(nullptr);
  EXPECT_TRUE(object->activeInHierarchy());
}

}  // namespace
