/*
 * Runs the UI tweens frame by frame against a real image and checks their halfway values, end
 * values and completion. A tween is started on a component, StepFrames advances the scene by
 * sixtieths of a second, and the component's own field is then read back.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "tests/ui/UiFixture.h"

namespace {
using engine::Tweens::AnchorPos;
using engine::Tweens::ColorTo;
using engine::Tweens::Fade;
using engine::Tweens::FillAmount;

class UiTweensTest : public testing_support::UiFixture {
 protected:
  UiTweensTest() { image = MakeImage("Panel", MakeCanvas(), {0, 0}, {100, 100}); }
  engine::GameObject* image = nullptr;
};

TEST_F(UiTweensTest, CanvasGroupFadeReachesItsEndAndCompletesOnce) {
  auto* group = image->AddComponent<engine::CanvasGroup>();
  int completions = 0;
  engine::Tween fade = Fade(group, 0, 0.5f).SetEase(engine::Ease::Linear).OnComplete([&] { ++completions; });
  // Linear from 1 to 0 in half a second is 1/30 of alpha a frame, so the 0.02 tolerance below
  // would catch a tween one frame off.
  StepFrames(15);  // a quarter second
  EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
  EXPECT_TRUE(fade.IsActive());
  EXPECT_EQ(completions, 0);
  // The fade ends at frame 30 and this runs to 35, so the spare frames would expose a second
  // completion.
  StepFrames(20);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(image), 0);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_EQ(completions, 1);
}

TEST_F(UiTweensTest, FillColourAndAnchoredPositionTweensReachTheirEnds) {
  auto* picture = image->GetComponent<engine::Image>();
  auto* rect = dynamic_cast<engine::RectTransform*>(image->transform());
  picture->fillAmount = 0;
  FillAmount(picture, 1, 0.2f);
  ColorTo(picture, engine::Color(1, 0, 0, 0.5f), 0.2f);
  AnchorPos(rect, {40, -30}, 0.2f);
  // 0.2 seconds is 12 frames; the thirteenth leaves room for rounding in the summed time, and the
  // values must then be exact.
  StepFrames(13);
  EXPECT_FLOAT_EQ(picture->fillAmount, 1);
  EXPECT_EQ(picture->color, engine::Color(1, 0, 0, 0.5f));
  EXPECT_EQ(rect->anchoredPosition(), engine::Vec2(40, -30));
}

TEST_F(UiTweensTest, TweensOfADestroyedOrMissingTargetDoNothing) {
  auto* picture = image->GetComponent<engine::Image>();
  engine::Tween fill = FillAmount(picture, 0, 1);
  StepFrames(2);
  // The one-second tween is still running here. From this line on picture dangles, so only the
  // tween's handle may be used.
  scene().DestroyImmediate(image);
  StepFrames(2);  // the setter must not reach the destroyed image
  EXPECT_FALSE(fill.IsActive());

  EXPECT_FALSE(Fade(nullptr, 1, 1).IsActive());
  EXPECT_FALSE(AnchorPos(nullptr, {1, 1}, 1).IsActive());
  EXPECT_TRUE(log.Contains("null canvas group", engine::LogLevel::Warning));
}

}  // namespace
