/*
 * Turns the game's state, sampled once a frame, into one finished run record. Observe moves
 * through the phases in one direction, and the figures are taken at the moment the run is seen to
 * end, before the coins are collected. Reaching the cap ends the watch from whichever phase it is
 * in.
 */
#include "app/RunWatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/battle/WarriorsTowerController.h"
#include "game/data/RunStatistics.h"
#include "game/flow/GameManagerController.h"

namespace {

// Game time sums float steps; the report needs no more than the millisecond.
double RoundedToMilliseconds(double seconds) {
  return std::round(seconds * 1000) / 1000;
}

}  // namespace

RunWatcher::RunWatcher(uint64_t seed, double capSeconds) : _capSeconds(capSeconds) {
  _record.seed = seed;
}

bool RunWatcher::Observe() {
  const GameManagerController* game = GameManagerController::instance;
  if (_phase == Phase::Done) return true;
  // Tested before the check for a missing game, so the watch ends even if no game manager ever
  // appears.
  if (engine::Time::timeAsDouble() >= _capSeconds) {
    // What the run did up to here, and a run that ended but was never collected did not finish as a
    // player's would either.
    if (_phase == Phase::InRun && game != nullptr) CaptureEnd();
    _reachedCap = true;
    _phase = Phase::Done;
    // Replaces the Won or Lost that CaptureEnd may have set; the other figures stay.
    _record.outcome = RunOutcome::Unfinished;
    return true;
  }
  if (game == nullptr) return false;
  switch (_phase) {
    case Phase::BeforePlay:
      if (game->IsFreeRollPending() || game->hasBattleStarted) {
        _phase = Phase::InRun;
        _startSeconds = engine::Time::timeAsDouble();
        _record.difficulty = game->CurrentDifficultyLevel();
      }
      break;
    case Phase::InRun:
      // No run is in progress before the first battle either, so the end counts only after
      // progress has been seen once.
      _battleSeen = _battleSeen || game->IsRunInProgress();
      if (_battleSeen && !game->IsRunInProgress()) {
        CaptureEnd();
        _phase = Phase::AfterRun;
      }
      break;
    case Phase::AfterRun:
      if (!game->hasBattleStarted) _phase = Phase::Done;  // collected, back in the main menu
      break;
    case Phase::Done:
      break;
  }
  return _phase == Phase::Done;
}

// The caller must have checked that the game instance exists.
void RunWatcher::CaptureEnd() {
  const GameManagerController* game = GameManagerController::instance;
  const WarriorsTowerController* tower = game->warriorsTowerControllerInst.Get();
  // A tower that is gone counts as fallen, with 0 health left.
  const bool towerStands = tower != nullptr && !tower->isDead;
  _record.outcome = towerStands ? RunOutcome::Won : RunOutcome::Lost;
  _record.towerHealthLeft = tower != nullptr ? std::max(0.0f, tower->currentHealth) : 0.0;
  _record.lengthSeconds = RoundedToMilliseconds(engine::Time::timeAsDouble() - _startSeconds);
  const RunStatistics& statistics = RunStatistics::Current();
  _record.wavesCleared = statistics.WavesCleared();
  _record.foodEarned = statistics.FoodEarned();
  _record.coinsEarned = statistics.CoinsEarned();
  _record.gridsAtBattleStart = statistics.GridsAtBattleStart();
  for (std::size_t i = 0; i < _record.killsPerType.size(); ++i)
    _record.killsPerType[i] = statistics.PerType()[i].kills;
}
