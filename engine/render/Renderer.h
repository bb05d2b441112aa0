#pragma once
// Base of every component that draws something in the world; its bounds are what the game measures.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Renderer : public Component {
 public:
  // The world-space box around what this renderer draws.
  virtual Bounds bounds() const = 0;
};

}  // namespace engine
