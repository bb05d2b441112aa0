#pragma once
// Follows one run of the game in play, frame by frame, from the outside (it reads, never acts): from Play
// until the run ends (the boss killed, the tower fallen) and the player is back in the main menu with the
// coins collected, or until the cap on game time. Its record then holds what the run did.
//   RunWatcher watcher(seed, capSeconds);
//   do scene.Tick(step); while (!watcher.Observe());
#include <cstdint>

#include "app/RunRecord.h"

class RunWatcher {
 public:
  RunWatcher(uint64_t seed, double capSeconds);

  // After each frame: true once the run is over and collected, or the cap is reached.
  bool Observe();
  // Unfinished until the run has ended within the cap.
  const RunRecord& record() const { return _record; }
  bool ReachedCap() const { return _reachedCap; }

 private:
  enum class Phase { BeforePlay, InRun, AfterRun, Done };
  // The outcome and the run's figures as they stand now.
  void CaptureEnd();

  RunRecord _record;
  double _capSeconds;
  double _startSeconds = 0;
  Phase _phase = Phase::BeforePlay;
  bool _battleSeen = false;
  bool _reachedCap = false;
};
