/*
 * Hands the frame's input step to Input::BeginFrame, ignoring the scene.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace engine {

void InputSystem::Run(Scene& /*scene*/) {
  Input::BeginFrame();
}

}  // namespace engine
