#pragma once
// Sequence: a handle to a timeline of tweens, intervals and callbacks that plays as one tween.
//
// The sequence owns the tweens given to it and advances them itself; they no longer advance on their own.
// A tween appended to a sequence still took its start value when it was created, not when its turn comes:
// two steps on the same property (scale to 1.1, then to 0.95) both start from the value at creation.
// The timeline is laid out when the sequence first advances, from each tween's delay, duration and loops at
// that moment; steps added after that are refused. An endless tween plays one cycle inside a sequence.
// If the target of any member is destroyed, the whole sequence dies silently.
#include <cstdint>
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence {
 public:
  Sequence() = default;

  Sequence& Append(Tween tween);  // runs after everything appended before it
  Sequence& Join(Tween tween);    // runs together with the last appended tween
  Sequence& AppendInterval(float seconds);
  // Runs each time the playhead passes this point (every cycle, both ways in a yoyo).
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
  Sequence& OnComplete(std::function<void()> callback);

  // complete=true plays the rest of the current cycle at once (its callbacks run), leaves every member where
  // the final cycle ends, and runs OnComplete.
  void Kill(bool complete = false);
  bool IsActive() const;

  bool operator==(const Sequence&) const = default;

 private:
  friend class TweenSystem;
  Sequence(uint32_t slot, uint32_t generation) : _slot(slot), _generation(generation) {}

  uint32_t _slot = UINT32_MAX;
  uint32_t _generation = 0;
};

}  // namespace engine
