/*
 * Asks the scene for both systems on waking and leaves the returned values unused.
 */
#include "game/sandbox/UiInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"

void UiInput::Awake() {
  engine::Scene& scene = gameObject()->scene();
  scene.GetSystem<engine::InputSystem>();
  scene.GetSystem<engine::EventSystem>();
}
