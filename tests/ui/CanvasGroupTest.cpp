/*
 * Nests two groups above a leaf and checks that enabled groups on the way up combine, by
 * multiplying alpha and by letting one group veto interaction or raycasts.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "tests/ui/UiFixture.h"

namespace {
using engine::CanvasGroup;

class CanvasGroupTest : public testing_support::UiFixture {};

TEST_F(CanvasGroupTest, NestedGroupsMultiplyAlphaAndAnyGroupCanStopInteraction) {
  engine::GameObject* canvas = MakeCanvas();
  engine::GameObject* outer = MakeImage("Outer", canvas, {0, 0}, {100, 100});
  engine::GameObject* inner = MakeImage("Inner", outer, {0, 0}, {100, 100});
  engine::GameObject* leaf = MakeImage("Leaf", inner, {0, 0}, {100, 100});
  // With no group above, and even for a null object, the alpha is 1.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 1);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(nullptr), 1);

  auto* outerGroup = outer->AddComponent<CanvasGroup>();
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  outerGroup->alpha = 0.5f;
  innerGroup->alpha = 0.4f;
  // 0.5 * 0.4 = 0.2 for the leaf; the outer object gets 0.5, as groups below it do not count.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.2f);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(outer), 0.5f);

  innerGroup->SetEnabled(false);  // a disabled group has no say
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);

  EXPECT_TRUE(CanvasGroup::AllowsInteraction(leaf));
  outerGroup->interactable = false;
  EXPECT_FALSE(CanvasGroup::AllowsInteraction(leaf));
  // The two flags are independent: blocking interaction leaves raycasts allowed.
  EXPECT_TRUE(CanvasGroup::AllowsRaycasts(leaf));
  outerGroup->blocksRaycasts = false;
  EXPECT_FALSE(CanvasGroup::AllowsRaycasts(leaf));
}

}  // namespace
