#pragma once
// Maps a component type name, as templates and scenes write it, to a factory. The engine registers its own
// components; the game registers all of its components at start-up in one place.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  // `name` must be what T::TypeName() returns, so that a written template reads back.
  template <typename T>
  static void Register(std::string name) {
    Add(std::move(name), [] { return std::make_unique<T>(); });
  }
  static void Add(std::string name, Factory factory);
  static std::unique_ptr<Component> Create(std::string_view name);  // null when unknown
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();

  // Named operations that data can call, such as a button's click written in a scene
  // ("Inventory.AutoSort"). The type name is the component's TypeName().
  using Action = std::function<void(Component&)>;
  template <typename T>
  static void RegisterAction(std::string typeName, std::string actionName, void (T::*method)()) {
    AddAction(std::move(typeName), std::move(actionName),
              [method](Component& component) { (static_cast<T&>(component).*method)(); });
  }
  static void AddAction(std::string typeName, std::string actionName, Action action);
  static const Action* FindAction(std::string_view typeName, std::string_view actionName);
  // The engine's own component types (Transform and those of the engine's modules); safe to call twice.
  static void RegisterEngineComponents();
};

}  // namespace engine
