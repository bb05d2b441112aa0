#pragma once
// Applies the input fed since the last frame at the start of the frame's input phase, before the
// EventSystem turns it into pointer events. Add it with scene.GetSystem<InputSystem>().
#include "engine/core/Scene.h"

namespace engine {

class InputSystem : public SceneSystem {
 public:
  static constexpr int kOrder = -100;  // before every other input-phase system

  FramePhase Phase() const override { return FramePhase::Input; }
  int Order() const override { return kOrder; }
  void Run(Scene& scene) override;
};

}  // namespace engine
