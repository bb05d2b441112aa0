/*
 * Holds the published GameFlow pointer without owning it; a static reset sets it to null.
 */
#include "game/data/GameFlow.h"

#include "engine/core/StaticResets.h"

namespace {
GameFlow* current = nullptr;
const engine::StaticResets::Registrar kReset{[] { current = nullptr; }};
}  // namespace

GameFlow* GameFlow::Current() {
  return current;
}

void GameFlow::SetCurrent(GameFlow* flow) {
  current = flow;
}
