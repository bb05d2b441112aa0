#pragma once
// Anything drawn in the world; its bounds are known from data alone, so headless runs can measure it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Renderer : public Component {
 public:
  virtual Bounds bounds() const = 0;
};

}  // namespace engine
