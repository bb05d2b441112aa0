/*
 * Keeps a process-wide table from type and action name to a callable. Adding and finding build
 * their key the same way, "Inventory" and "AutoSort" giving "Inventory.AutoSort".
 */
#include "engine/core/ComponentActions.h"

#include <map>

#include "engine/core/StaticResets.h"

namespace engine {
namespace {

// Built on first use, so static initialisers in other files can add actions whatever order they
// run in.
std::map<std::string, ComponentActions::Action, std::less<>>& Actions() {
  static std::map<std::string, ComponentActions::Action, std::less<>> actions;
  return actions;
}

// A test's own actions stay with that test.
const StaticResets::Registrar kReset{[] { Actions().clear(); }};

std::string KeyOf(std::string_view typeName, std::string_view actionName) {
  std::string key(typeName);
  key += '.';
  key += actionName;
  return key;
}

}  // namespace

void ComponentActions::Add(std::string_view typeName, std::string_view actionName, Action action) {
  // A later action under the same key replaces the earlier one.
  Actions()[KeyOf(typeName, actionName)] = std::move(action);
}

const ComponentActions::Action* ComponentActions::Find(std::string_view typeName,
                                                       std::string_view actionName) {
  auto found = Actions().find(KeyOf(typeName, actionName));
  return found == Actions().end() ? nullptr : &found->second;
}

}  // namespace engine
