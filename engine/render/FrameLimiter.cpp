/*
 * Keeps a running deadline that advances one frame per call, so time spent drawing shortens the
 * wait.
 */
#include "engine/render/FrameLimiter.h"

namespace engine {

int FrameLimiter::RateFor(int targetFrameRate, bool verticalSyncActive) {
  if (targetFrameRate > 0) return targetFrameRate;
  return verticalSyncActive ? 0 : kDefaultFrameRate;
}

void FrameLimiter::SetRate(int framesPerSecond) {
  _rate = framesPerSecond > 0 ? framesPerSecond : 0;
  _nextFrameAt = 0;
}

uint64_t FrameLimiter::TicksToWait(uint64_t now, uint64_t ticksPerSecond) {
  if (_rate == 0 || ticksPerSecond == 0) return 0;
  const uint64_t frameTicks = ticksPerSecond / static_cast<uint64_t>(_rate);
  // At 20 ticks a frame with the deadline at 120, a call at 125 waits 0 and keeps the schedule,
  // while one at 141 restarts it.
  if (_nextFrameAt == 0 || now > _nextFrameAt + frameTicks) _nextFrameAt = now;
  const uint64_t wait = _nextFrameAt > now ? _nextFrameAt - now : 0;
  _nextFrameAt += frameTicks;
  return wait;
}

}  // namespace engine
