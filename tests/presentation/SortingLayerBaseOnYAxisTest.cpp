#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/presentation/SortingLayerBaseOnYAxis.h"
#include "tests/support/SceneFixture.h"

using engine::SpriteRenderer;

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(SortingOrderAtTest, LowerIsInFrontAndFractionsOfAStepAreDropped) {
  struct Case {
    int32_t designed;
    float y;
    int32_t expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {0, 0.5f, -5000},
      {1, 0.5f, -4999},
      {0, -0.5f, 5000},
      {1, -0.5f, 5001},
      {7, 0.00004f, 7},   // 0.4 steps truncated toward zero
      {7, -0.00004f, 7},  // -0.4 steps likewise
      {0, 0.0001f, -1},   // one step already separates two objects
      {0, 2.5f, -25000},
      // Far off the screen the order saturates instead of wrapping round to the other end.
      {1, 1e9f, 1 - kMax},
      {-5, 1e9f, kMin},
      {0, -1e9f, kMax},
      {kMax, -1.0f, kMax},
      {kMin, 1.0f, kMin},
      {3, inf, 3 - kMax},
      {3, -inf, kMax},
      {3, nan, 3},  // a broken height keeps the designed order
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.designed << " at " << test.y);
    EXPECT_EQ(SortingLayerBaseOnYAxis::SortingOrderAt(test.designed, test.y, 10000), test.expected);
  }
}

// An object with two sprites designed at 0 and 1, one of them on an inactive child.
class SortingLayerTest : public testing_support::SceneFixture {
 protected:
  SortingLayerBaseOnYAxis* MakeSorted(TypeSorting type, float y, bool active = true) {
    object = Create("Unit");
    object->SetActive(active);
    object->transform()->SetPosition({0, y, 0});
    body = object->AddComponent<SpriteRenderer>();
    engine::GameObject* shadow = Create("Shadow", object);
    shadow->SetActive(false);
    head = shadow->AddComponent<SpriteRenderer>();
    head->sortingOrder = 1;
    // Created inactive so that `type` is set before it is first enabled, as a template would set it.
    auto* holder = Create("Holder");
    holder->SetActive(false);
    object->transform()->SetParent(holder->transform());
    auto* sorting = object->AddComponent<SortingLayerBaseOnYAxis>();
    sorting->type = type;
    holder->SetActive(true);
    return sorting;
  }
  void MoveTo(float y) { object->transform()->SetPosition({0, y, 0}); }

  engine::GameObject* object = nullptr;
  SpriteRenderer* body = nullptr;
  SpriteRenderer* head = nullptr;
};

TEST_F(SortingLayerTest, UpdateModeSortsOnEnableKeepsTheDesignedOrderAndFollowsTheHeight) {
  MakeSorted(TypeSorting::Update, 0.5f);
  EXPECT_EQ(body->sortingOrder, -5000);
  EXPECT_EQ(head->sortingOrder, -4999);  // inactive renderers are sorted too
  MoveTo(-0.5f);
  StepFrames(1);
  EXPECT_EQ(body->sortingOrder, 5000);
  EXPECT_EQ(head->sortingOrder, 5001);
}

// Moving about 0.0005 a frame (1/2048, exact in a float), the order is re-applied only once the height has
// moved more than 0.001 from the last applied one: a slow walker is re-sorted every third frame, not never.
TEST_F(SortingLayerTest, TheWatcherIgnoresMovesOfAThousandthOrLess) {
  MakeSorted(TypeSorting::Update, 0);
  ASSERT_EQ(body->sortingOrder, 0);
  const int expected[] = {0, 0, -14, -14, -14, -29};
  for (int frame = 0; frame < 6; ++frame) {
    MoveTo(static_cast<float>(frame + 1) / 2048);
    StepFrames(1);
    EXPECT_EQ(body->sortingOrder, expected[frame]) << "frame " << frame;
  }
}

TEST_F(SortingLayerTest, InitialModeChangesNothingOnEnable) {
  MakeSorted(TypeSorting::Initial, 0.5f);
  StepFrames(2);
  EXPECT_EQ(body->sortingOrder, 0);
  EXPECT_EQ(head->sortingOrder, 1);
}

TEST_F(SortingLayerTest, InitialAppliesTheGivenHeightOnceWithoutAWatcher) {
  SortingLayerBaseOnYAxis* sorting = MakeSorted(TypeSorting::Initial, 0.5f);
  sorting->Initial(2, TypeSorting::OneTime);
  EXPECT_EQ(sorting->type, TypeSorting::OneTime);
  EXPECT_EQ(body->sortingOrder, -20000);
  EXPECT_EQ(head->sortingOrder, -19999);
  MoveTo(-3);
  StepFrames(3);
  EXPECT_EQ(body->sortingOrder, -20000);
}

TEST_F(SortingLayerTest, InitialInUpdateModeSettlesOnTheObjectsOwnHeightAndFollowsIt) {
  SortingLayerBaseOnYAxis* sorting = MakeSorted(TypeSorting::OneTime, 1);
  EXPECT_EQ(body->sortingOrder, -10000);  // OneTime applies on enable
  sorting->Initial(2, TypeSorting::Update);
  EXPECT_EQ(body->sortingOrder, -10000);  // the own height wins right away
  MoveTo(0.25f);
  StepFrames(1);
  EXPECT_EQ(body->sortingOrder, -2500);
  sorting->Initial(2, TypeSorting::Update);  // a second call leaves one watcher, not two
  MoveTo(0.5f);
  StepFrames(1);
  EXPECT_EQ(body->sortingOrder, -5000);
}

TEST_F(SortingLayerTest, DisablingStopsTheWatcherAndEnablingRestartsIt) {
  SortingLayerBaseOnYAxis* sorting = MakeSorted(TypeSorting::Update, 0);
  sorting->SetEnabled(false);
  MoveTo(1);
  StepFrames(2);
  EXPECT_EQ(body->sortingOrder, 0);
  sorting->SetEnabled(true);
  EXPECT_EQ(body->sortingOrder, -10000);
  MoveTo(-1);
  StepFrames(1);
  EXPECT_EQ(body->sortingOrder, 10000);
}

TEST_F(SortingLayerTest, InitialOnAnInactiveObjectCollectsTheSpritesAndStartsFollowingWhenActive) {
  SortingLayerBaseOnYAxis* sorting = MakeSorted(TypeSorting::Initial, 0.3f, false);
  sorting->Initial(-1, TypeSorting::Update);
  EXPECT_EQ(body->sortingOrder, -3000);  // the given height, then the object's own
  object->SetActive(true);
  MoveTo(0.125f);
  StepFrames(1);
  EXPECT_EQ(body->sortingOrder, -1250);
}

}  // namespace
