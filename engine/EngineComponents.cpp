/*
 * Enters the engine's component types in ComponentRegistry, one Register call per type, so that
 * text such as {"type": "SpriteRenderer"} in a template can be turned into a component.
 */
#include "engine/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingOverride.h"
#include "engine/ui/Text.h"

namespace engine {

// Each type is passed as a template argument, so its header has to be included above. A new engine
// component needs its own line here, or templates can name it only if some other code registers
// it. Call this before parsing or instantiating templates that use these types.
void RegisterEngineComponents() {
  ComponentRegistry::Register<Transform>();
  ComponentRegistry::Register<Animator>();
  ComponentRegistry::Register<ParticleSystem>();
  ComponentRegistry::Register<LineRenderer>();
  ComponentRegistry::Register<Rigidbody2D>();
  ComponentRegistry::Register<Camera>();
  ComponentRegistry::Register<SpriteRenderer>();
  ComponentRegistry::Register<MeshFilter>();
  ComponentRegistry::Register<NavMeshSurface>();
  ComponentRegistry::Register<NavMeshAgent>();
  ComponentRegistry::Register<RectTransform>();
  ComponentRegistry::Register<Canvas>();
  ComponentRegistry::Register<CanvasGroup>();
  ComponentRegistry::Register<SortingOverride>();
  ComponentRegistry::Register<Image>();
  ComponentRegistry::Register<Text>();
  ComponentRegistry::Register<Button>();
}

}  // namespace engine
