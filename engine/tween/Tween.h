#pragma once
// Tween: a small copyable handle to one running tween of the current scene's TweenSystem.
//
// Tweens are made by the functions in engine/tween/Tweens.h and configured by chaining:
//   Tweens::Move(transform, target, 0.25f).SetEase(Ease::OutQuad).OnComplete([this] { Arrived(); });
// A handle stays valid to copy and query after its tween is gone; it then reads as inactive and its setters
// do nothing. A default handle refers to no tween.
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
  Restart,  // every cycle starts again from the start value
  Yoyo,     // odd cycles run back from the end to the start value
};

class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  // Cycles to play: -1 (or any negative) repeats endlessly; 0 and 1 both play once.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Game seconds before the first cycle begins; the target is not touched while it waits.
  Tween& SetDelay(float seconds);
  // Runs once, after the final cycle (or on Kill(true)); never when the target died first.
  Tween& OnComplete(std::function<void()> callback);

  // Stops the tween. complete=true first sets the end value of the final cycle (for an endless tween, of the
  // cycle under way) and runs OnComplete; complete=false leaves the target where it is.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  // False once finished or killed, or once the target has been destroyed.
  bool IsActive() const;

  bool operator==(const Tween&) const = default;

 private:
  friend class TweenSystem;
  Tween(uint32_t slot, uint32_t generation) : _slot(slot), _generation(generation) {}

  uint32_t _slot = UINT32_MAX;
  uint32_t _generation = 0;
};

}  // namespace engine
