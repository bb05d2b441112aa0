#include "engine/data/ComponentRegistry.h"

#include <map>

#include "engine/core/StaticResets.h"

namespace engine {
namespace {

std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
  return factories;
}

// A test's own component types stay with that test.
const StaticResets::Registrar kReset{[] { Factories().clear(); }};

}  // namespace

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
