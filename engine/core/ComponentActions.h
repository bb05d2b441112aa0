#pragma once
// Named operations of component types that data can call, such as a button's click written in a scene
// ("Inventory.AutoSort"). Types file them with ComponentRegistry::RegisterAction; a control looks them up
// by the type name and the action name when it runs them.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class ComponentActions {
 public:
  using Action = std::function<void(Component&)>;

  static void Add(std::string_view typeName, std::string_view actionName, Action action);
  static const Action* Find(std::string_view typeName, std::string_view actionName);  // null when unknown
};

}  // namespace engine
