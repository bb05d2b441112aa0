#pragma once
// Maps a component type name, as templates and scenes write it, to a factory. The engine registers its own
// components (engine/EngineComponents.h); the game registers all of its components at start-up in one place.
//
// A registered type names itself once, in `static constexpr const char* kTypeName`, which its TypeName()
// override returns, so a written template always reads back.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  template <typename T>
  static void Register() {
    AssertNamesItself<T>();
    Add(T::kTypeName, [] { return Component::Make<T>(); });
  }
  static void Add(std::string name, Factory factory);
  static std::unique_ptr<Component> Create(std::string_view name);  // null when unknown
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();

 private:
  // A type that inherits its base's TypeName would register under the base's name.
  template <typename T>
  static void AssertNamesItself() {
    static_assert(std::is_same_v<decltype(&T::TypeName), const char* (T::*)() const>,
                  "a registered component overrides TypeName() to return its own kTypeName");
  }
};

}  // namespace engine
