/*
 * Builds components from their type names and finds named actions on those types. Two process-wide
 * maps hold the state, one from names to factories and one from "type.action" keys to actions; the
 * registry's methods only fill or search them. A name has to be added before Create or FindAction
 * can find it, and the reset registered here empties both maps.
 */
#include "engine/data/ComponentRegistry.h"

#include <map>

#include "engine/anim/Animator.h"
#include "engine/core/StaticResets.h"
#include "engine/core/Transform.h"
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
namespace {

// Built on first use, so a registration made during static initialisation in another source file
// finds a ready map. std::less<> lets a std::string_view be looked up without making a
// std::string.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
  return factories;
}

std::map<std::string, ComponentRegistry::Action, std::less<>>& Actions() {
  static std::map<std::string, ComponentRegistry::Action, std::less<>> actions;
  return actions;
}

// A test's own component types and actions stay with that test.
const StaticResets::Registrar kReset{[] {
  // This drops the engine's own types as well, so they must be registered again before Create can
  // build them.
  Factories().clear();
  Actions().clear();
}};

}  // namespace

// Adding the same pair again replaces the action.
void ComponentRegistry::AddAction(std::string typeName, std::string actionName, Action action) {
  Actions()[typeName + "." + actionName] = std::move(action);
}

// The pointer leads into the map: adding other actions leaves it valid, the reset does not.
const ComponentRegistry::Action* ComponentRegistry::FindAction(std::string_view typeName,
                                                               std::string_view actionName) {
  std::string key(typeName);
  key += '.';
  key += actionName;
  auto found = Actions().find(key);
  return found == Actions().end() ? nullptr : &found->second;
}

void ComponentRegistry::Add(std::string name, Factory factory) {
  Factories()[std::move(name)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto found = Factories().find(name);
  return found == Factories().end() ? nullptr : found->second();
}

bool ComponentRegistry::Has(std::string_view name) {
  return Factories().find(name) != Factories().end();
}

// Names come out sorted, as the map is ordered by key.
std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Factories()) names.push_back(name);
  return names;
}

void ComponentRegistry::RegisterEngineComponents() {
  Register<Transform>("Transform");
  Register<Animator>("Animator");
  Register<ParticleSystem>("ParticleSystem");
  Register<LineRenderer>("LineRenderer");
  Register<Rigidbody2D>("Rigidbody2D");
  Register<Camera>("Camera");
  Register<SpriteRenderer>("SpriteRenderer");
  Register<MeshFilter>("MeshFilter");
  Register<NavMeshSurface>("NavMeshSurface");
  Register<NavMeshAgent>("NavMeshAgent");
  Register<RectTransform>("RectTransform");
  Register<Canvas>("Canvas");
  Register<CanvasGroup>("CanvasGroup");
  Register<SortingOverride>("SortingOverride");
  Register<Image>("Image");
  Register<Text>("Text");
  Register<Button>("Button");
}

}  // namespace engine
