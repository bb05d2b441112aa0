/*
 * Turns vertical sync off and sets the target rate once, then adds up frame rates until the
 * interval has passed in unscaled time, writes their mean and starts over.
 */
#include "game/presentation/FPSCounter.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/render/FramePacing.h"
#include "engine/ui/Text.h"
#include "game/foundation/StringUtilities.h"

void FPSCounter::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("fpsText", fpsText);
  visitor.Field("updateInterval", updateInterval);
  visitor.Field("targetFPS", targetFPS);
}

void FPSCounter::Start() {
  timeLeft = updateInterval;
  engine::FramePacing::SetVerticalSync(false);
  engine::FramePacing::SetTargetFrameRate(targetFPS);
}

void FPSCounter::Update() {
  const float frameTime = engine::Time::unscaledDeltaTime();
  if (frameTime <= 0) return;
  // Rates are averaged, not times: frames of 10 ms and 30 ms give (100 + 33.3) / 2 = 66.7, though
  // two frames in 40 ms make 50.
  accumulatedFPS += 1 / frameTime;
  frames += 1;
  timeLeft -= frameTime;
  if (timeLeft > 0) return;
  if (fpsText)
    fpsText->text = BrindlewoodGames::StringUtilities::floatToString(accumulatedFPS / frames, "F1");
  accumulatedFPS = 0;
  frames = 0;
  timeLeft = updateInterval;
}
