#pragma once
// One pose of an Animator: what the object looks like while a flag holds, and how it gets there.
//
// Templates write a state as one line of text, the state's name first, then key=value pairs:
//   "isWalking loop=0,0.08 period=0.45 duration=0.1"
//   "isAttacking loop=0.25,0 period=0.5"
//   "isDead rotation=90 alpha=0 duration=0.4 ease=InQuad"
//   "Enter entry scale=0,0 anchored=0,-200 duration=0.35 ease=OutQuad"
// Keys: position, anchored, scale, loop (x,y); rotation (degrees), alpha, duration, period (seconds);
// ease (a curve name). A state follows the flag of its own name; "entry" instead makes it the entrance:
// each time the animator is enabled the object starts at the pose and eases back to rest.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

struct AnimatorState {
  std::string name;
  bool entry = false;
  Vec2 position;       // local position offset
  Vec2 anchored;       // anchored-position offset (UI)
  Vec2 scale{1, 1};    // factor on the rest scale
  float rotation = 0;  // degrees added to the rest z rotation
  bool fades = false;  // whether `alpha` applies
  float alpha = 1;     // alpha of the pose
  float duration = 0;  // seconds to ease in, and to ease back; 0 snaps
  Ease ease = Ease::OutQuad;
  Vec2 loop;         // amplitude of a periodic offset while the flag holds
  float period = 0;  // seconds per loop; 0 means no loop

  // Reads the text form above; on failure `error` says which part is wrong.
  static std::optional<AnimatorState> Parse(std::string_view text, std::string& error);
};

}  // namespace engine
