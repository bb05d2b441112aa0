#pragma once
// Holds presented frames to a rate. After each present the window asks how long to wait before the next
// frame may start; the clock is passed in (ticks of a counter), so the schedule is testable without time.
#include <cstdint>

namespace engine {

class FrameLimiter {
 public:
  // What an idle window holds to when nothing else paces it, so that it does not take a whole core.
  static constexpr int kDefaultFrameRate = 60;

  // The rate to hold: the game's target when it set one (above 0); else the default when vertical sync is
  // not in effect; else none (0), since the display paces the presents.
  static int RateFor(int targetFrameRate, bool verticalSyncActive);

  int rate() const { return _rate; }
  // 0 or less holds nothing. Starts the schedule afresh.
  void SetRate(int framesPerSecond);

  // Ticks to wait from `now` (a counter running `ticksPerSecond`) before the next frame starts; 0 when it may
  // start at once. After a stall longer than a frame the schedule starts afresh instead of rushing frames
  // to catch up.
  uint64_t TicksToWait(uint64_t now, uint64_t ticksPerSecond);

 private:
  int _rate = 0;
  uint64_t _nextFrameAt = 0;  // ticks; 0 before the first frame
};

}  // namespace engine
