#pragma once
// What an Animator slides in UI space: a rect transform implements this so animators need not know it.
#include "engine/core/Math.h"

namespace engine {

class IAnchoredPositionTarget {
 public:
  virtual ~IAnchoredPositionTarget() = default;
  virtual Vec2 GetAnchoredPosition() const = 0;
  virtual void SetAnchoredPosition(Vec2 position) = 0;
};

}  // namespace engine
