#include <gtest/gtest.h>

#include "engine/render/FramePacing.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/FPSCounter.h"
#include "tests/support/SceneFixture.h"

namespace {

class FPSCounterTest : public testing_support::SceneFixture {
 protected:
  FPSCounterTest() {
    engine::GameObject* object = Create("FPS");
    object->AddComponent<engine::RectTransform>();
    label = object->AddComponent<engine::Text>();
    counter = object->AddComponent<FPSCounter>();
    counter->fpsText = label;
    counter->targetFPS = 75;
  }

  FPSCounter* counter = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(FPSCounterTest, AsksForItsFrameRateWithVerticalSyncOff) {
  StepFrames(1);
  EXPECT_EQ(engine::FramePacing::targetFrameRate(), 75);
  EXPECT_FALSE(engine::FramePacing::verticalSync());
}

// The label shows the mean of the per-frame rates once the interval is used up, and not before.
TEST_F(FPSCounterTest, ShowsTheMeanRateOfEachIntervalWithOneDecimal) {
  StepFrames(1, 0.25f);  // 4 per second; Start runs in this frame, so it is the first one counted
  EXPECT_EQ(label->text, "");
  StepFrames(1, 0.3125f);  // 3.2 per second; the interval of 0.5 s is used up
  EXPECT_EQ(label->text, "3.6");
  StepFrames(3, 0.125f);
  EXPECT_EQ(label->text, "3.6");
  StepFrames(1, 0.125f);
  EXPECT_EQ(label->text, "8");  // trimmed, as every number the player sees
}

TEST_F(FPSCounterTest, FramesOfZeroLengthAreLeftOut) {
  StepFrames(1, 0.25f);
  StepFrames(3, 0);
  StepFrames(1, 0.25f);
  EXPECT_EQ(label->text, "4");
}

}  // namespace
