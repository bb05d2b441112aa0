#pragma once
// Records where its object stands after every frame's routines and tweens have run, into a list that
// outlives the object: a shot or a drop is gone by the time a test looks.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace testing_support {

class EffectPathRecorder : public engine::Component {
 public:
  std::vector<engine::Vec3>* path = nullptr;
  void LateUpdate() override { path->push_back(transform()->position()); }
};

}  // namespace testing_support
