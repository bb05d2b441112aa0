/*
 * Checks an image that fades between an off and an on colour. TurnOn and TurnOff choose the
 * direction, and the colour then moves as frames are stepped, so each test calls one of them,
 * steps and reads the image.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/UIBackground.h"
#include "tests/support/SceneFixture.h"

using engine::Color;
using testing_support::kStep;

namespace {

class UIBackgroundTest : public testing_support::SceneFixture {
 protected:
  static constexpr Color kOff{0, 0, 0, 0};
  static constexpr Color kOn{0, 0, 0, 0.8f};

  UIBackgroundTest() {
    engine::GameObject* object = Create("Background");
    object->AddComponent<engine::RectTransform>();
    image = object->AddComponent<engine::Image>();
    image->color = kOff;
    background = object->AddComponent<UIBackground>();
    background->offColor = kOff;
    background->onColor = kOn;
    background->animationDuration = 0.5f;
    StepFrames(1);
  }

  UIBackground* background = nullptr;
  engine::Image* image = nullptr;
};

TEST_F(UIBackgroundTest, IdleUntilTurnedOnThenFadesToTheOnColour) {
  StepFrames(5);
  EXPECT_EQ(image->color, kOff);
  background->TurnOn();
  StepFrames(15);
  // 15 frames are 0.25 s, half of the 0.5 s duration, so alpha is 0.4.
  EXPECT_NEAR(image->color.a, kOn.a * 0.5f, 1e-4f);
  // 35 frames in all, past the 30 of a full fade: the colour must stop at its target.
  StepFrames(20);
  EXPECT_NEAR(image->color.a, kOn.a, 1e-4f);
}

TEST_F(UIBackgroundTest, TurningOffHalfWayReversesFromTheColourReached) {
  background->TurnOn();
  StepFrames(15);
  const float halfWay = image->color.a;
  background->TurnOff();
  StepFrames(1);
  // One frame is 1/30 of the duration, so alpha drops from 0.4 to 0.4 * 29/30, about 0.387.
  // Starting from kOn would give a jump to about 0.773.
  EXPECT_NEAR(image->color.a, halfWay * (1 - kStep / 0.5f), 1e-4f);
  StepFrames(30);
  EXPECT_NEAR(image->color.a, 0, 1e-4f);
}

TEST_F(UIBackgroundTest, AFadeOfZeroDurationArrivesInOneFrameEvenOnAFrameOfZeroLength) {
  background->animationDuration = 0;
  // The zero-length frame is the hard case, as elapsed time over duration becomes 0/0.
  for (const float deltaTime : {kStep, 0.0f}) {
    SCOPED_TRACE(deltaTime);
    background->TurnOn();
    StepFrames(1, deltaTime);
    EXPECT_EQ(image->color, kOn);
    background->TurnOff();
    StepFrames(1, deltaTime);
    EXPECT_EQ(image->color, kOff);
    EXPECT_FALSE(std::isnan(image->color.a));
  }
}

}  // namespace
