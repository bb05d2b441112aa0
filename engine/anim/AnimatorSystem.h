#pragma once
// Advances every enabled Animator once a frame, after tweens and before navigation.
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Animator;

class AnimatorSystem : public SceneSystem {
 public:
  FramePhase Phase() const override { return FramePhase::Advance; }
  int Order() const override { return 1; }
  void Run(Scene& scene) override;

  void Add(Animator& animator);
  void Remove(Animator& animator);
  size_t Count() const { return _animators.size(); }

 private:
  std::vector<Animator*> _animators;  // enabled animators; each knows its index
};

}  // namespace engine
