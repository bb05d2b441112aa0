#include "engine/core/StaticResets.h"

#include <vector>

namespace engine {
namespace {

// Built on first use, because registrars in other files run during static initialisation in any order.
std::vector<StaticResets::Reset>& Registered() {
  static std::vector<StaticResets::Reset> resets;
  return resets;
}

}  // namespace

void StaticResets::Register(Reset reset) {
  if (reset != nullptr) Registered().push_back(reset);
}

void StaticResets::RunAll() {
  for (const Reset reset : Registered()) reset();
}

std::size_t StaticResets::Count() {
  return Registered().size();
}

}  // namespace engine
