#include "engine/data/ComponentRegistry.h"

#include <map>

#include "engine/core/StaticResets.h"

namespace engine {
namespace {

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
  Factories().clear();
  Actions().clear();
}};

}  // namespace

void ComponentRegistry::AddAction(std::string typeName, std::string actionName, Action action) {
  Actions()[typeName + "." + actionName] = std::move(action);
}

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

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Factories()) names.push_back(name);
  return names;
}

}  // namespace engine
